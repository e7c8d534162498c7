// The editor: a view the plug-in embeds in a window of the host's, the frame through which it
// asks the host for a new size, and the host's run loop on Linux, which has no global event loop
// of its own.
//
// Order: setFrame(frame), attached(parent, type) ... setFrame(nullptr), removed(). getSize and
// canResize come before attached. Sizes are physical pixels on Windows and X11. Inside
// resizeView the host may call getSize and onSize re-entrantly. [UI thread, all of it]
#pragma once

#include <cstddef>
#include <type_traits>

#include "framework/vst3/interfaces/base.h"
#include "framework/vst3/interfaces/key_codes.h"

namespace vst3 {

// attached()'s `type`, and what isPlatformTypeSupported is asked: the parent is an HWND, or an X11
// Window id (an XID cast to void*, not a pointer).
inline constexpr FIDString kPlatformTypeHWND = "HWND";
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;

  constexpr int32 getWidth() const { return right - left; }
  constexpr int32 getHeight() const { return bottom - top; }
};

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  virtual tresult VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult VST3_CALL attached(void* parent, FIDString type) = 0;
  virtual tresult VST3_CALL removed() = 0;
  virtual tresult VST3_CALL onWheel(float distance) = 0;
  // kResultTrue only when the key was used; anything else lets the host act on it.
  virtual tresult VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3_CALL getSize(ViewRect* size) = 0;
  virtual tresult VST3_CALL onSize(ViewRect* newSize) = 0;
  virtual tresult VST3_CALL onFocus(TBool state) = 0;
  virtual tresult VST3_CALL setFrame(IPlugFrame* frame) = 0;
  virtual tresult VST3_CALL canResize() = 0;
  // Adjusts `rect` in place to the nearest size the view takes.
  virtual tresult VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;

  static constexpr Uid iid = make_uid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

 protected:
  ~IPlugView() = default;
};

// The host's side of a view. On Linux it also answers linux_ui::IRunLoop.
class IPlugFrame : public FUnknown {
 public:
  virtual tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;

  static constexpr Uid iid = make_uid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

 protected:
  ~IPlugFrame() = default;
};

// Optional, found on the view by queryInterface: the host's UI scale (1 = 100 %). May come before
// attached, even before setFrame.
class IPlugViewContentScaleSupport : public FUnknown {
 public:
  using ScaleFactor = float;

  virtual tresult VST3_CALL setContentScaleFactor(ScaleFactor factor) = 0;

  static constexpr Uid iid = make_uid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

 protected:
  ~IPlugViewContentScaleSupport() = default;
};

// The host's run loop on Linux, found on the IPlugFrame (and perhaps on the factory's host
// context). Callbacks arrive on the host's UI thread. Unregistering takes the handler, so each
// timer and each file descriptor needs a handler object of its own.
namespace linux_ui {

using FileDescriptor = int;
using TimerInterval = uint64;  // milliseconds

class IEventHandler : public FUnknown {
 public:
  // The descriptor is readable.
  virtual void VST3_CALL onFDIsSet(FileDescriptor fd) = 0;

  static constexpr Uid iid = make_uid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

 protected:
  ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
 public:
  virtual void VST3_CALL onTimer() = 0;

  static constexpr Uid iid = make_uid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

 protected:
  ~ITimerHandler() = default;
};

class IRunLoop : public FUnknown {
 public:
  virtual tresult VST3_CALL registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult VST3_CALL registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;

  static constexpr Uid iid = make_uid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

 protected:
  ~IRunLoop() = default;
};

}  // namespace linux_ui

static_assert(std::is_standard_layout_v<ViewRect> && sizeof(ViewRect) == 16);
static_assert(offsetof(ViewRect, right) == 8 && offsetof(ViewRect, bottom) == 12);

}  // namespace vst3
