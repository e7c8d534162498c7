// The editor of a Vst3Plugin inside a VST3 host's window: the same EditorSession the CLAP gui
// extension drives, opened as a child of the window `attached` names (an X11 window id on Linux,
// an HWND on Windows) and closed, with its window, thread and timers, by `removed`.
//
// Sizes: the host sees physical pixels; the delegate keeps page units, so a saved size opens at
// the same apparent size in either format and at any scale. The window takes exactly the size the
// host gives, which getSize then reports back, so host and view never disagree by a rounding.
//
// Host calls from the editor (gestures, the grip's resize requests) go out from a UiTimer on the
// host's UI thread. resizeView may bring onSize back inside it, after it returns, or never: the
// size is applied in each case, once.
// [UI thread, every call]
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "framework/editor/editor_delegate.h"
#include "framework/editor/editor_session.h"
#include "framework/plugin/host_gestures.h"
#include "framework/sync/gesture_queue.h"
#include "framework/vst3/interfaces/edit_controller.h"
#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3/ui_timer.h"

namespace fw::vst3_front {

// What a view needs of the plug-in that made it, which it keeps alive.
class ViewOwner {
 public:
  virtual const ParamSet& view_params() const = 0;
  // Null while the host has set none.
  virtual vst3::IComponentHandler* view_handler() const = 0;
  virtual void view_retain() = 0;
  virtual void view_release() = 0;
  // One view at a time draws the page, whose state the views share: false while another holds it.
  virtual bool view_claim() = 0;
  virtual void view_unclaim() = 0;

 protected:
  ~ViewOwner() = default;
};

class Vst3View final : public vst3::IPlugView, public vst3::IPlugViewContentScaleSupport {
 public:
  Vst3View(ViewOwner& owner, EditorDelegate& delegate);
  Vst3View(const Vst3View&) = delete;
  Vst3View& operator=(const Vst3View&) = delete;

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID wanted, void** object) override;
  vst3::uint32 VST3_CALL addRef() override;
  vst3::uint32 VST3_CALL release() override;

  vst3::tresult VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult VST3_CALL attached(void* parent, vst3::FIDString type) override;
  vst3::tresult VST3_CALL removed() override;
  vst3::tresult VST3_CALL onWheel(float distance) override;
  vst3::tresult VST3_CALL onKeyDown(vst3::char16 key, vst3::int16 code,
                                    vst3::int16 modifiers) override;
  vst3::tresult VST3_CALL onKeyUp(vst3::char16 key, vst3::int16 code,
                                  vst3::int16 modifiers) override;
  vst3::tresult VST3_CALL getSize(vst3::ViewRect* size) override;
  vst3::tresult VST3_CALL onSize(vst3::ViewRect* size) override;
  vst3::tresult VST3_CALL onFocus(vst3::TBool state) override;
  vst3::tresult VST3_CALL setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult VST3_CALL canResize() override;
  vst3::tresult VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override;

  vst3::tresult VST3_CALL setContentScaleFactor(float factor) override;

 private:
  ~Vst3View();  // through release only

  // The page size within the delegate's minimum and what the scale allows.
  EditorSize clamp(EditorSize page) const;
  // Each physical side within the minimum at the scale and the largest side; any size between is
  // taken exactly as the host gives it.
  EditorSize bound(EditorSize physical) const;
  // The window's physical size: the host's last, else the page's at the scale.
  EditorSize physical() const;
  void apply(EditorSize physical);
  // Asks the host for `size` through its frame and applies it if the host agrees.
  void request_size(EditorSize size);
  void tick();
  void deliver_gestures();
  void close();

  std::atomic<std::uint32_t> references_{1};
  ViewOwner& owner_;
  EditorDelegate& delegate_;
  GestureQueue queue_;
  HostGestures gestures_;
  std::unique_ptr<EditorSession> session_;
  vst3::IPlugFrame* frame_ = nullptr;  // held with a reference
  std::unique_ptr<UiTimer> timer_;
  double scale_ = 1;
  bool host_scale_ = false;              // the host set the scale: the screen's is not asked
  std::optional<EditorSize> host_size_;  // physical, as the host last gave it
  bool resizing_ = false;                // inside the frame's resizeView
  bool resized_ = false;                 // onSize came inside it
  bool claimed_ = false;                 // this view holds its owner's page
};

}  // namespace fw::vst3_front
