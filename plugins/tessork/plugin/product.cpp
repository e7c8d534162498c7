// What hosts learn about Tessork before creating it: descriptor, audio configurations, note input
// and remote-control pages.
//
// Remote-control pages: the first holds the six knobs of the editor's MAIN view plus Bypass and
// Pitch source, the controls a first result needs; the others reach every remaining parameter,
// grouped as the editor groups them. Unused slots hold CLAP_INVALID_ID and always come last.
#include <array>
#include <memory>

#include "framework/clap/entry.h"
#include "framework/clap/product.h"
#include "tessork/plugin/plugin.h"

namespace {

const char* kFeatures[] = {"audio-effect", "compressor", "stereo", "mono", nullptr};

const clap_plugin_descriptor_t kDescriptor = {
    fw::kClapVersion,
    "com.drovemill.harmonic.tessork",
    "Tessork",
    "Drovemill",
    "",
    nullptr,
    nullptr,
    TESSORK_VERSION,
    "Upward and downward compression in bands set by harmonic number, the same on every note",
    kFeatures,
};

constexpr std::array<fw::AudioConfig, 2> kConfigs = {{{"Stereo", 2}, {"Mono", 1}}};

constexpr std::array<fw::RemotePage, 3> kPages = {{
    {"Tessork",
     "Main",
     {"drive", "depth", "upward", "downward", "time", "output", "bypass", "source"}},
    {"Tessork", "Bands", {"gain-1", "gain-2", "gain-3", "gain-4", "low", "mid", "high", "snap"}},
    {"Tessork", "Pitch", {"source", "note", "scale", "bends", "smooth", "gate", "", ""}},
}};

const fw::ProductInfo kProduct = {&kDescriptor, kConfigs, "Note Input", kPages, [] {
                                    return std::unique_ptr<fw::Processor>(new tessork::Plugin());
                                  }};

}  // namespace

const fw::ProductInfo& fw::product() {
  return kProduct;
}
