// What hosts learn about Tessork before creating it: its names and ids, audio configurations,
// note input and remote-control pages.
//
// Remote-control pages: the first holds the six knobs of the editor's MAIN view plus Bypass and
// Pitch source, the controls a first result needs; the others reach every remaining parameter,
// grouped as the editor groups them. Unused slots always come last.
#include <array>
#include <memory>

#include "framework/plugin/product.h"
#include "tessork/plugin/plugin.h"

namespace {

constexpr std::array<const char*, 4> kFeatures = {"audio-effect", "compressor", "stereo", "mono"};

constexpr std::array<fw::AudioConfig, 2> kConfigs = {{{"Stereo", 2}, {"Mono", 1}}};

constexpr std::array<fw::RemotePage, 3> kPages = {{
    {"Tessork",
     "Main",
     {"drive", "depth", "upward", "downward", "time", "output", "bypass", "source"}},
    {"Tessork", "Bands", {"gain-1", "gain-2", "gain-3", "gain-4", "low", "mid", "high", "snap"}},
    {"Tessork", "Pitch", {"source", "note", "scale", "bends", "smooth", "gate", "", ""}},
}};

const fw::ProductInfo kProduct = {
    .name = "Tessork",
    .vendor = "Drovemill",
    .url = "",
    .version = TESSORK_VERSION,
    .description =
        "Upward and downward compression in bands set by harmonic number, the same on every note",
    .features = kFeatures,
    .clap_id = "com.drovemill.harmonic.tessork",
    // Projects and presets in VST3 hosts name the plug-in by this id: it never changes.
    .vst3_class_id = {0x42CDD51F, 0x15004DAC, 0x8CBDE339, 0x6ACDB0A4},
    .vst3_subcategories = "Fx|Dynamics",
    .configs = kConfigs,
    .note_input = "Note Input",
    .pages = kPages,
    .create = [] { return std::unique_ptr<fw::Processor>(new tessork::Plugin()); },
};

}  // namespace

const fw::ProductInfo& fw::product() {
  return kProduct;
}
