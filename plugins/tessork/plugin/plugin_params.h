// Everything the host can see, automate and store of the plug-in's controls: 21 parameters in a
// fixed order, plus the editor size as the one persisted field that is not a parameter. The audio
// path never reads parameters one by one: it turns the whole set into one Settings record per
// block with to_settings, as the editor does per frame.
// [construction: main; values and to_settings: any; fields: main]
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/params/param.h"
#include "framework/params/param_set.h"
#include "framework/state/state_codec.h"
#include "tessork/core/settings.h"
#include "tessork/plugin/editor_state.h"
#include "tessork/plugin/pitch_params.h"

namespace tessork {

class PluginParams {
 public:
  PluginParams();
  PluginParams(const PluginParams&) = delete;
  PluginParams& operator=(const PluginParams&) = delete;

  fw::EnumParam source;
  PitchParams pitch;
  fw::FloatParam depth;
  fw::FloatParam time;
  fw::FloatParam upward;
  fw::FloatParam downward;
  fw::FloatParam drive;
  std::array<fw::FloatParam, 4> gains;  // band 1 first
  fw::FloatParam smooth;
  fw::FloatParam gate;
  fw::FloatParam output;
  fw::IntParam low;
  fw::IntParam mid;
  fw::IntParam high;
  fw::BoolParam snap;
  fw::BoolParam bypass;
  std::shared_ptr<EditorState> editor;

  // The host's order; the pitch block sits right after the pitch source.
  std::vector<fw::ParamEntry> list();
  // Plain values as they stand, modulation included; only the pitch source, the key lock and the
  // note are mapped into what the engine accepts. Validation is the engine's.
  Settings to_settings() const;
  fw::Fields save_fields() const;
  void load_fields(const fw::Fields& fields);
};

}  // namespace tessork
