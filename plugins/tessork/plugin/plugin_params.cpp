/*
 * Sets the ids, ranges and defaults of the controls outside the pitch block and gives them to the
 * rest of the plug-in in three forms. The constructor builds the parameters, list hands out
 * pointers to them in host order, and to_settings copies their current values into one plain
 * record. The editor size takes a separate path: save_fields and load_fields carry it as JSON text
 * under a single key.
 */
#include "tessork/plugin/plugin_params.h"

#include <string>

namespace tessork {
namespace {

// Position is meaning here: the parameter's index counts from 0 in this order and to_settings
// tests for 1 and 2, so reordering the rows would select the wrong source.
constexpr std::array<fw::EnumVariant, 3> kSources = {{
    {"Audio", "audio"},
    {"MIDI", "midi"},
    {"Note", "note"},
}};

constexpr const char* kEditorField = "editor";

fw::FloatParam band_gain(int band) {
  const std::string number = std::to_string(band);
  return fw::FloatParam("gain-" + number, "Band " + number + " gain", -24.0f, 24.0f, 0.0f, " dB");
}

}  // namespace

PluginParams::PluginParams()
    : source("source", "Pitch source", kSources, 0),
      depth("depth", "Depth", 0.0f, 100.0f, 50.0f, " %"),
      time("time", "Time", 10.0f, 1000.0f, 100.0f, " %"),
      upward("upward", "Upward", 0.0f, 100.0f, 100.0f, " %"),
      downward("downward", "Downward", 0.0f, 100.0f, 100.0f, " %"),
      drive("drive", "Drive", -24.0f, 24.0f, 0.0f, " dB"),
      gains{band_gain(1), band_gain(2), band_gain(3), band_gain(4)},
      smooth("smooth", "Smooth", 0.0f, 100.0f, 10.0f, " ms"),
      gate("gate", "Gate", -60.0f, -20.0f, -42.0f, " dB"),
      output("output", "Output", -24.0f, 24.0f, 0.0f, " dB"),
      low("low", "Low edge", 1, 8, 1),
      mid("mid", "Mid edge", 2, 16, 4),
      high("high", "High edge", 3, 48, 16),
      snap("snap", "Snap to semitone", false),
      bypass("bypass", "Bypass", false, fw::BoolRole::Bypass),
      editor(std::make_shared<EditorState>()) {}

std::vector<fw::ParamEntry> PluginParams::list() {
  std::vector<fw::ParamEntry> entries;
  const auto add = [&entries](fw::Param& param) {
    // The entry points at the member itself, so it is valid only while this PluginParams lives.
    entries.push_back({param.info().id, &param, ""});
  };
  add(source);
  pitch.list(entries);
  for (fw::Param* param : {&depth, &time, &upward, &downward, &drive}) add(*param);
  for (auto& gain : gains) add(gain);
  // These members have different types, so the list type must be spelled out; the five above are
  // all FloatParam and deduce on their own.
  for (fw::Param* param : std::initializer_list<fw::Param*>{&smooth, &gate, &output, &low, &mid,
                                                            &high, &snap, &bypass}) {
    add(*param);
  }
  return entries;
}

Settings PluginParams::to_settings() const {
  Settings s;
  for (std::size_t band = 0; band < gains.size(); ++band) s.gains[band] = gains[band].value();
  // A negative edge restored from a state wraps to a huge number, which validation refuses.
  s.low = static_cast<std::uint32_t>(low.value());
  s.mid = static_cast<std::uint32_t>(mid.value());
  s.high = static_cast<std::uint32_t>(high.value());
  s.depth = depth.value();
  s.time = time.value();
  s.upward = upward.value();
  s.downward = downward.value();
  s.drive = drive.value();
  s.smooth = smooth.value();
  s.gate = gate.value();
  s.output = output.value();
  const std::int32_t index = source.index();
  // An index other than 1 or 2 falls back to Audio, so a restored index of 7 still gives a usable
  // source.
  s.source = index == 1 ? Source::MIDI : index == 2 ? Source::Note : Source::Audio;
  s.pitch = pitch.to_pitch();
  s.snap = snap.value();
  s.bypass = bypass.value();
  return s;
}

fw::Fields PluginParams::save_fields() const {
  return {{kEditorField, editor->to_json()}};
}

void PluginParams::load_fields(const fw::Fields& fields) {
  // Without the editor field the size stays as it is, and other fields are ignored.
  if (const auto it = fields.find(kEditorField); it != fields.end()) editor->load_json(it->second);
}

}  // namespace tessork
