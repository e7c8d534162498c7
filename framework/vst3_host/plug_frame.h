// The host's side of an attached view: the IPlugFrame through which the view asks for a new size,
// and on Linux the way to the host's run loop. Hosts that agree to a size go on in one of three
// ways, and a view must take each without a loop, a lost size or a second request:
//   - OnSizeInside: getSize (the old size), then onSize with the new one, before resizeView
//     returns, as the SDK's editor host does;
//   - OnSizeLater: resizeView returns at once, and onSize comes from the host's next loop (run);
//   - NoOnSize: resizeView returns and onSize never comes;
// and some refuse (Refuse: kResultFalse). As in the SDK's editor host, resizeView made from inside
// an onSize the frame is making is refused and recorded as an error, as is every call off the
// frame's thread and a request without a view or a size. [the thread that made it: the host's UI
// thread]
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst3/interfaces/plug_view.h"
#include "framework/vst3_host/host_object.h"

namespace vst3_hosting {

enum class ResizeAnswer { OnSizeInside, OnSizeLater, NoOnSize, Refuse };

class PlugFrame final : public vst3::IPlugFrame {
 public:
  // `run_loop`: what queryInterface answers for linux_ui::IRunLoop; null for a host that lends
  // none (every Windows host).
  explicit PlugFrame(ResizeAnswer answer, vst3::linux_ui::IRunLoop* run_loop = nullptr);
  PlugFrame(const PlugFrame&) = delete;
  PlugFrame& operator=(const PlugFrame&) = delete;
  ~PlugFrame();  // gives back the views whose onSize is still owed

  // The host's loop: makes the onSize calls an OnSizeLater frame owes, in the order asked.
  void run();
  // Called with each size the host agrees to, as a host resizes its own window around the view.
  void on_agreed(std::function<void(const vst3::ViewRect&)> agreed) { agreed_ = std::move(agreed); }

  // Every resizeView's size, refused ones too, in order.
  std::vector<vst3::ViewRect> requests() const;
  // What getSize answered inside each OnSizeInside resizeView, before onSize.
  std::vector<vst3::ViewRect> sizes_before() const;
  std::vector<std::string> errors() const;
  vst3::uint32 references() const { return references_.count(); }

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID interfaceId, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return references_.add(); }
  vst3::uint32 VST3_CALL release() override { return references_.drop(); }

  vst3::tresult VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

 private:
  struct Owed {
    vst3::IPlugView* view;  // held with a reference until its onSize is made
    vst3::ViewRect size;
  };

  void error(std::string what);
  // onSize, with resizeView from inside it refused.
  void give(vst3::IPlugView& view, vst3::ViewRect size);

  const ResizeAnswer answer_;
  vst3::linux_ui::IRunLoop* const run_loop_;
  const std::thread::id thread_;
  std::function<void(const vst3::ViewRect&)> agreed_;
  bool giving_ = false;  // inside an onSize the frame makes
  std::vector<Owed> owed_;
  mutable std::mutex mutex_;  // guards the records, which a test may read from any thread
  std::vector<vst3::ViewRect> requests_;
  std::vector<vst3::ViewRect> sizes_before_;
  std::vector<std::string> errors_;
  ReferenceCount references_;
};

}  // namespace vst3_hosting
