/*
 * Runs a plug-in's editor inside a window the host provides. attached claims the owner's page,
 * opens an EditorSession and starts a timer; close undoes this for removed, for a failed attached
 * and for the destructor. Sizes cross between the host's physical pixels and the delegate's page
 * units through scale_, while host_size_ keeps the exact physical size last settled. Edits made in
 * the page pass through gestures_ and queue_ until tick or close hands them to the host's
 * component handler.
 */
#include "framework/vst3/vst3_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "framework/editor/editor_scale.h"
#include "framework/editor/screen_scale.h"
#include "framework/vst3/normalized.h"
#include "framework/vst3/vst3_keys.h"

namespace fw::vst3_front {
namespace {

#ifdef _WIN32
constexpr vst3::FIDString kOurPlatform = vst3::kPlatformTypeHWND;
#else
constexpr vst3::FIDString kOurPlatform = vst3::kPlatformTypeX11EmbedWindowID;
#endif

bool is_ours(vst3::FIDString type) {
  return type != nullptr && std::strcmp(type, kOurPlatform) == 0;
}

// An inverted rect counts as empty: left 100 and right 40 give a width of -60, which would wrap to
// a huge unsigned number without the max.
EditorSize size_of(const vst3::ViewRect& rect) {
  return {static_cast<std::uint32_t>(std::max(rect.getWidth(), 0)),
          static_cast<std::uint32_t>(std::max(rect.getHeight(), 0))};
}

void set_size(vst3::ViewRect& rect, EditorSize size) {
  rect.right = rect.left + static_cast<vst3::int32>(size.width);
  rect.bottom = rect.top + static_cast<vst3::int32>(size.height);
}

}  // namespace

Vst3View::Vst3View(ViewOwner& owner, EditorDelegate& delegate)
    : owner_(owner), delegate_(delegate), gestures_(owner.view_params(), queue_) {
  owner_.view_retain();
}

Vst3View::~Vst3View() {
  // Comes before the releases: close still delivers gestures through the owner's handler and gives
  // back the owner's page.
  close();
  if (frame_ != nullptr) frame_->release();
  owner_.view_release();
}

vst3::tresult Vst3View::queryInterface(const vst3::TUID wanted, void** object) {
  if (object == nullptr) return vst3::kInvalidArgument;
  const auto is = [wanted](const vst3::Uid& other) { return vst3::uid_equal(wanted, other); };
  void* found = nullptr;
  // Both base interfaces are FUnknowns, so the FUnknown query is tied to the IPlugView side and
  // gives the same pointer each time, as COM identity requires.
  if (is(vst3::FUnknown::iid) || is(vst3::IPlugView::iid)) {
    found = static_cast<vst3::IPlugView*>(this);
  } else if (is(vst3::IPlugViewContentScaleSupport::iid)) {
    found = static_cast<vst3::IPlugViewContentScaleSupport*>(this);
  }
  *object = found;
  if (found == nullptr) return vst3::kNoInterface;
  addRef();
  return vst3::kResultOk;
}

vst3::uint32 Vst3View::addRef() {
  return references_.fetch_add(1) + 1;
}

vst3::uint32 Vst3View::release() {
  // fetch_sub returns the count before the drop, so an old count of 1 leaves 0. The result sits in
  // a local because no member may be read after the delete.
  const std::uint32_t left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

EditorSize Vst3View::clamp(EditorSize page) const {
  return clamp_page(page, delegate_.min_size(), scale_);
}

EditorSize Vst3View::physical() const {
  return host_size_ ? *host_size_ : to_physical(clamp(delegate_.size()), scale_);
}

vst3::tresult Vst3View::isPlatformTypeSupported(vst3::FIDString type) {
  return is_ours(type) ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult Vst3View::attached(void* parent, vst3::FIDString type) {
  if (parent == nullptr || !is_ours(type) || session_ != nullptr) return vst3::kResultFalse;
  if (!owner_.view_claim()) return vst3::kResultFalse;  // another view of this instance is open
  // Set at once, so that close gives the page back on each failure path below.
  claimed_ = true;
  // With no scale from the host, the screen's applies, and a size settled at an earlier scale is
  // dropped so the window is worked out from the page again.
  if (!host_scale_) {
    scale_ = screen_scale();
    host_size_.reset();
  }
  delegate_.set_size(clamp(delegate_.size()));
  EditorCallbacks callbacks;
  // [gui thread] Moves gestures that waited for room into the queue the timer drains.
  callbacks.after_frame = [this] { (void)gestures_.take_queued(); };
  try {
    session_ = std::make_unique<EditorSession>(delegate_, gestures_, std::move(callbacks));
  } catch (...) {  // out of memory: no editor
    close();
    return vst3::kResultFalse;
  }
  if (!session_->open(reinterpret_cast<std::uintptr_t>(parent), static_cast<float>(scale_))) {
    close();
    return vst3::kResultFalse;
  }
  // Passes on the exact size settled before attaching, which survives to here only when the host
  // also set the scale.
  if (host_size_) session_->resize(*host_size_);
  try {
    timer_ = UiTimer::start(frame_, [this] { tick(); });
  } catch (...) {  // no timer: the editor works, the host hears of its edits only at removed
  }
  return vst3::kResultOk;
}

vst3::tresult Vst3View::removed() {
  if (session_ == nullptr) return vst3::kResultFalse;
  close();
  return vst3::kResultOk;
}

void Vst3View::close() {
  // The timer goes first so that no tick meets a session being torn down.
  timer_.reset();
  session_.reset();  // the page ends any open gesture first
  // Gestures that waited for room get no further tick, so they move into queue_ for this last
  // delivery.
  gestures_.take_queued();
  deliver_gestures();
  // Unclaims once per claim. A view whose attached was refused must not free the page that another
  // view holds.
  if (std::exchange(claimed_, false)) owner_.view_unclaim();
}

// The window takes the wheel itself.
vst3::tresult Vst3View::onWheel(float) {
  return vst3::kResultFalse;
}

// Hosts that filter the window's keys hand them over here: the page answers as it does for keys
// that reach its window, so the host's shortcuts stay the host's.
vst3::tresult Vst3View::onKeyDown(vst3::char16 key, vst3::int16 code, vst3::int16 modifiers) {
  const bool taken =
      session_ != nullptr && session_->offer_key(offered_key(key, code, modifiers, true));
  return taken ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult Vst3View::onKeyUp(vst3::char16 key, vst3::int16 code, vst3::int16 modifiers) {
  const bool taken =
      session_ != nullptr && session_->offer_key(offered_key(key, code, modifiers, false));
  return taken ? vst3::kResultTrue : vst3::kResultFalse;
}

vst3::tresult Vst3View::getSize(vst3::ViewRect* size) {
  if (size == nullptr) return vst3::kInvalidArgument;
  *size = vst3::ViewRect{0, 0, 0, 0};
  set_size(*size, physical());
  return vst3::kResultOk;
}

vst3::tresult Vst3View::onSize(vst3::ViewRect* size) {
  if (size == nullptr) return vst3::kInvalidArgument;
  // Tells request_size that the host answered inside resizeView, so it does not apply the size
  // again.
  if (resizing_) resized_ = true;
  apply(size_of(*size));
  return vst3::kResultOk;
}

// If the minimum at this scale exceeds kMaxEditorSide, the minimum wins. std::clamp is undefined
// when its upper limit lies below its lower one, which the inner max rules out.
EditorSize Vst3View::bound(EditorSize physical) const {
  const EditorSize least = to_physical(delegate_.min_size(), scale_);
  return {std::clamp(physical.width, least.width, std::max(least.width, kMaxEditorSide)),
          std::clamp(physical.height, least.height, std::max(least.height, kMaxEditorSide))};
}

void Vst3View::apply(EditorSize physical) {
  const EditorSize size = bound(physical);
  delegate_.set_size(clamp(to_page(size, scale_)));
  host_size_ = size;
  if (session_ != nullptr) session_->resize(size);
}

vst3::tresult Vst3View::onFocus(vst3::TBool) {
  return vst3::kResultOk;
}

vst3::tresult Vst3View::setFrame(vst3::IPlugFrame* frame) {
  if (frame == frame_) return vst3::kResultOk;
  if (frame != nullptr) frame->addRef();
  if (frame_ != nullptr) frame_->release();
  frame_ = frame;
  return vst3::kResultOk;
}

vst3::tresult Vst3View::canResize() {
  return vst3::kResultTrue;
}

vst3::tresult Vst3View::checkSizeConstraint(vst3::ViewRect* rect) {
  if (rect == nullptr) return vst3::kInvalidArgument;
  // Uses the same bound as apply, so at an unchanged scale onSize keeps a size approved here
  // exactly.
  set_size(*rect, bound(size_of(*rect)));
  return vst3::kResultTrue;
}

vst3::tresult Vst3View::setContentScaleFactor(float factor) {
  if (!is_editor_scale(factor)) return vst3::kResultFalse;
  // Set even when the factor is already in force; otherwise attached would replace it with the
  // screen's.
  host_scale_ = true;
  if (factor == scale_) return vst3::kResultTrue;
  scale_ = factor;
  // The page size stays and the physical one follows: 800 units wide is 800 pixels at scale 1 and
  // 1600 at scale 2, unless clamp cuts it.
  const EditorSize page = clamp(delegate_.size());
  delegate_.set_size(page);
  host_size_ = to_physical(page, scale_);
  if (session_ != nullptr) {
    session_->rescale(factor, *host_size_);
    request_size(*host_size_);
  }
  return vst3::kResultTrue;
}

void Vst3View::request_size(EditorSize size) {
  // If the host calls setContentScaleFactor from inside resizeView, no second request is nested in
  // the first.
  if (frame_ == nullptr || resizing_) return;
  vst3::ViewRect rect{0, 0, 0, 0};
  set_size(rect, size);
  resizing_ = true;
  resized_ = false;
  const vst3::tresult result = frame_->resizeView(this, &rect);
  resizing_ = false;
  // A host that agreed but did not call onSize inside gets the size now; one that calls it later
  // repeats the same size, which changes nothing.
  if (result == vst3::kResultOk && !resized_) apply(size);
}

void Vst3View::tick() {
  deliver_gestures();
  if (session_ == nullptr) return;
  const std::optional<EditorSize> wanted = session_->take_resize_request();
  if (!wanted) return;
  const EditorSize before = clamp(delegate_.size());
  // A grip held before it moves asks for the size the window has: nothing to ask the host.
  if (clamp(*wanted) == before) return;
  request_size(to_physical(clamp(*wanted), scale_));
  // With no frame or a refusal the size is as before, and the project is not marked as changed.
  if (clamp(delegate_.size()) == before) return;
  // The window size is saved with the project but is no parameter: the host must be told.
  vst3::IComponentHandler* handler = owner_.view_handler();
  void* found = nullptr;
  // IComponentHandler2 is optional in a host; without it the change goes unreported. The query
  // hands over a reference, released after use.
  if (handler != nullptr &&
      handler->queryInterface(vst3::IComponentHandler2::iid.data(), &found) == vst3::kResultOk &&
      found != nullptr) {
    auto* handler2 = static_cast<vst3::IComponentHandler2*>(found);
    handler2->setDirty(1);
    handler2->release();
  }
}

void Vst3View::deliver_gestures() {
  vst3::IComponentHandler* handler = owner_.view_handler();
  while (const std::optional<GestureEvent> event = queue_.front()) {
    // Dropped before the host is called, so a call that leads back here, such as removed, cannot
    // deliver the same event twice.
    queue_.drop_front();
    const auto* param = static_cast<const Param*>(event->cookie);
    if (handler == nullptr || param == nullptr) continue;  // the value is set all the same
    switch (event->kind) {
      case GestureEvent::Kind::Begin:
        handler->beginEdit(event->param_id);
        break;
      case GestureEvent::Kind::Value:
        handler->performEdit(event->param_id, normalized_from_host(param->info(), event->value));
        break;
      case GestureEvent::Kind::End:
        handler->endEdit(event->param_id);
        break;
    }
  }
}

}  // namespace fw::vst3_front
