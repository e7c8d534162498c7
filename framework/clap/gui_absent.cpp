// A build without an editor window (Windows, until its window half exists): the plug-in offers no
// gui extension, so hosts show their generic parameter view, and nothing ever asks the main
// thread for editor work.
#include "framework/clap/plugin_instance.h"

namespace fw {

const void* PluginInstance::gui_extension() const {
  return nullptr;
}

void PluginInstance::on_main_thread() {}

}  // namespace fw
