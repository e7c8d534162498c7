// Tessork's editor on a dense screen, in a real X11 window: the scale comes from the host's
// set_scale or, without one, from the screen's Xft.dpi. The host sees physical pixels, the page
// keeps its own units: text is rasterised at the scale, a drag of so many page units moves a knob
// as far as at 1×, and the project saves the same size on every screen.
// The Xvfb screen is 1920 × 1200, smaller than the window at 2×: host windows are placed so that
// the part a test looks at or drags is on the screen.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"

// After everything else: Xlib's macros break other headers.
#include <X11/Xutil.h>

#include "framework/editor/tests/root_resources.h"
#include "framework/editor/x11_display.h"

namespace tessork_test {
namespace {

using tessork::Knob;

constexpr unsigned kPageWidth = 1040;
constexpr unsigned kPageHeight = 650;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1200;
constexpr std::uint32_t kAccentPink = 0xFF0160;

// The root window's resources for a test's life, on a connection of the test's own.
class ScreenResources {
 public:
  explicit ScreenResources(const char* text) : display_(fw::open_display(std::chrono::seconds(1))) {
    if (display_ != nullptr) resources_.emplace(display_, text);
  }
  ~ScreenResources() {
    resources_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  ScreenResources(const ScreenResources&) = delete;
  ScreenResources& operator=(const ScreenResources&) = delete;
  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }

 private:
  Display* display_;
  std::optional<fw::testing::RootResources> resources_;
};

// The whole screen, RGB, row by row.
std::vector<Rgb> grab_screen(const ScreenResources& screen) {
  std::vector<Rgb> pixels;
  XImage* image = XGetImage(screen.display(), DefaultRootWindow(screen.display()), 0, 0,
                            kScreenWidth, kScreenHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      pixels.push_back(rgb(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF)));
    }
  }
  XDestroyImage(image);
  return pixels;
}

// Where the scale comes from, and what it is.
struct ScaleSource {
  const char* name;
  std::optional<double> host_scale;  // set_scale's argument, or no call
  const char* screen;                // the root window's resources
  double scale;                      // what the editor draws at
};

constexpr std::array kSources = {
    ScaleSource{"Host1x", 1.0, "", 1},
    ScaleSource{"Host2x", 2.0, "", 2},
    ScaleSource{"Screen2x", std::nullopt, "Xft.antialias:\t1\nXft.dpi:\t192\n", 2},
    ScaleSource{"Host1xOnA2xScreen", 1.0, "Xft.dpi:\t192\n", 1},
};

int physical(float page, double scale) {
  return static_cast<int>(page * scale);
}

std::pair<int, int> physical(ImVec2 page, double scale) {
  return {physical(page.x, scale), physical(page.y, scale)};
}

// The title's text as the screen shows it inside its rectangle (page units): the rows that hold
// its bright pixels, and how much of its ink is soft edge rather than solid.
struct TitleInk {
  int rows = 0;
  double soft_share = 0;  // soft pixels per solid one
};

TitleInk title_ink(const HostWindow& w, const ui::Rect& title, double scale) {
  const int left = physical(title.min.x, scale);
  const int top = physical(title.min.y, scale);
  const int right = physical(title.max.x, scale);
  const int bottom = physical(title.max.y, scale);
  const std::vector<Rgb> pixels =
      w.grab(static_cast<unsigned>(right), static_cast<unsigned>(bottom));
  if (pixels.empty()) return {};
  // The text is 0xE8E9EC on a page of about 0x141518: green 233 on 21.
  TitleInk ink;
  int solid = 0;
  int soft = 0;
  for (int y = top; y < bottom; ++y) {
    bool bright = false;
    for (int x = left; x < right; ++x) {
      const int g = pixels[static_cast<std::size_t>(y * right + x)].g;
      bright |= g > 160;
      solid += g >= 180 ? 1 : 0;
      soft += g > 70 && g < 180 ? 1 : 0;
    }
    ink.rows += bright ? 1 : 0;
  }
  ink.soft_share = solid > 0 ? static_cast<double>(soft) / solid : 0;
  return ink;
}

std::string output_path(const char* name) {
  const char* out = std::getenv("TESSORK_TEST_OUTPUT");
  const std::filesystem::path folder = out != nullptr ? out : ".";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

struct EditorPage {
  unsigned width;
  unsigned height;
};

class ScaledEditor : public testing::TestWithParam<ScaleSource> {
 protected:
  void SetUp() override { ASSERT_TRUE(screen.ok()) << "no X display"; }
  void TearDown() override { EXPECT_EQ(session.host.errors(), std::vector<std::string>{}); }

  double scale() const { return GetParam().scale; }
  bool open(Session& s, const HostWindow& parent) {
    return open_editor(s, parent, GetParam().host_scale);
  }
  // create, set_scale as the test's source says, and set_size to `page` at the test's scale.
  bool create_at(Session& s, EditorPage page) {
    const clap_plugin_gui_t* gui = s.plugin.ext().gui;
    const clap_plugin_t* p = s.plugin.plugin();
    if (!gui->create(p, CLAP_WINDOW_API_X11, false)) return false;
    if (GetParam().host_scale && !gui->set_scale(p, *GetParam().host_scale)) return false;
    return gui->set_size(p, static_cast<std::uint32_t>(page.width * scale()),
                         static_cast<std::uint32_t>(page.height * scale()));
  }
  std::pair<unsigned, unsigned> physical_size(unsigned width, unsigned height) const {
    return {static_cast<unsigned>(width * scale()), static_cast<unsigned>(height * scale())};
  }

  ScreenResources screen{GetParam().screen};
  Session session;
  const tessork::PageLayout layout = layout_at({kPageWidth, kPageHeight});
};

TEST_P(ScaledEditor, HostSeesPhysicalPixelsAndTheProjectSavesPageUnits) {
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  const clap_plugin_t* p = session.plugin.plugin();
  const auto [width, height] = physical_size(kPageWidth, kPageHeight);
  HostWindow parent(0, 0, width, height);
  ASSERT_TRUE(open(session, parent));
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  EXPECT_EQ(std::make_pair(w, h), physical_size(kPageWidth, kPageHeight));
  EXPECT_EQ(parent.child_size(), physical_size(kPageWidth, kPageHeight));

  w = 800;
  h = 500;
  ASSERT_TRUE(gui->adjust_size(p, &w, &h));
  EXPECT_EQ(std::make_pair(w, h), physical_size(960, 610)) << "the minimum, in physical pixels";
  close_editor(session);
  const std::optional<std::string> saved = session.plugin.save();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"("editor":"{\"size\":[1040,650]}")"), std::string::npos) << *saved;
}

TEST_P(ScaledEditor, TitleIsRasterisedAtTheScale) {
  // The 1× reference comes from a host that says 1×, whatever the screen says.
  TitleInk at_one;
  {
    Session reference;
    HostWindow parent(0, 0, kPageWidth, kPageHeight);
    ASSERT_TRUE(open_editor(reference, parent, 1.0));
    ASSERT_TRUE(
        shows(reference, parent, physical(centre(layout.header.accent_bar), 1), kAccentPink));
    at_one = title_ink(parent, layout.header.title, 1);
    close_editor(reference);
  }
  ASSERT_GT(at_one.rows, 10);

  const auto [width, height] = physical_size(kPageWidth, kPageHeight);
  HostWindow parent(0, 0, width, height);
  ASSERT_TRUE(open(session, parent));
  ASSERT_TRUE(
      shows(session, parent, physical(centre(layout.header.accent_bar), scale()), kAccentPink));
  const TitleInk ink = title_ink(parent, layout.header.title, scale());
  EXPECT_NEAR(ink.rows, at_one.rows * scale(), 2) << at_one.rows << " rows at 1×";
  if (scale() > 1) {
    // Rasterised at the scale, glyph edges stay about a pixel wide while the solid ink grows; a
    // 1× glyph magnified has edges as wide as the scale. Measured at 2×: 0.27 and 0.62 soft
    // pixels per solid one, 0.42 at 1×.
    EXPECT_LT(ink.soft_share, 0.8 * at_one.soft_share) << at_one.soft_share << " at 1×";
  }
  close_editor(session);
}

TEST_P(ScaledEditor, KnobDragOfEightyPageUnitsMovesItAsFarAsAtOneX) {
  const auto [width, height] = physical_size(kPageWidth, kPageHeight);
  HostWindow parent(0, 0, width, height);
  ASSERT_TRUE(open(session, parent));
  const auto [x, y] = physical(centre((*layout.knobs[Knob::Drive]).knob.square), scale());
  ASSERT_LT(y, kScreenHeight) << "the knob is on the screen";
  ASSERT_TRUE(
      shows(session, parent, physical(centre(layout.header.accent_bar), scale()), kAccentPink));
  parent.move(x, y);
  parent.press();
  const int step = physical(20, scale());
  for (int i = 1; i <= 4; ++i) parent.move(x, y - step * i);
  parent.release();

  const clap_id drive = id_of("drive");
  bool ended = false;
  ASSERT_TRUE(wait_for({&session}, [&] {
    if (session.host.flush_requests > 0) session.plugin.flush(InputEvents());
    for (const auto& e : session.plugin.take_param_events()) {
      ended |= e.param_id == drive && e.type == CLAP_EVENT_PARAM_GESTURE_END;
    }
    return ended;
  }));
  // 80 of 180 page units over the 48 dB range: +21.33 dB, 0.9444 of the range.
  EXPECT_NEAR(session.plugin.value(drive).value_or(-1), (24.0 + 48.0 * 80 / 180) / 48, 1e-4);
  close_editor(session);
}

TEST_P(ScaledEditor, GripAsksTheHostForPhysicalSizesDownToTheMinimum) {
  constexpr EditorPage kStart{1100, 700};
  const auto [width, height] = physical_size(kStart.width, kStart.height);
  // The window's lower-right corner on the screen.
  HostWindow parent(std::min(0, kScreenWidth - 20 - static_cast<int>(width)),
                    std::min(0, kScreenHeight - 20 - static_cast<int>(height)), width, height);
  ASSERT_TRUE(create_at(session, kStart));
  clap_window_t window{};
  window.api = CLAP_WINDOW_API_X11;
  window.x11 = parent.xid();
  const clap_plugin_gui_t* gui = session.plugin.ext().gui;
  const clap_plugin_t* p = session.plugin.plugin();
  ASSERT_TRUE(gui->set_parent(p, &window));
  ASSERT_TRUE(gui->show(p));
  EXPECT_EQ(parent.child_size(), physical_size(kStart.width, kStart.height));

  const int grip = physical(8, scale());
  const int x = static_cast<int>(width) - grip;
  const int y = static_cast<int>(height) - grip;
  parent.move(x, y);
  parent.press();
  parent.move(x - physical(20, scale()), y - physical(10, scale()));
  parent.move(x - physical(400, scale()), y - physical(300, scale()));
  parent.release();
  const auto minimum = physical_size(960, 610);
  const clap_test::TestHost::Size wanted{minimum.first, minimum.second};
  ASSERT_TRUE(wait_for({&session}, [&] {
    const auto requests = session.host.resize_requests();
    return !requests.empty() && requests.back() == wanted;
  }));
  for (const auto& r : session.host.resize_requests()) {
    EXPECT_EQ(r.width % static_cast<unsigned>(scale()), 0u) << r.width << " is whole page units";
    EXPECT_EQ(r.height % static_cast<unsigned>(scale()), 0u) << r.height;
  }
  EXPECT_TRUE(wait_for({&session}, [&] { return parent.child_size() == minimum; }));
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  EXPECT_EQ(std::make_pair(w, h), minimum);
  close_editor(session);
  const std::optional<std::string> saved = session.plugin.save();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find(R"("editor":"{\"size\":[960,610]}")"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledEditor, testing::ValuesIn(kSources),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(EditorScale, RefusedScalesChangeNothing) {
  Session s;
  const clap_plugin_gui_t* gui = s.plugin.ext().gui;
  const clap_plugin_t* p = s.plugin.plugin();
  EXPECT_FALSE(gui->set_scale(p, 2)) << "before create";
  ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
  ASSERT_TRUE(gui->set_scale(p, 1.5));
  struct Row {
    const char* name;
    double scale;
  };
  constexpr std::array kRefused = {
      Row{"0", 0},
      Row{"0.5", 0.5},
      Row{"just under 1", 0.99},
      Row{"5", 5},
      Row{"negative", -2},
      Row{"NaN", std::numeric_limits<double>::quiet_NaN()},
      Row{"infinity", std::numeric_limits<double>::infinity()},
  };
  for (const Row& row : kRefused) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(gui->set_scale(p, row.scale));
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    EXPECT_EQ(w, 1560u) << "1040 at 1.5";
    EXPECT_EQ(h, 975u);
  }
  // At 1.5 every size adjust_size gives is one set_size takes.
  for (std::uint32_t side = 1400; side < 1700; ++side) {
    std::uint32_t w = side;
    std::uint32_t h = side - 400;
    ASSERT_TRUE(gui->adjust_size(p, &w, &h));
    ASSERT_TRUE(gui->set_size(p, w, h)) << w << " × " << h;
  }
  gui->destroy(p);
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

TEST(EditorScale, ScaleChangeWhileOpenResizesTheWindowAndItsText) {
  ScreenResources screen("");
  Session s;
  const tessork::PageLayout layout = layout_at({kPageWidth, kPageHeight});
  HostWindow parent(0, 0, 2 * kPageWidth, 2 * kPageHeight);
  ASSERT_TRUE(open_editor(s, parent, 1.0));
  const auto accent = centre(layout.header.accent_bar);
  ASSERT_TRUE(shows(s, parent, physical(accent, 1), kAccentPink));
  const TitleInk at_one = title_ink(parent, layout.header.title, 1);

  const clap_plugin_gui_t* gui = s.plugin.ext().gui;
  const clap_plugin_t* p = s.plugin.plugin();
  ASSERT_TRUE(gui->set_scale(p, 2));
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  ASSERT_TRUE(gui->get_size(p, &w, &h));
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2 * kPageWidth, 2 * kPageHeight));
  EXPECT_TRUE(wait_for({&s}, [&] {
    return parent.child_size() == std::make_pair(2 * kPageWidth, 2 * kPageHeight);
  }));
  // Twice as tall and rasterised anew, not magnified (see TitleIsRasterisedAtTheScale).
  TitleInk ink;
  EXPECT_TRUE(wait_for({&s},
                       [&] {
                         ink = title_ink(parent, layout.header.title, 2);
                         return std::abs(ink.rows - 2 * at_one.rows) <= 2 &&
                                ink.soft_share < 0.8 * at_one.soft_share;
                       }))
      << ink.rows << " rows and " << ink.soft_share << " soft, " << at_one.rows << " and "
      << at_one.soft_share << " at 1×";

  ASSERT_TRUE(gui->set_scale(p, 1));
  EXPECT_TRUE(wait_for(
      {&s}, [&] { return parent.child_size() == std::make_pair(kPageWidth, kPageHeight); }));
  EXPECT_TRUE(wait_for(
      {&s}, [&] { return title_ink(parent, layout.header.title, 1).rows == at_one.rows; }));
  close_editor(s);
  EXPECT_EQ(s.host.errors(), std::vector<std::string>{});
}

// The whole page at 2×, larger than the screen, pieced together from four openings in host
// windows placed so that each corner of the page is on the screen in one of them.
TEST(EditorScale, ScreenshotAtTwoX) {
  ScreenResources screen("");
  constexpr unsigned kWidth = 2 * kPageWidth;
  constexpr unsigned kHeight = 2 * kPageHeight;
  constexpr int kLeftOver = static_cast<int>(kWidth) - kScreenWidth;
  constexpr int kTopOver = static_cast<int>(kHeight) - kScreenHeight;
  std::vector<Rgb> page(static_cast<std::size_t>(kWidth) * kHeight);
  for (const int left : {0, -kLeftOver}) {
    for (const int top : {0, -kTopOver}) {
      SCOPED_TRACE(testing::Message() << "window at " << left << ", " << top);
      Session s;
      HostWindow parent(left, top, kWidth, kHeight);
      ASSERT_TRUE(open_editor(s, parent, 2.0));
      // The pointer rests in the side margin on the screen, over no control.
      parent.move(left == 0 ? 4 : static_cast<int>(kWidth) - 4, 660);
      // The page's gradient, top or foot, whichever is on the screen, shows a drawn frame.
      const bool top_shown = top == 0;
      ASSERT_TRUE(shows(s, parent, {1040, top_shown ? 0 : static_cast<int>(kHeight) - 1},
                        top_shown ? 0x141518 : 0x0E0F11));
      const std::vector<Rgb> pixels = grab_screen(screen);
      ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
      for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          page[static_cast<std::size_t>(y - top) * kWidth + static_cast<std::size_t>(x - left)] =
              pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
        }
      }
      close_editor(s);
    }
  }
  EXPECT_TRUE(write_png(output_path("editor-2x.png"), page, kWidth, kHeight));
}

}  // namespace
}  // namespace tessork_test
