// Pointer, button, wheel, key and text input in the order it happened, handed to ImGui 1.86 one
// frame at a time. 1.86 reads io once per frame, so two changes of one button between two frames
// would merge into none, and a click's motion or a field's first digits would land in the wrong
// frame. Each frame takes entries from the front until one would be shown out of order, the rule
// ImGui 1.87 calls trickling (its UpdateInputEvents):
//   - a move waits if a button changed, the wheel turned, a key changed or text was typed in this
//     frame; moves with nothing between them share a frame (their deltas add up);
//   - a button change waits if the pointer moved, the wheel turned or the same button changed:
//     a press and a release each see the pointer where they happened, and no drag's last motion
//     is shown in its release frame, where the dragged item is no longer active;
//   - a wheel step waits if the pointer moved or a button changed;
//   - a key change waits if the same key changed or a button changed, and, while a text field
//     takes every key, if text was typed (ImGui takes a frame's text before its keys);
//   - text waits if a button changed, the wheel turned or the pointer moved, and, while a text
//     field takes every key, if a key changed. So the digits typed right after a click reach the
//     field the click's release opened: that frame hands the field nothing.
// Keys go to the page or on to the host by the KeyFocus of the last drawn frame, decided when a
// key reaches the front; a key after a click or a key of this frame waits, as they may change
// what the page takes. A held key stays with whoever got its press, and text follows its key.
// Modifiers reach the page in every focus, so Shift works for drags and arrows.
// Memory: a ring of kCapacity entries. The platform asks has_room before it takes its next event
// from the window system, so when frames fall behind the rest waits there: nothing is dropped.
// Pointer positions are physical pixels; next_frame divides them by the page scale.
// [gui] the editor's GUI thread.
#pragma once

#include <imgui.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/editor/editor_delegate.h"

namespace fw {

// What the window system said about a key, passed back unchanged when the key goes to the host.
struct NativeKey {
  std::uint32_t code = 0;  // the key's code; below kKeyCodes it is remembered while held
  std::uint32_t state = 0;
  std::uint32_t time = 0;
};

struct HostKey {
  bool down = false;
  NativeKey native;
};

enum Modifier : std::uint8_t {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
  kModSuper = 8,
};

class InputQueue {
 public:
  static constexpr std::size_t kCapacity = 1024;
  static constexpr std::uint32_t kKeyCodes = 256;
  static constexpr int kButtons = 5;

  // Whether `entries` more fit. A push that does not fit is refused.
  bool has_room(std::size_t entries) const { return kCapacity - size_ >= entries; }
  // Entries the last frame could not show: the next frame should follow at once.
  bool waiting() const { return size_ > 0; }

  bool move(ImVec2 physical);
  bool leave();
  bool button(int index, bool down);  // ImGui's button index
  bool wheel(float x, float y);       // steps; positive is left and up
  bool modifiers(std::uint8_t mask);  // Modifier bits held now
  // `slot` indexes io.KeysDown; -1 for a key ImGui has no slot for (it may still go to the host).
  bool key(int slot, bool down, const NativeKey& native);
  // A character typed by the key press with `code`, just pushed.
  bool text(ImWchar c, std::uint32_t code);
  // A key the host handed over by a call of its own rather than to the window, already judged
  // the page's: it reaches the page whatever the focus is when its frame comes, after
  // `modifier_mask` and before the character it types (0 for none).
  bool offered_key(int slot, bool down, std::uint8_t modifier_mask, ImWchar typed);
  // The keyboard went elsewhere: the page's held keys and modifiers are released.
  bool keys_lost();

  // Writes this frame's share into io: MousePos (physical / scale), MouseDown, MouseWheel,
  // KeysDown, the modifiers and the typed characters.
  void next_frame(ImGuiIO& io, float scale, KeyFocus keys);
  // What the last next_frame passed on to the host, in order.
  const std::vector<HostKey>& for_host() const { return for_host_; }
  // Whether the last next_frame showed a button press.
  bool pressed() const { return pressed_; }

 private:
  enum class Kind : std::uint8_t { Move, Button, Wheel, Modifiers, Key, Text, KeysLost };
  struct Entry {
    Kind kind = Kind::Move;
    bool down = false;
    std::uint8_t modifiers = 0;
    ImWchar c = 0;
    int index = 0;         // button or key slot
    bool offered = false;  // a key judged the page's before it was queued
    ImVec2 at;             // position or wheel steps
    NativeKey native;
  };
  // What the frame being filled has shown so far.
  struct Shown {
    bool moved = false;
    bool wheeled = false;
    bool typed = false;
    bool key_changed = false;  // a key or a modifier
    bool page_keys = false;    // a key
    bool modifiers_changed = false;
    unsigned buttons = 0;  // bit per button that changed
    std::array<bool, 512> keys{};
  };
  enum class Route : std::uint8_t { Nobody, Page, Host, Released };
  struct Held {
    Route route = Route::Nobody;
    int slot = -1;
  };

  bool push(const Entry& entry);
  Entry& back() { return ring_[(head_ + size_ - 1) % kCapacity]; }
  // False when the entry must wait for the next frame.
  bool take(const Entry& e, Shown& shown, KeyFocus keys, ImGuiIO& io);
  bool take_key(const Entry& e, Shown& shown, KeyFocus keys);
  Held* held(std::uint32_t code);

  std::array<Entry, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;

  ImVec2 pointer_{-FLT_MAX, -FLT_MAX};  // physical pixels
  ImVec2 wheel_;
  std::array<bool, kButtons> buttons_{};
  std::array<bool, 512> keys_{};
  std::uint8_t modifiers_ = 0;
  std::array<Held, kKeyCodes> held_{};
  std::vector<HostKey> for_host_;
  bool pressed_ = false;
};

}  // namespace fw
