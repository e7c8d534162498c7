#include "tessork/plugin/editor_gestures.h"

#include <algorithm>
#include <cmath>

namespace tessork {
namespace {

// A NaN (restored from a damaged state) goes out as the bottom of the range: the parameter is
// then valid, so the change is written once and not again every frame.
double normalized(const fw::Param& param, double value) {
  const fw::ParamInfo& info = param.info();
  const double span = info.max - info.min;
  const double n = (value - info.min) / span;
  return span > 0.0 && !std::isnan(n) ? std::clamp(n, 0.0, 1.0) : 0.0;
}

std::array<float, kFloatParamCount> float_values(const Settings& s) {
  return {s.depth,    s.time,     s.upward,   s.downward, s.drive, s.gains[0],
          s.gains[1], s.gains[2], s.gains[3], s.smooth,   s.gate,  s.output};
}

bool differs(float a, float b) {
  return a != b || std::isnan(a) || std::isnan(b);
}

void whole_gesture(const fw::Param& param, double value, fw::GestureSink& sink) {
  sink.begin(param);
  sink.set(param, normalized(param, value));
  sink.end(param);
}

}  // namespace

std::array<const fw::FloatParam*, kFloatParamCount> float_params(const PluginParams& p) {
  return {&p.depth,    &p.time,     &p.upward,   &p.downward, &p.drive, &p.gains[0],
          &p.gains[1], &p.gains[2], &p.gains[3], &p.smooth,   &p.gate,  &p.output};
}

void write_gestures(const PluginParams& params, const Settings& before, const Settings& after,
                    bool pointer_down, std::array<bool, kFloatParamCount>& open,
                    fw::GestureSink& sink) {
  const auto floats = float_params(params);
  const auto old_values = float_values(before);
  const auto new_values = float_values(after);
  std::array<bool, kFloatParamCount> changed{};
  for (std::size_t i = 0; i < kFloatParamCount; ++i) {
    changed[i] = differs(old_values[i], new_values[i]);
    if (!changed[i]) continue;
    if (!open[i]) {
      sink.begin(*floats[i]);
      open[i] = true;
    }
    sink.set(*floats[i], normalized(*floats[i], new_values[i]));
  }
  if (!pointer_down) {
    for (std::size_t i = 0; i < kFloatParamCount; ++i) {
      if (!changed[i] && !open[i]) continue;
      sink.end(*floats[i]);
      open[i] = false;
    }
  }

  if (before.low != after.low) whole_gesture(params.low, after.low, sink);
  if (before.mid != after.mid) whole_gesture(params.mid, after.mid, sink);
  if (before.high != after.high) whole_gesture(params.high, after.high, sink);
  if (before.snap != after.snap) whole_gesture(params.snap, after.snap ? 1.0 : 0.0, sink);
  if (before.bypass != after.bypass) whole_gesture(params.bypass, after.bypass ? 1.0 : 0.0, sink);
  if (before.source != after.source) {
    whole_gesture(params.source, static_cast<double>(after.source), sink);
  }
  const dsp::Pitch& was = before.pitch;
  const dsp::Pitch& now = after.pitch;
  if (was.note != now.note) whole_gesture(params.pitch.note, now.note, sink);
  if (was.scale != now.scale) {
    whole_gesture(params.pitch.scale, static_cast<double>(now.scale.kind()), sink);
  }
  if (was.bends != now.bends) whole_gesture(params.pitch.bends, now.bends ? 1.0 : 0.0, sink);
}

void end_open_gestures(const PluginParams& params, std::array<bool, kFloatParamCount>& open,
                       fw::GestureSink& sink) {
  const auto floats = float_params(params);
  for (std::size_t i = 0; i < kFloatParamCount; ++i) {
    if (!open[i]) continue;
    sink.end(*floats[i]);
    open[i] = false;
  }
}

}  // namespace tessork
