/*
 * Input calls append entries to a ring; next_frame drains it from the front through take, which
 * updates the lasting pointer, button, key and modifier state, and then copies that state into io.
 * Typed characters go to io straight from take. When take returns false the entry stays at the
 * front and the drain stops, so nothing behind it overtakes it. Keys pass through take_key, which
 * records in held_ who got each press, so that repeats, releases and text follow it. for_host_ and
 * pressed_ are reset by each next_frame, so read them before the next one.
 */
#include "framework/editor/input_queue.h"

#include <cmath>

#include "framework/editor/key_map.h"

namespace fw {
namespace {

// next_frame copies keys_ into KeysDown slot by slot, so both must have 512 entries.
static_assert(sizeof(ImGuiIO::KeysDown) / sizeof(bool) == 512, "ImGui 1.86 has 512 key slots");
static_assert(sizeof(ImGuiIO::MouseDown) / sizeof(bool) == InputQueue::kButtons);

const ImVec2 kNowhere(-FLT_MAX, -FLT_MAX);

bool same(ImVec2 a, ImVec2 b) {
  return a.x == b.x && a.y == b.y;
}

bool page_takes(int slot, KeyFocus keys) {
  switch (keys) {
    case KeyFocus::Text:
      return true;
    case KeyFocus::Arrows:
      return arrows_take_slot(slot);
    case KeyFocus::Host:
      return false;
  }
  return false;
}

}  // namespace

bool InputQueue::push(const Entry& entry) {
  if (size_ == kCapacity) return false;
  // The write position wraps: with head_ 1020 and size_ 10 the entry lands in slot 6.
  ring_[(head_ + size_) % kCapacity] = entry;
  ++size_;
  return true;
}

bool InputQueue::move(ImVec2 physical) {
  // Only the newest entry may be overwritten. Move, move, press, move leaves three entries, so the
  // press keeps its own position.
  if (size_ > 0 && back().kind == Kind::Move) {
    back().at = physical;
    return true;
  }
  Entry e;
  e.at = physical;
  return push(e);
}

bool InputQueue::leave() {
  return move(kNowhere);
}

bool InputQueue::button(int index, bool down) {
  if (index < 0 || index >= kButtons) return false;
  Entry e;
  e.kind = Kind::Button;
  e.down = down;
  e.index = index;
  return push(e);
}

bool InputQueue::wheel(float x, float y) {
  if (size_ > 0 && back().kind == Kind::Wheel) {
    back().at = ImVec2(back().at.x + x, back().at.y + y);
    return true;
  }
  Entry e;
  e.kind = Kind::Wheel;
  e.at = ImVec2(x, y);
  return push(e);
}

bool InputQueue::modifiers(std::uint8_t mask) {
  if (size_ > 0 && back().kind == Kind::Modifiers) {
    back().modifiers = mask;
    return true;
  }
  Entry e;
  e.kind = Kind::Modifiers;
  e.modifiers = mask;
  return push(e);
}

bool InputQueue::key(int slot, bool down, const NativeKey& native) {
  // A key without a valid slot is still queued, as -1, because it may belong to the host; take_key
  // then leaves keys_ alone.
  const int index = slot >= 0 && slot < static_cast<int>(keys_.size()) ? slot : -1;
  Entry e;
  e.kind = Kind::Key;
  e.down = down;
  e.index = index;
  e.native = native;
  return push(e);
}

bool InputQueue::offered_key(int slot, bool down, std::uint8_t modifier_mask, ImWchar typed) {
  // Room for modifiers, key and text is checked first, so the key is queued whole or not at all,
  // and back() below is surely the key just pushed.
  if (!has_room(3)) return false;
  modifiers(modifier_mask);
  key(slot, down, NativeKey{kKeyCodes, 0, 0});
  back().offered = true;
  if (down && typed != 0) text(typed, kKeyCodes);
  return true;
}

bool InputQueue::text(ImWchar c, std::uint32_t code) {
  Entry e;
  e.kind = Kind::Text;
  e.c = c;
  e.native.code = code;
  return push(e);
}

bool InputQueue::keys_lost() {
  Entry e;
  e.kind = Kind::KeysLost;
  return push(e);
}

InputQueue::Held* InputQueue::held(std::uint32_t code) {
  return code < kKeyCodes ? &held_[code] : nullptr;
}

void InputQueue::next_frame(ImGuiIO& io, float scale, KeyFocus keys) {
  for_host_.clear();
  pressed_ = false;
  wheel_ = ImVec2(0, 0);
  Shown shown;
  // A fresh Shown makes nothing wait, so each call takes at least one entry from a queue that has
  // any.
  while (size_ > 0 && take(ring_[head_], shown, keys, io)) {
    head_ = (head_ + 1) % kCapacity;
    --size_;
  }

  const float s = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
  // The marker is passed on undivided; scaled, it would no longer equal kNowhere.
  io.MousePos = same(pointer_, kNowhere) ? kNowhere : ImVec2(pointer_.x / s, pointer_.y / s);
  for (int i = 0; i < kButtons; ++i) io.MouseDown[i] = buttons_[static_cast<std::size_t>(i)];
  io.MouseWheel = wheel_.y;
  io.MouseWheelH = wheel_.x;
  for (std::size_t i = 0; i < keys_.size(); ++i) io.KeysDown[i] = keys_[i];
  io.KeyShift = (modifiers_ & kModShift) != 0;
  io.KeyCtrl = (modifiers_ & kModCtrl) != 0;
  io.KeyAlt = (modifiers_ & kModAlt) != 0;
  io.KeySuper = (modifiers_ & kModSuper) != 0;
}

bool InputQueue::take(const Entry& e, Shown& shown, KeyFocus keys, ImGuiIO& io) {
  const bool text_field = keys == KeyFocus::Text;
  switch (e.kind) {
    case Kind::Move:
      // A move to where the pointer already is does not count as motion, so a press queued behind
      // it can share the frame.
      if (same(e.at, pointer_)) return true;
      if (shown.buttons != 0 || shown.wheeled || shown.key_changed || shown.typed) return false;
      pointer_ = e.at;
      shown.moved = true;
      return true;
    case Kind::Button: {
      bool& down = buttons_[static_cast<std::size_t>(e.index)];
      if (down == e.down) return true;
      const unsigned bit = 1u << e.index;
      if ((shown.buttons & bit) != 0 || shown.wheeled || shown.moved) return false;
      down = e.down;
      shown.buttons |= bit;
      pressed_ |= e.down;
      return true;
    }
    case Kind::Wheel:
      if (shown.moved || shown.buttons != 0) return false;
      wheel_ = ImVec2(wheel_.x + e.at.x, wheel_.y + e.at.y);
      shown.wheeled = true;
      return true;
    case Kind::Modifiers:
      if (modifiers_ == e.modifiers) return true;
      if (shown.modifiers_changed || shown.buttons != 0 || (text_field && shown.typed)) {
        return false;
      }
      modifiers_ = e.modifiers;
      shown.modifiers_changed = true;
      // page_keys stays false here, so a key behind a modifier change, such as C after Ctrl, can
      // still be routed in this frame.
      shown.key_changed = true;
      return true;
    case Kind::Key:
      return take_key(e, shown, keys);
    case Kind::Text: {
      const Held* h = held(e.native.code);
      const bool to_page =
          h != nullptr && h->route != Route::Nobody ? h->route == Route::Page : text_field;
      if (!to_page) return true;  // its key went to the host, which types it there
      // In a text field, typing one digit thus spreads over three frames: press, character,
      // release.
      if (shown.buttons != 0 || shown.moved || shown.wheeled || (text_field && shown.key_changed)) {
        return false;
      }
      io.AddInputCharacter(e.c);
      shown.typed = true;
      return true;
    }
    case Kind::KeysLost:
      if (shown.key_changed || shown.buttons != 0 || (text_field && shown.typed)) return false;
      keys_.fill(false);
      modifiers_ = 0;
      for (Held& h : held_) {
        // Released swallows the key's late release, which would otherwise be routed as a new key.
        // Keys the host holds keep their route, so their releases still reach it.
        if (h.route == Route::Page) h = {Route::Released, -1};
      }
      shown.key_changed = true;
      shown.modifiers_changed = true;
      return true;
  }
  return true;
}

bool InputQueue::take_key(const Entry& e, Shown& shown, KeyFocus keys) {
  Held* h = held(e.native.code);
  Route route = h != nullptr ? h->route : Route::Nobody;
  if (route == Route::Released && !e.down) {
    h->route = Route::Nobody;  // the page let go of it when the keyboard went elsewhere
    return true;
  }
  if (route == Route::Nobody || route == Route::Released) {
    // A click or a key shown in this frame may change what the page takes (a click into a field,
    // Enter): the next frame knows.
    if (shown.buttons != 0 || shown.page_keys) return false;
    route = e.offered || page_takes(e.index, keys) ? Route::Page : Route::Host;
  }
  if (route == Route::Host) {
    for_host_.push_back({e.down, e.native});
    if (h != nullptr) *h = e.down ? Held{Route::Host, -1} : Held{};
    return true;
  }

  // A held key's slot is the one its press took, even if Shift or NumLock changed since.
  const int slot = h != nullptr && h->route == Route::Page ? h->slot : e.index;
  // An auto-repeated press changes nothing and passes without waiting.
  if (slot >= 0 && keys_[static_cast<std::size_t>(slot)] != e.down) {
    bool& changed = shown.keys[static_cast<std::size_t>(slot)];
    // Waiting returns before held_ is written, so a key with no owner yet is routed again by the
    // next frame's focus.
    if (changed || shown.buttons != 0 || (keys == KeyFocus::Text && shown.typed)) return false;
    keys_[static_cast<std::size_t>(slot)] = e.down;
    changed = true;
    shown.key_changed = true;
    shown.page_keys = true;
  }
  if (h != nullptr) *h = e.down ? Held{Route::Page, slot} : Held{};
  return true;
}

}  // namespace fw
