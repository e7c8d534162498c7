// The framework's own plug-in for its tests: a gain behind a delay line, so latency, parameter
// kinds, fields and lifecycle can be checked through the real ABI without any product code.
//   gain    float -24..24 dB                    the processed path's gain
//   steps   integer 1..8                         latency = 16 samples per step, fixed at initialize
//   bypass  boolean, the bypass parameter        delayed input without gain
//   mode    enumeration "Audio" / "Notes"        Notes writes a code of the last note event into
//                                                every sample: On key+velocity/2, Off 1000+key,
//                                                Choke 2000+key, -1 before any
// Field "label" round-trips any text. Sample rates outside 8 kHz..768 kHz are refused.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/params/param.h"
#include "framework/plugin/product.h"

namespace {

constexpr std::uint32_t kLatencyPerStep = 16;

constexpr std::array<fw::EnumVariant, 2> kModes = {{{"Audio", "audio"}, {"Notes", "notes"}}};

class Fixture final : public fw::Processor {
 public:
  Fixture()
      : params_({{"gain", &gain_, ""},
                 {"steps", &steps_, ""},
                 {"bypass", &bypass_, ""},
                 {"mode", &mode_, ""}}) {}

  const fw::ParamSet& params() const override { return params_; }

  bool initialize(const fw::AudioSetup& setup) override {
    if (setup.sample_rate < 8000.0 || setup.sample_rate > 768000.0) return false;
    // A restored state may hold any step count; the range bounds the delay line.
    latency_ = kLatencyPerStep * static_cast<std::uint32_t>(std::clamp(steps_.value(), 1, 8));
    delay_.assign(setup.channels, std::vector<float>(latency_, 0.0f));
    position_ = 0;
    return true;
  }

  void reset() override {
    for (auto& line : delay_) std::fill(line.begin(), line.end(), 0.0f);
    position_ = 0;
    last_note_ = -1.0f;
  }

  fw::ProcessStatus process(std::span<float* const> channels, std::uint32_t frames,
                            std::span<const fw::NoteEvent> notes) override {
    const bool notes_mode = mode_.index() == 1;
    const float gain = bypass_.value() ? 1.0f : std::pow(10.0f, gain_.value() / 20.0f);
    std::size_t next = 0;
    for (std::uint32_t i = 0; i < frames; ++i) {
      for (; next < notes.size() && notes[next].offset <= i; ++next) last_note_ = code(notes[next]);
      for (std::size_t c = 0; c < channels.size(); ++c) {
        float& line = delay_[c][position_];
        const float delayed = line;
        line = channels[c][i];
        channels[c][i] = notes_mode ? last_note_ : delayed * gain;
      }
      position_ = position_ + 1 == latency_ ? 0 : position_ + 1;
    }
    return fw::ProcessStatus::KeepAlive;
  }

  std::uint32_t latency() const override { return latency_; }
  fw::Fields save_fields() const override { return {{"label", label_}}; }
  void load_fields(const fw::Fields& fields) override {
    if (const auto it = fields.find("label"); it != fields.end()) label_ = it->second;
  }

 private:
  static float code(const fw::NoteEvent& note) {
    switch (note.kind) {
      case fw::NoteKind::On:
        return static_cast<float>(note.key) + note.velocity / 2.0f;
      case fw::NoteKind::Off:
        return 1000.0f + static_cast<float>(note.key);
      case fw::NoteKind::Choke:
        return 2000.0f + static_cast<float>(note.key);
    }
    return -1.0f;
  }

  fw::FloatParam gain_{"gain", "Gain", -24.0f, 24.0f, 0.0f, " dB"};
  fw::IntParam steps_{"steps", "Steps", 1, 8, 1};
  fw::BoolParam bypass_{"bypass", "Bypass", false, fw::BoolRole::Bypass};
  fw::EnumParam mode_{"mode", "Mode", kModes, 0};
  fw::ParamSet params_;
  std::uint32_t latency_ = 0;
  std::vector<std::vector<float>> delay_;
  std::uint32_t position_ = 0;
  float last_note_ = -1.0f;
  std::string label_ = "fixture";
};

constexpr std::array<const char*, 3> kFeatures = {"audio-effect", "stereo", "mono"};

constexpr std::array<fw::AudioConfig, 2> kConfigs = {{{"Stereo", 2}, {"Mono", 1}}};

constexpr std::array<fw::RemotePage, 1> kPages = {
    {{"Fixture", "Main", {"gain", "steps", "bypass", "mode", "", "", "", ""}}}};

const fw::ProductInfo kProduct = {
    .name = "Fixture",
    .vendor = "Framework",
    .url = "",
    .version = "1.0.0",
    .description = "Gain behind a delay line, for framework tests",
    .features = kFeatures,
    .clap_id = "dev.framework.fixture",
    .vst3_class_id = {0x6A1C0D2E, 0x3B4F4A51, 0x9E27C8D0, 0x15F3B7A9},
    .vst3_subcategories = "Fx",
    .configs = kConfigs,
    .note_input = "Note Input",
    .pages = kPages,
    .create = [] { return std::unique_ptr<fw::Processor>(new Fixture()); },
};

}  // namespace

const fw::ProductInfo& fw::product() {
  return kProduct;
}
