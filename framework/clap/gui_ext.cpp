// The gui extension of a PluginInstance: an editor embedded in the host's window (X11 on Linux,
// Win32 on Windows: gui_window_api.h), drawn by an EditorSession. Floating windows are refused. The
// host sees physical pixels; the delegate keeps page units, so a saved size opens at the same
// apparent size on any screen. The scale is the host's set_scale, else the screen's own, read at
// create because hosts ask get_size before set_parent. Each page side lies between the delegate's
// minimum and what keeps the physical side within kMaxEditorSide.
#include <cstring>

#include "framework/clap/forward_call.h"
#include "framework/clap/gui_window_api.h"
#include "framework/clap/plugin_instance.h"
#include "framework/editor/editor_scale.h"
#include "framework/editor/screen_scale.h"

namespace fw {
namespace {

bool is_ours(const char* api) {
  return api != nullptr && std::strcmp(api, editor_window_api()) == 0;
}

using PI = PluginInstance;

const clap_plugin_gui_t kGuiExtension = {
    forward<&PI::gui_api_supported, false, const char*, bool>,
    forward<&PI::gui_preferred_api, false, const char**, bool*>,
    forward<&PI::gui_create, false, const char*, bool>,
    forward_void<&PI::gui_destroy>,
    forward<&PI::gui_set_scale, false, double>,
    forward<&PI::gui_size, false, std::uint32_t*, std::uint32_t*>,
    forward<&PI::gui_can_resize, false>,
    forward<&PI::gui_resize_hints, false, clap_gui_resize_hints_t*>,
    forward<&PI::gui_adjust_size, false, std::uint32_t*, std::uint32_t*>,
    forward<&PI::gui_set_size, false, std::uint32_t, std::uint32_t>,
    forward<&PI::gui_set_parent, false, const clap_window_t*>,
    forward<&PI::gui_set_transient, false, const clap_window_t*>,
    forward_void<&PI::gui_suggest_title, const char*>,
    forward<&PI::gui_show, false>,
    forward<&PI::gui_hide, false>,
};

}  // namespace

const void* PluginInstance::gui_extension() const {
  return editor_ != nullptr ? &kGuiExtension : nullptr;
}

EditorSize PluginInstance::clamp_size(EditorSize page) const {
  return clamp_page(page, editor_->min_size(), gui_scale_);
}

bool PluginInstance::gui_api_supported(const char* api, bool is_floating) const {
  return may_gui() && is_ours(api) && !is_floating;
}

bool PluginInstance::gui_preferred_api(const char** api, bool* is_floating) const {
  if (!may_gui() || api == nullptr || is_floating == nullptr) return false;
  *api = editor_window_api();
  *is_floating = false;
  return true;
}

bool PluginInstance::gui_create(const char* api, bool is_floating) {
  if (!may_gui() || gui_ != nullptr || !is_ours(api) || is_floating) return false;
  EditorCallbacks callbacks;
  // [gui thread] request_flush is allowed on any thread but the audio thread.
  callbacks.after_frame = [this] {
    if (host_gestures_.take_queued() && host_params_ != nullptr) host_params_->request_flush(host_);
  };
  callbacks.wake_main = [this] { host_->request_callback(host_); };
  gui_ = std::make_shared<EditorSession>(*editor_, host_gestures_, std::move(callbacks));
  gui_scale_ = screen_scale();
  return true;
}

void PluginInstance::gui_destroy() {
  if (!may_gui()) return;
  gui_.reset();
}

bool PluginInstance::gui_set_scale(double scale) {
  if (!may_gui() || gui_ == nullptr || !is_editor_scale(scale)) return false;
  if (scale == gui_scale_) return true;
  gui_scale_ = scale;
  if (gui_->is_open()) {
    const EditorSize page = clamp_size(editor_->size());
    editor_->set_size(page);
    gui_->rescale(static_cast<float>(scale), to_physical(page, scale));
  }
  return true;
}

bool PluginInstance::gui_size(std::uint32_t* width, std::uint32_t* height) const {
  if (!may_gui() || gui_ == nullptr || width == nullptr || height == nullptr) return false;
  const EditorSize size = to_physical(clamp_size(editor_->size()), gui_scale_);
  *width = size.width;
  *height = size.height;
  return true;
}

bool PluginInstance::gui_can_resize() const {
  return may_gui() && gui_ != nullptr;
}

bool PluginInstance::gui_resize_hints(clap_gui_resize_hints_t* hints) const {
  if (!may_gui() || gui_ == nullptr || hints == nullptr) return false;
  *hints = {true, true, false, 0, 0};
  return true;
}

bool PluginInstance::gui_adjust_size(std::uint32_t* width, std::uint32_t* height) const {
  if (!may_gui() || gui_ == nullptr || width == nullptr || height == nullptr) return false;
  const EditorSize size =
      to_physical(clamp_size(to_page({*width, *height}, gui_scale_)), gui_scale_);
  *width = size.width;
  *height = size.height;
  return true;
}

bool PluginInstance::gui_set_size(std::uint32_t width, std::uint32_t height) {
  if (!may_gui() || gui_ == nullptr) return false;
  const EditorSize size{width, height};
  const EditorSize page = clamp_size(to_page(size, gui_scale_));
  if (to_physical(page, gui_scale_) != size) return false;  // the host asks adjust_size first
  editor_->set_size(page);
  if (gui_->is_open()) gui_->resize(size);
  return true;
}

bool PluginInstance::gui_set_parent(const clap_window_t* window) {
  if (!may_gui() || gui_ == nullptr || window == nullptr || !is_ours(window->api) ||
      parent_handle(*window) == 0 || gui_->is_open()) {
    return false;
  }
  editor_->set_size(clamp_size(editor_->size()));
  return gui_->open(parent_handle(*window), static_cast<float>(gui_scale_));
}

bool PluginInstance::gui_set_transient(const clap_window_t*) const {
  return false;
}

void PluginInstance::gui_suggest_title(const char*) const {}

bool PluginInstance::gui_show() {
  if (!may_gui() || gui_ == nullptr || !gui_->is_open()) return false;
  gui_->show();
  return true;
}

bool PluginInstance::gui_hide() {
  if (!may_gui() || gui_ == nullptr || !gui_->is_open()) return false;
  gui_->hide();
  return true;
}

void PluginInstance::on_main_thread() {
  if (!initialized() || !on_main() || gui_ == nullptr) return;
  const std::optional<EditorSize> wanted = gui_->take_resize_request();
  if (!wanted || host_gui_ == nullptr) return;
  const EditorSize page = clamp_size(*wanted);
  const EditorSize size = to_physical(page, gui_scale_);
  if (!host_gui_->request_resize(host_, size.width, size.height)) return;
  editor_->set_size(page);
  gui_->resize(size);
  // The window size is saved with the project but is no parameter: the host must be told.
  if (host_state_ != nullptr) host_state_->mark_dirty(host_);
}

}  // namespace fw
