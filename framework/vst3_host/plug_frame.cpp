/*
 * Plays a host that answers each resize request in the one way chosen at construction. resizeView
 * records the request, refuses it or reports it to agreed_, then makes the onSize call, queues it
 * for run or leaves it out. Both paths to onSize go through give, whose giving_ flag lets
 * resizeView recognise a nested request. mutex_ covers only the records and is let go before any
 * call into the view.
 */
#include "framework/vst3_host/plug_frame.h"

#include <utility>

namespace vst3_hosting {

PlugFrame::PlugFrame(ResizeAnswer answer, vst3::linux_ui::IRunLoop* run_loop)
    : answer_(answer), run_loop_(run_loop), thread_(std::this_thread::get_id()) {}

PlugFrame::~PlugFrame() {
  for (const Owed& owed : owed_) owed.view->release();
}

std::vector<vst3::ViewRect> PlugFrame::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<vst3::ViewRect> PlugFrame::sizes_before() const {
  const std::lock_guard lock(mutex_);
  return sizes_before_;
}

std::vector<std::string> PlugFrame::errors() const {
  const std::lock_guard lock(mutex_);
  return errors_;
}

void PlugFrame::error(std::string what) {
  const std::lock_guard lock(mutex_);
  errors_.push_back(std::move(what));
}

vst3::tresult PlugFrame::queryInterface(const vst3::TUID interfaceId, void** obj) {
  auto* frame = static_cast<vst3::IPlugFrame*>(this);
  if (run_loop_ == nullptr) {
    return answer_query(interfaceId, obj,
                        {{vst3::FUnknown::iid, frame}, {vst3::IPlugFrame::iid, frame}});
  }
  // The run loop is a separate object, so a reference taken through this query counts on it and
  // not on the frame.
  return answer_query(interfaceId, obj,
                      {{vst3::FUnknown::iid, frame},
                       {vst3::IPlugFrame::iid, frame},
                       {vst3::linux_ui::IRunLoop::iid, run_loop_}});
}

vst3::tresult PlugFrame::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
  if (std::this_thread::get_id() != thread_) error("resizeView off the host's UI thread");
  if (view == nullptr || newSize == nullptr) {
    error("resizeView without a view or a size");
    return vst3::kInvalidArgument;
  }
  // Copied so that the record, agreed_ and onSize all get the same size, whatever the calls
  // between do to *newSize.
  const vst3::ViewRect size = *newSize;
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back(size);
  }
  // Agreeing here could nest onSize calls without end. The test follows the recording, so
  // requests() shows the nested request too.
  if (giving_) {
    error("resizeView from inside onSize");
    return vst3::kResultFalse;
  }
  if (answer_ == ResizeAnswer::Refuse) return vst3::kResultFalse;
  // Runs before any onSize, so the host's window can have its new size when the view is told.
  if (agreed_) agreed_(size);
  switch (answer_) {
    case ResizeAnswer::OnSizeInside: {
      vst3::ViewRect before{};
      // A failed getSize is noted but still adds an entry, which keeps sizes_before_ in step with
      // the agreed requests.
      if (view->getSize(&before) != vst3::kResultOk) error("getSize failed inside resizeView");
      {
        const std::lock_guard lock(mutex_);
        sizes_before_.push_back(before);
      }
      give(*view, size);
      break;
    }
    case ResizeAnswer::OnSizeLater:
      // Keeps the view alive until run has made the call, or until the destructor drops it.
      view->addRef();
      owed_.push_back({view, size});
      break;
    case ResizeAnswer::NoOnSize:
    case ResizeAnswer::Refuse:
      break;
  }
  return vst3::kResultTrue;
}

// size is a copy, so a view that writes through the pointer changes nothing of the caller's.
void PlugFrame::give(vst3::IPlugView& view, vst3::ViewRect size) {
  giving_ = true;
  if (view.onSize(&size) != vst3::kResultOk) error("onSize refused the size it asked for");
  giving_ = false;
}

void PlugFrame::run() {
  if (std::this_thread::get_id() != thread_) error("run off the host's UI thread");
  // The list is emptied before the first call, so a run made from inside onSize finds nothing and
  // no entry is paid or released twice.
  for (const Owed& owed : std::exchange(owed_, {})) {
    give(*owed.view, owed.size);
    owed.view->release();
  }
}

}  // namespace vst3_hosting
