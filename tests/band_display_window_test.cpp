// The harmonic band display of Tessork's editor in a real X11 window, as a host embeds it: an edge
// dragged with the pointer reaches the host as one parameter gesture per edge and moves the
// engine's bands, a click that does not drag changes nothing, a taller window makes the display
// taller, and after a bassline the display shows the telemetry of that moment, checked pixel by
// pixel at the places the display's own geometry computes.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tessork/core/engine.h"
#include "tessork/ui/band_geometry.h"
#include "tessork/ui/band_values.h"
#include "tests/support/editor_harness.h"

namespace tessork_test {
namespace {

using clap_test::OutputEvents;
using tessork::BandGeometry;

constexpr unsigned kWidth = 1040;
constexpr unsigned kHeight = 650;
constexpr double kRate = 48000;
constexpr std::uint32_t kBlock = 256;
constexpr std::uint32_t kTelemetryPeriod = 1600;  // 48000 / 30

constexpr std::uint32_t kBackground = 0x090A0B;

// `hex` at `alpha` of 255 over the display's background, as the screen blends it.
Rgb over_background(std::uint32_t hex, int alpha) {
  const Rgb c = rgb(hex);
  const Rgb b = rgb(kBackground);
  const auto mix = [alpha](int top, int bottom) {
    return static_cast<int>(std::lround((top * alpha + bottom * (255 - alpha)) / 255.0));
  };
  return {mix(c.r, b.r), mix(c.g, b.g), mix(c.b, b.b)};
}

std::uint32_t hex(Rgb c) {
  return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
}

std::pair<int, int> px(float x, float y) {
  return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

class BandDisplayWindow : public testing::Test {
 protected:
  void open() {
    ASSERT_TRUE(parent.ok());
    ASSERT_TRUE(open_editor(session, parent));
    // The display's background, right of the HARMONIC title.
    ASSERT_TRUE(shows(session, parent, px(display.min.x + 80, display.min.y + 8), kBackground));
  }

  void TearDown() override {
    close_editor(session);
    EXPECT_EQ(session.host.errors(), std::vector<std::string>{});
  }

  Session session;
  HostWindow parent{0, 0, kWidth, kHeight};
  const ui::Rect display = layout_at({kWidth, kHeight}).display;
};

struct DragRow {
  const char* name;
  int edge;                            // 0 low, 1 mid, 2 high
  double to;                           // the harmonic the pointer is dragged to
  std::array<std::uint32_t, 3> edges;  // low, mid, high afterwards
};

const std::array<const char*, 3> kEdgeIds = {"low", "mid", "high"};
// Host values count steps from each edge's lowest value: 1, 2 and 3.
constexpr std::array<std::uint32_t, 3> kLowest = {1, 2, 3};

using EventsByParam = std::map<clap_id, std::vector<OutputEvents::Pushed>>;

void collect(Session& session, EventsByParam& events) {
  for (const auto& e : session.plugin.take_param_events()) events[e.param_id].push_back(e);
}

// A drag across several editor frames is one undoable change per edge it moved: a single begin,
// the values, a single end after the release.
TEST_F(BandDisplayWindow, EdgeDragIsOneGesturePerEdgeAndMovesTheBands) {
  const std::array kRows = {
      DragRow{"low to harmonic 3", 0, 3.2, {3, 4, 16}},
      DragRow{"mid to the far right pushes high", 1, 200, {3, 16, 17}},
      DragRow{"high back to 24", 2, 24.2, {3, 16, 24}},
  };
  constexpr int kSteps = 4;  // pointer moves, each in a frame of its own
  ASSERT_TRUE(session.start(kRate, kBlock));
  open();
  tessork::Settings settings;
  for (const DragRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const BandGeometry before(display, settings.edges());
    const auto from = px(before.marker_x(row.edge), display.min.y + 50);
    const float to_x = std::min(before.x(row.to), display.max.x + 20);
    parent.move(from.first, from.second);
    ASSERT_TRUE(shows(session, parent, from, 0xE8E9EC)) << "the marker lights under the pointer";
    parent.press();
    for (int step = 1; step <= kSteps; ++step) {
      const float x = static_cast<float>(from.first) +
                      (to_x - static_cast<float>(from.first)) * static_cast<float>(step) / kSteps;
      parent.move(static_cast<int>(x), from.second);
    }
    settings.low = row.edges[0];
    settings.mid = row.edges[1];
    settings.high = row.edges[2];
    const BandGeometry after(display, settings.edges());
    const auto moved = px(after.marker_x(row.edge), display.min.y + 50);
    ASSERT_TRUE(shows(session, parent, moved, 0xE8E9EC)) << "the marker follows the drag";
    parent.release();

    EventsByParam by_param;
    AudioBlock block(2, kBlock, false);
    const auto ended = [&] {
      for (std::size_t e = 0; e < 3; ++e) {
        const auto value = session.plugin.value(id_of(kEdgeIds[e]));
        if (!value || *value != row.edges[e] - kLowest[e]) return false;
      }
      for (const auto& [param, events] : by_param) {
        if (events.back().type != CLAP_EVENT_PARAM_GESTURE_END) return false;
      }
      return true;
    };
    // Gestures travel with the processing that follows the drag.
    ASSERT_TRUE(wait_for({&session}, [&] {
      session.plugin.process(block, kBlock, InputEvents());
      collect(session, by_param);
      return ended();
    }));
    for (int i = 0; i < 4; ++i) session.plugin.process(block, kBlock, InputEvents());
    collect(session, by_param);
    EXPECT_EQ(by_param.size(), row.edge == 1 ? 2u : 1u) << "no other parameter";

    for (std::size_t e = 0; e < 3; ++e) {
      SCOPED_TRACE(kEdgeIds[e]);
      const std::vector<OutputEvents::Pushed>& events = by_param[id_of(kEdgeIds[e])];
      const bool moved_here = e == static_cast<std::size_t>(row.edge) ||
                              (row.edge == 1 && e == 2);  // mid pushed high ahead of it
      ASSERT_EQ(!events.empty(), moved_here);
      if (!moved_here) continue;
      ASSERT_GE(events.size(), 3u);
      EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
      EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
      for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].type, CLAP_EVENT_PARAM_VALUE) << "event " << i;
      }
      EXPECT_EQ(events[events.size() - 2].value, row.edges[e] - kLowest[e]);
    }
  }
  session.plugin.stop_processing();
}

// A click on the ruler that does not move is no drag: the edges stay, and the host hears nothing.
TEST_F(BandDisplayWindow, ClicksWithoutADragChangeNoEdge) {
  ASSERT_TRUE(session.start(kRate, kBlock));
  open();
  const tessork::Settings settings;
  const BandGeometry g(display, settings.edges());
  // On the title row, the strips and the ruler's labels: beside each marker and between them.
  struct Click {
    double harmonic;
    float dy;
  };
  constexpr std::array kClicks = {Click{1.2, 10}, Click{2.5, 50}, Click{4.47, 50},
                                  Click{10, 70},  Click{30, 50},  Click{60, 30}};
  AudioBlock block(2, kBlock, false);
  EventsByParam events;
  for (const Click& click : kClicks) {
    SCOPED_TRACE(click.harmonic);
    const auto at = px(g.x(click.harmonic), display.min.y + click.dy);
    parent.click(at.first, at.second);
    // Frames after the release have run once the pointer, moved on, lights the low edge's marker.
    const auto low = px(g.marker_x(0), display.min.y + 50);
    parent.move(low.first, low.second);
    ASSERT_TRUE(shows(session, parent, low, 0xE8E9EC));
    for (int i = 0; i < 4; ++i) session.plugin.process(block, kBlock, InputEvents());
    collect(session, events);
  }
  EXPECT_TRUE(events.empty()) << events.size() << " parameters changed";
  const std::array<std::uint32_t, 3> edges = {settings.low, settings.mid, settings.high};
  for (std::size_t e = 0; e < 3; ++e) {
    SCOPED_TRACE(kEdgeIds[e]);
    const std::optional<double> value = session.plugin.value(id_of(kEdgeIds[e]));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, edges[e] - kLowest[e]);
  }
  session.plugin.stop_processing();
}

// A window taller than the default gives the band display the height: its plot reaches down with
// the window, the NOTE card stays level with it, the knob card and the hint line move down.
TEST(BandDisplayTallWindow, TheDisplayTakesTheExtraHeight) {
  constexpr unsigned kTall = 900;
  Session session;
  HostWindow parent(0, 0, kWidth, kTall);
  ASSERT_TRUE(parent.ok());
  ASSERT_TRUE(open_editor(session, parent));
  ASSERT_TRUE(session.plugin.ext().gui->set_size(session.plugin.plugin(), kWidth, kTall));
  const tessork::PageLayout tall = layout_at({kWidth, kTall});
  const tessork::PageLayout normal = layout_at({kWidth, kHeight});
  ASSERT_EQ(tall.display.height(), normal.display.height() + 250);

  constexpr std::uint32_t kOutline = 0x2C2F35;
  const ui::Rect display = tall.display;
  // The display's fill just above its outline, where the default display ended 250 px higher.
  EXPECT_TRUE(shows(session, parent, px(display.min.x + 4, display.max.y - 4), kBackground));
  EXPECT_TRUE(
      shows(session, parent, px(display.min.x + 4, normal.display.max.y + 20), kBackground));
  // Both cards' bottom outlines on one row.
  const float bottom = tall.display_card.max.y - 1;
  EXPECT_TRUE(shows(session, parent, px(tall.note_card.min.x + 100, bottom), kOutline));
  EXPECT_TRUE(shows(session, parent, px(tall.display_card.min.x + 100, bottom), kOutline));
  EXPECT_TRUE(
      shows(session, parent, px(tall.knob_card.min.x + 100, tall.knob_card.min.y), kOutline));

  const char* out = std::getenv("TESSORK_TEST_OUTPUT");
  const std::filesystem::path folder = out != nullptr ? out : ".";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(write_png((folder / "editor-1040x900.png").string(), parent.grab(kWidth, kTall),
                        kWidth, kTall));
  close_editor(session);
  EXPECT_EQ(session.host.errors(), std::vector<std::string>{});
}

// The offline engine's telemetry for the same input: the plug-in publishes one record every 1600
// frames at 48 kHz, so the last two records are those after the last two whole periods.
std::array<tessork::Telemetry, 2> last_two_records(const std::vector<float>& mono) {
  auto engine = tessork::Engine::create(static_cast<float>(kRate), 2).value();
  EXPECT_TRUE(engine.apply(tessork::Settings{}));
  std::vector<float> left(mono);
  std::vector<float> right(mono);
  std::array<tessork::Telemetry, 2> last{};
  for (std::size_t at = 0; at + kTelemetryPeriod <= mono.size(); at += kTelemetryPeriod) {
    engine.process(left.data() + at, right.data() + at, left.data() + at, right.data() + at,
                   kTelemetryPeriod);
    last = {last[1], engine.telemetry()};
  }
  return last;
}

struct Column {
  float x;     // where to look
  float from;  // span of the band's level bar
  float to;
};

TEST_F(BandDisplayWindow, ShowsTheTelemetryOfABassline) {
  // Two seconds of a 55 Hz saw: a whole number of telemetry periods, in host blocks.
  const std::size_t frames = 60 * kTelemetryPeriod;
  const std::vector<float> bass = saw(frames, 55, kRate, 0.5f);
  ASSERT_TRUE(session.start(kRate, kBlock));
  const Rendered rendered = render(session.plugin, {bass, bass});
  ASSERT_EQ(rendered.errors, std::vector<std::string>{});
  // The window opens now and applies the two newest records to a fresh display.
  open();
  const std::array<tessork::Telemetry, 2> records = last_two_records(bass);
  const tessork::Telemetry& now = records[1];
  ASSERT_GT(now.band_pitch, 50.0f) << "the pitch was found";

  const tessork::Settings settings;
  const BandGeometry g(display, settings.edges());
  const float y0 = display.min.y;
  const float bottom = g.plot().max.y;
  const float zero_y = g.gain_y(0);
  parent.move(kWidth - 4, kHeight - 60);  // off the display, so no edge is lit

  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto band = static_cast<std::size_t>(k);
    constexpr std::array<std::uint32_t, 4> kColours = {0xFF0160, 0xE27840, 0x7EA7D8, 0xB8C0CC};
    const tessork::Span strip = g.strip(k);
    EXPECT_TRUE(shows(session, parent, px((strip.from + strip.to) / 2, y0 + 45),
                      hex(over_background(kColours[band], 56))))
        << "the strip";

    const float left = g.column_left(k);
    const float c = g.column_width();
    // The shown level: the newer record, or the older one less its 3 dB fall.
    const float level = std::max(now.levels[band], records[0].levels[band] - 3.0f);
    const float top = g.level_y(level);
    const int x = static_cast<int>(left + 0.29f * c);
    const Rgb bar = over_background(0xB8C0CC, 204);
    int lit = static_cast<int>(bottom) - 1;
    while (lit > static_cast<int>(g.plot().min.y) - 2 &&
           (near(parent.pixel(x, lit - 1), bar, 6) || near(parent.pixel(x, lit - 2), bar, 6))) {
      --lit;
    }
    EXPECT_NEAR(lit, top, 2.5) << "the level bar of " << level << " dB";

    const int line_x = static_cast<int>(left + 0.11f * c);
    EXPECT_TRUE(near(parent.pixel(line_x, static_cast<int>(std::floor(g.level_y(-30)))),
                     over_background(0xFF0160, 204), 3))
        << "the downward threshold";
    EXPECT_TRUE(near(parent.pixel(line_x, static_cast<int>(std::floor(g.level_y(-42)))),
                     over_background(0x7EA7D8, 204), 3))
        << "the upward threshold";

    const float gain = tessork::shown_gain_db(now.gains[band], 0, settings.depth);
    const float gain_y = g.gain_y(gain);
    const int gx = static_cast<int>(left + 0.71f * c);
    if (std::fabs(gain_y - zero_y) >= 4) {
      const std::uint32_t colour = gain < 0 ? 0xFF0160 : 0x7EA7D8;
      EXPECT_TRUE(near(parent.pixel(gx, static_cast<int>((gain_y + zero_y) / 2)), rgb(colour), 3))
          << "the gain bar of " << gain << " dB";
      EXPECT_FALSE(
          near(parent.pixel(gx, static_cast<int>(gain_y + (gain < 0 ? 3 : -3))), rgb(colour), 40))
          << "ends at " << gain << " dB";
    } else {
      EXPECT_TRUE(near(parent.pixel(gx, static_cast<int>(zero_y)), rgb(0x2C2F35), 3))
          << "only the zero line at " << gain << " dB";
    }
  }

  const char* out = std::getenv("TESSORK_TEST_OUTPUT");
  const std::filesystem::path folder = out != nullptr ? out : ".";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(write_png((folder / "band-display.png").string(), parent.grab(kWidth, kHeight),
                        kWidth, kHeight));
  session.plugin.stop_processing();
}

}  // namespace
}  // namespace tessork_test
