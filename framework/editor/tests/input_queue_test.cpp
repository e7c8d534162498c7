/*
 * Checks how InputQueue spreads a burst of input over ImGui frames and which keys it sends on to
 * the host. A short script is turned into queue calls, next_frame writes one frame's share into
 * io, and that state is rendered as a string to compare with a table. A second table sends bursts
 * through real widgets and compares what they did. The order within a loop matters: next_frame
 * first, then the reading of io, then the ImGui frame. The focus given to next_frame comes from
 * the table or from the widgets' previous draw.
 */
#include "framework/editor/input_queue.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/editor/headless_frame.h"
#include "framework/editor/key_map.h"

namespace fw {
namespace {

struct NamedKey {
  const char* name;
  std::uint32_t keysym;
  // Must differ from row to row, because shown() names a key sent to the host by this code alone.
  std::uint32_t code;  // as an X server numbers them
  char text;           // what a press types, 0: nothing
  // The bit held while the key is down. It is 0 for ordinary keys, so push can set and clear it
  // without asking what kind of key it has.
  std::uint8_t modifier;
};

constexpr std::array<NamedKey, 11> kKeys = {{
    {"Left", 0xFF51, 113, 0, 0},
    {"Up", 0xFF52, 111, 0, 0},
    {"Enter", 0xFF0D, 36, 0, 0},
    {"Esc", 0xFF1B, 9, 0, 0},
    {"Back", 0xFF08, 22, 0, 0},
    {"Space", ' ', 65, ' ', 0},
    {"a", 'a', 38, 'a', 0},
    {"2", '2', 11, '2', 0},
    {"5", '5', 14, '5', 0},
    {"7", '7', 16, '7', 0},
    {"Shift", 0xFFE1, 50, 0, kModShift},
}};

const NamedKey& named(std::string_view name) {
  for (const NamedKey& k : kKeys) {
    if (name == k.name) return k;
  }
  // A misspelt name fails the test but does not stop it; the first row is returned so that the
  // reference stays valid.
  ADD_FAILURE() << "no key " << name;
  return kKeys[0];
}

// Pushes a burst written as tokens, in the order a platform half would: ">x,y" moves (">out"
// leaves), "L+"/"L-" the left button, "w+"/"w-" a wheel step, "+Key"/"-Key" a key with its
// modifier state and the text it types, "*+Key"/"*-Key" the same key handed over by the host's
// own call, "lost" the keyboard going elsewhere.
void push(InputQueue& queue, std::string_view script) {
  std::istringstream tokens{std::string(script)};
  std::string t;
  std::uint8_t modifiers = 0;
  std::uint32_t time = 0;
  while (tokens >> t) {
    // Counts tokens rather than real time, so each key event in a script carries its own
    // increasing time stamp.
    ++time;
    if (t == ">out") {
      queue.leave();
    } else if (t[0] == '>') {
      // For ">10,20" the comma is at 3, so x is the two characters from 1 and y is everything from
      // 4.
      const std::size_t comma = t.find(',');
      queue.move(ImVec2(std::stof(t.substr(1, comma - 1)), std::stof(t.substr(comma + 1))));
    } else if (t == "L+" || t == "L-") {
      queue.button(0, t[1] == '+');
    } else if (t == "w+" || t == "w-") {
      queue.wheel(0, t[1] == '+' ? 1.0f : -1.0f);
    } else if (t[0] == '*') {
      const bool down = t[1] == '+';
      const NamedKey& k = named(t.substr(2));
      modifiers = down ? modifiers | k.modifier : modifiers & ~k.modifier;
      // Here the modifiers already include the key's own change, and the character travels in the
      // same call; a release types nothing.
      queue.offered_key(key_index(k.keysym).value_or(-1), down, modifiers,
                        down ? static_cast<ImWchar>(k.text) : ImWchar{0});
    } else if (t == "lost") {
      queue.keys_lost();
      // The held modifiers are forgotten with the keyboard, so a later "-Shift" changes nothing
      // and sends no modifiers call, only the key's release.
      modifiers = 0;
    } else {
      const bool down = t[0] == '+';
      const NamedKey& k = named(t.substr(1));
      // X11 reports a key event with the modifier state from just before it, so a press of Shift
      // carries 0 and its release carries kModShift.
      const std::uint8_t before = modifiers;
      modifiers = down ? modifiers | k.modifier : modifiers & ~k.modifier;
      if (modifiers != before) queue.modifiers(modifiers);
      queue.key(key_index(k.keysym).value_or(-1), down, {k.code, before, time});
      // Text follows its key under the same code, and only on a press. With Shift held 'a' is
      // typed as 'A', while digits come out of toupper unchanged.
      if (down && k.text != 0) {
        const char c =
            (modifiers & kModShift) != 0 ? static_cast<char>(std::toupper(k.text)) : k.text;
        queue.text(static_cast<ImWchar>(c), k.code);
      }
    }
  }
}

// What one frame shows: "@x,y" the pointer, "L" the left button, "w±n" the wheel, "k:" the page's
// keys down, "shift", the typed text in quotes, and "host:" the keys sent on.
std::string shown(const ImGuiIO& io, const InputQueue& queue) {
  std::vector<std::string> parts;
  // ImGui marks an absent pointer with -FLT_MAX, so a frame after ">out" shows no position at all.
  if (io.MousePos.x > -FLT_MAX) {
    parts.push_back("@" + std::to_string(std::lround(io.MousePos.x)) + "," +
                    std::to_string(std::lround(io.MousePos.y)));
  }
  if (io.MouseDown[0]) parts.emplace_back("L");
  if (io.MouseWheel != 0) parts.push_back("w" + std::to_string(std::lround(io.MouseWheel)));
  std::string keys;
  // Keys are listed in table order, not in the order pressed: Shift followed by a reads
  // "k:a,Shift". Each row needs a keysym that key_index accepts, because the slot is dereferenced
  // unchecked.
  for (const NamedKey& k : kKeys) {
    if (io.KeysDown[*key_index(k.keysym)])
      keys += (keys.empty() ? "k:" : ",") + std::string(k.name);
  }
  if (!keys.empty()) parts.push_back(keys);
  if (io.KeyShift) parts.emplace_back("shift");
  if (!io.InputQueueCharacters.empty()) {
    parts.push_back(
        "'" + std::string(io.InputQueueCharacters.begin(), io.InputQueueCharacters.end()) + "'");
  }
  std::string host;
  // Unlike the page's keys, which are a state, these are events in order, so a press and its
  // release can both show in one frame: "host:+Up,-Up".
  for (const HostKey& h : queue.for_host()) {
    for (const NamedKey& k : kKeys) {
      if (k.code == h.native.code) {
        host += (host.empty() ? "host:" : ",") + std::string(h.down ? "+" : "-") + k.name;
      }
    }
  }
  if (!host.empty()) parts.push_back(host);
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

KeyFocus focus_of(char c) {
  // Any letter other than T and A counts as Host.
  return c == 'T' ? KeyFocus::Text : c == 'A' ? KeyFocus::Arrows : KeyFocus::Host;
}

struct BurstRow {
  const char* name;
  const char* burst;
  const char* focus;  // per frame: H(ost), A(rrows), T(ext); the last one holds on
  float scale;
  // Unused places are null and end the list, whereas "" is a real frame in which nothing shows. A
  // burst that needs more than six frames needs a larger array.
  std::array<const char*, 6> frames;  // what each frame shows until the queue is empty
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The list fixes the number of frames as well as their content. In "+2 -2 +5 -5" with text focus,
// each digit takes one frame for the press, one for its character and one for the release, six in
// all. With Host focus the same kind of burst passes in a single frame, since nothing has to be
// shown to ImGui step by step.
constexpr std::array<BurstRow, 23> kBursts = {{
    {"a press and a release in one burst show in two frames",
     ">10,10 L+ L-",
     "H",
     1,
     {"@10,10", "@10,10 L", "@10,10"}},
    {"a click shows where it was made though the pointer moved on",
     ">30,40 L+ L- >150,120",
     "H",
     1,
     {"@30,40", "@30,40 L", "@30,40", "@150,120"}},
    {"a release and a new press show a frame up between", "L+ L- L+", "H", 1, {"L", "", "L"}},
    {"a drag's moves share a frame, never its release",
     ">100,100 L+ >100,90 >100,80 >100,70 L-",
     "H",
     1,
     {"@100,100", "@100,100 L", "@100,70 L", "@100,70"}},
    {"wheel steps add up; a button waits for them and they for it",
     "w+ w+ L+ w-",
     "H",
     1,
     {"w2", "L", "L w-1"}},
    {"a wheel step waits for a move", ">5,5 w+", "H", 1, {"@5,5", "@5,5 w1"}},
    {"a new key waits for the page's last one, which may change what the page takes",
     "+Left +Up -Left -Up",
     "T",
     1,
     {"k:Left", "k:Up", ""}},
    {"in a text field, text and keys take turns",
     "+2 -2 +5 -5",
     "T",
     1,
     {"k:2", "k:2 '2'", "", "k:5", "k:5 '5'", ""}},
    {"a field takes Shift and the capital it types",
     "+Shift +a -a -Shift",
     "T",
     1,
     {"k:Shift shift", "k:a,Shift shift", "k:a,Shift shift 'A'", ""}},
    {"a move waits for a key", "+Left >5,5", "T", 1, {"k:Left", "@5,5 k:Left"}},
    {"the keys after a click wait for its release, their text for them",
     ">5,5 L+ L- +2",
     "T",
     1,
     {"@5,5", "@5,5 L", "@5,5", "@5,5 k:2", "@5,5 k:2 '2'"}},
    {"a knob takes arrows, Enter and Escape; the host gets the rest, untyped",
     "+Up -Up +Space -Space +a -a +Enter -Enter",
     "A",
     1,
     {"k:Up", "", "k:Enter host:+Space,-Space,+a,-a", ""}},
    {"the host gets every key while the page takes none",
     "+Up -Up +2 -2",
     "H",
     1,
     {"host:+Up,-Up,+2,-2"}},
    {"a release goes to the page that got its press",
     "+Up -Up +Left -Left",
     "AH",
     1,
     {"k:Up", "", "host:+Left,-Left"}},
    {"a release goes to the host that got its press",
     "+Up L+ L- -Up",
     "HA",
     1,
     {"L host:+Up", "host:-Up"}},
    {"a held key's repeats stay with its press",
     "+Up L+ L- +Up -Up",
     "AH",
     1,
     {"L k:Up", "k:Up", ""}},
    {"Shift rides along with the arrows; its own key goes to the host",
     "+Shift +Up -Up -Shift",
     "A",
     1,
     {"k:Up shift host:+Shift", "host:-Shift"}},
    {"losing the keyboard releases the page's keys; their own releases are dropped",
     "+Shift +Left lost -Left -Shift",
     "A",
     1,
     {"k:Left shift host:+Shift", "host:-Shift"}},
    {"positions are physical pixels over the scale",
     ">300,150 L+ L- >out",
     "H",
     2,
     {"@150,75", "@150,75 L", "@150,75", ""}},
    {"a scale that is no number counts as 1", ">30,40", "H", kNaN, {"@30,40"}},
    {"a key the host hands over reaches a text field with its text, as the window's own",
     "*+2 *-2",
     "T",
     1,
     {"k:2", "k:2 '2'", ""}},
    {"a key the host hands over stays the page's though the page took none since",
     "*+Up *-Up",
     "H",
     1,
     {"k:Up", ""}},
    {"a handed-over key brings its modifiers",
     "*+Shift *+Up *-Up *-Shift",
     "A",
     1,
     {"k:Shift shift", "k:Up,Shift shift", "k:Shift", ""}},
}};

TEST(InputQueue, EachFrameShowsWhatTheOrderOfInputAllows) {
  for (const BurstRow& row : kBursts) {
    SCOPED_TRACE(row.name);
    HeadlessFrame ui;
    InputQueue queue;
    push(queue, row.burst);
    const std::string_view focus = row.focus;
    std::vector<std::string> frames;
    // At most 6 + 2 frames are run, so a queue that never empties ends in a mismatch instead of a
    // hang.
    while (queue.waiting() && frames.size() < row.frames.size() + 2) {
      // With "AH" frame 0 gets A, and frame 1 and all later ones get H.
      const char f = focus[std::min(frames.size(), focus.size() - 1)];
      queue.next_frame(ui.io(), row.scale, focus_of(f));
      // Read before the ImGui frame runs, because ImGui clears the wheel and the typed characters
      // when a frame ends.
      frames.push_back(shown(ui.io(), queue));
      ui.frame([] {});
    }
    std::vector<std::string> expected;
    for (const char* f : row.frames) {
      // Copied into strings so that the comparison is by text, not by pointer, and a failure
      // prints both lists.
      if (f != nullptr) expected.emplace_back(f);
    }
    EXPECT_EQ(frames, expected);
  }
}

// Real ImGui widgets fed by the queue, the page's KeyFocus taken from what they do.
struct Widgets {
  int clicks = 0;
  // The starting value is also what the Escape row expects back, since leaving the field that way
  // drops the typed 2.
  float field = 50;
  float dragged = 0;
  bool typing = false;

  void draw() {
    const ImGuiIO& io = ImGui::GetIO();
    // The window starts at the origin and fills the display, so the bursts' coordinates are the
    // widgets' own. The button spans 10 to 90 by 10 to 40, which puts its centre at (50, 25).
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ImGui::SetCursorScreenPos(ImVec2(10, 10));
    if (ImGui::Button("A", ImVec2(80, 30))) ++clicks;
    ImGui::SetCursorScreenPos(ImVec2(10, 60));
    ImGui::SetNextItemWidth(80);
    ImGui::DragFloat("##field", &field, 0.1f, 0, 100, "%.1f", ImGuiSliderFlags_AlwaysClamp);
    // Has to follow DragFloat directly, because GetItemID names the last item submitted. It is
    // true while the field is open as a text input.
    typing = ImGui::TempInputIsActive(ImGui::GetItemID());
    ImGui::SetCursorScreenPos(ImVec2(10, 110));
    ImGui::InvisibleButton("drag", ImVec2(80, 80));
    // As the editor's knobs: the press frame's motion is how the pointer came, not a drag.
    if (ImGui::IsItemActive() && !ImGui::IsItemActivated()) dragged += io.MouseDelta.y;
    ImGui::End();
  }
};

struct WidgetRow {
  const char* name;
  const char* burst;
  int clicks;
  // Typing 2 and 5 must give 25: the old 50 is replaced, not extended.
  float field;
  // The sum of vertical motion while the square is held: from 150 up to 110 is -40, however many
  // moves share a frame.
  float dragged;
};

// The button's centre is (50, 25), the field's (50, 69), the drag square's (50, 150).
constexpr std::array<WidgetRow, 7> kWidgetBursts = {{
    {"a click", ">50,25 L+ L-", 1, 50, 0},
    {"two clicks", ">50,25 L+ L- L+ L-", 2, 50, 0},
    {"a click, the pointer gone before its frames", ">50,25 L+ L- >300,300", 1, 50, 0},
    {"a drag up 40 px", ">50,150 L+ >50,140 >50,130 >50,120 >50,110 L-", 0, 50, -40},
    {"click the field, 2, 5, Enter", ">50,69 L+ L- +2 -2 +5 -5 +Enter -Enter", 0, 25, 0},
    {"click the field, 2, Backspace, 7, Enter",
     ">50,69 L+ L- +2 -2 +Back -Back +7 -7 +Enter -Enter", 0, 7, 0},
    {"click the field, 2, Escape", ">50,69 L+ L- +2 -2 +Esc -Esc", 0, 50, 0},
}};

// The whole burst is queued before any of it is drawn. The loop's extra-frame counter advances
// only once the queue is empty, and the limit of 50 frames ends a run that would not finish.
TEST(InputQueue, ABurstReachesImGuiWidgetsAsItWasMade) {
  for (const WidgetRow& row : kWidgetBursts) {
    SCOPED_TRACE(row.name);
    HeadlessFrame ui;
    Widgets widgets;
    InputQueue queue;
    ui.frame([&] { widgets.draw(); });  // a new window takes input from its second frame on
    push(queue, row.burst);
    // Two frames more after the last entry: a click counts in its release frame.
    for (int frames = 0, after = 0; frames < 50 && (queue.waiting() || after++ < 2); ++frames) {
      // The focus comes from the draw before, so a digit typed after a click reaches the field
      // only if the click's release was drawn first.
      queue.next_frame(ui.io(), 1, widgets.typing ? KeyFocus::Text : KeyFocus::Host);
      ui.frame([&] { widgets.draw(); });
    }
    EXPECT_EQ(widgets.clicks, row.clicks);
    EXPECT_FLOAT_EQ(widgets.field, row.field);
    EXPECT_FLOAT_EQ(widgets.dragged, row.dragged);
    // Enter or Escape must have closed the field as well as settled its value.
    EXPECT_FALSE(widgets.typing);
  }
}

TEST(InputQueue, AKeySentOnKeepsWhatTheWindowSystemSaid) {
  HeadlessFrame ui;
  InputQueue queue;
  // Three different values, so that a swapped or dropped field shows up below.
  const NativeKey native{65, 0x14, 123456};
  queue.key(' ', true, native);
  queue.next_frame(ui.io(), 1, KeyFocus::Host);
  // Fatal, because the lines below index the first element.
  ASSERT_EQ(queue.for_host().size(), 1u);
  EXPECT_TRUE(queue.for_host()[0].down);
  EXPECT_EQ(queue.for_host()[0].native.code, native.code);
  EXPECT_EQ(queue.for_host()[0].native.state, native.state);
  EXPECT_EQ(queue.for_host()[0].native.time, native.time);
  EXPECT_FALSE(ui.io().KeysDown[static_cast<int>(' ')]);
}

TEST(InputQueue, HoldsAtMostItsCapacityAndEveryFrameTakesSome) {
  HeadlessFrame ui;
  InputQueue queue;
  std::size_t pushed = 0;
  while (queue.has_room(1)) {
    // Fatal, because a refusal while has_room still says yes would keep this loop running forever.
    // Even entries press and odd ones release, so no two neighbours are alike.
    ASSERT_TRUE(queue.button(0, pushed % 2 == 0));
    ++pushed;
  }
  EXPECT_EQ(pushed, InputQueue::kCapacity);
  EXPECT_FALSE(queue.button(0, true)) << "refused when full";
  EXPECT_FALSE(queue.key('a', true, {})) << "refused when full";

  // One change of one button a frame: each frame shows the next, none is lost.
  std::size_t frames = 0;
  // One frame beyond the capacity is allowed, so a queue that fails to drain ends with a count
  // that the last check rejects.
  while (queue.waiting() && frames <= InputQueue::kCapacity) {
    queue.next_frame(ui.io(), 1, KeyFocus::Host);
    EXPECT_EQ(ui.io().MouseDown[0], frames % 2 == 0) << "frame " << frames;
    ui.frame([] {});
    ++frames;
  }
  EXPECT_EQ(frames, InputQueue::kCapacity);
}

TEST(InputQueue, BadButtonsAndKeysAreRefusedOrKeptOutOfImGui) {
  HeadlessFrame ui;
  InputQueue queue;
  EXPECT_FALSE(queue.button(-1, true));
  // Valid buttons run from 0 to kButtons - 1, so this is the first one past the end.
  EXPECT_FALSE(queue.button(InputQueue::kButtons, true));
  EXPECT_FALSE(queue.waiting());
  // A slot ImGui lacks and a code too large to remember: never in io, still the host's.
  for (const KeyFocus focus : {KeyFocus::Text, KeyFocus::Host}) {
    // One slot lies above ImGui's 512 and one below 0, to try both ends of the range.
    queue.key(100000, true, {70000, 0, 0});
    queue.key(-5, false, {70000, 0, 0});
    queue.next_frame(ui.io(), 1, focus);
    EXPECT_FALSE(queue.waiting());
    // A text field claims every key, so with Text focus neither is sent on, even though neither
    // has a slot to show in.
    EXPECT_EQ(queue.for_host().size(), focus == KeyFocus::Host ? 2u : 0u);
    for (const bool down : ui.io().KeysDown) EXPECT_FALSE(down);
  }
}

}  // namespace
}  // namespace fw
