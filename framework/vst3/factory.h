// The module's one plug-in factory, answering from the product's ProductInfo: one class, the
// product, as an audio effect. It lives as long as the library; hosts' references only count.
// [any thread; hosts do not call into a module concurrently while scanning]
#pragma once

#include "framework/vst3/interfaces/plugin_factory.h"

namespace fw::vst3_front {

// The factory with one more reference, for GetPluginFactory.
vst3::IPluginFactory* plugin_factory();

}  // namespace fw::vst3_front
