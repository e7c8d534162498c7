// gtest first: X11 headers define None, which gtest uses as a name.
#include <gtest/gtest.h>

#include "framework/editor/x11_screen_scale.h"

#include "framework/editor/tests/root_resources.h"
#include "framework/editor/tests/x11_test_display.h"

#include <array>
#include <string_view>

namespace fw {
namespace {

// Each row pairs a resource text with the scale it must give. The comment, foreign-name and
// no-colon rows carry 192, so a line wrongly accepted would show as 2 instead of 1.
TEST(X11ScreenScale, ReadsXftDpiAsXlibWould) {
  struct Row {
    const char* name;
    std::string_view resources;
    double scale;
  };
  // In the last row the garbage line has the same name as the good one and comes later, so it wins
  // and then fails to parse. The result is 1, with no fallback to the earlier 192.
  constexpr std::array kRows = {
      Row{"nothing", "", 1},
      Row{"96 dpi", "Xft.dpi:\t96\n", 1},
      Row{"192 dpi", "Xft.dpi:\t192\n", 2},
      Row{"144 dpi, spaces, no newline", "  Xft.dpi :  144  ", 1.5},
      Row{"fractional", "Xft.dpi:\t120.5\n", 120.5 / 96},
      Row{"CRLF", "Xft.dpi:\t192\r\n", 2},
      Row{"among other resources",
          "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\nXcursor.size:\t48\n", 2},
      Row{"48 dpi is raised to 1", "Xft.dpi:\t48\n", 1},
      Row{"960 dpi is lowered to 4", "Xft.dpi:\t960\n", 4},
      Row{"the last of two wins", "Xft.dpi:\t96\nXft.dpi:\t192\n", 2},
      Row{"Xft.dpi before *dpi", "Xft.dpi:\t96\n*dpi:\t192\n", 1},
      Row{"Xft.dpi before a later Xft*dpi", "Xft.dpi:\t144\nXft*dpi:\t192\n", 1.5},
      Row{"Xft*dpi alone", "Xft*dpi:\t144\n", 1.5},
      Row{"*dpi alone", "*dpi:\t192\n", 2},
      Row{"a comment", "! Xft.dpi:\t192\n", 1},
      Row{"another program's", "emacs.Xft.dpi:\t192\n", 1},
      Row{"another name", "Xft.dpix:\t192\n", 1},
      Row{"no colon", "Xft.dpi 192\n", 1},
      Row{"no value", "Xft.dpi:\n", 1},
      Row{"text", "Xft.dpi:\tlarge\n", 1},
      Row{"trailing text", "Xft.dpi:\t192dpi\n", 1},
      Row{"negative", "Xft.dpi:\t-192\n", 1},
      Row{"zero", "Xft.dpi:\t0\n", 1},
      Row{"NaN", "Xft.dpi:\tnan\n", 1},
      Row{"infinity", "Xft.dpi:\tinf\n", 1},
      Row{"out of range", "Xft.dpi:\t1e999\n", 1},
      Row{"a later garbage value", "Xft.dpi:\t192\nXft.dpi:\tsharp\n", 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_DOUBLE_EQ(scale_from_resources(row.resources), row.scale);
  }
}

// Needs a running X server. Xlib reads the resource text when a connection opens, so the property
// must be set before screen_scale opens its own.
TEST(X11ScreenScale, AsksTheServerOfTheDisplay) {
  const testing::X11TestDisplay x;
  // Fatal, because the lines below use the display.
  ASSERT_NE(x.get(), nullptr) << "no X display";
  {
    // The inner scope ends this object before the next block sets its own text.
    const testing::RootResources resources(x.get(), "Xft.antialias:\t1\nXft.dpi:\t192\n");
    EXPECT_EQ(screen_scale(), 2);
  }
  {
    // Resources that do not mention dpi at all give scale 1.
    const testing::RootResources resources(x.get(), "Xcursor.size:\t24\n");
    EXPECT_EQ(screen_scale(), 1);
  }
}

}  // namespace
}  // namespace fw
