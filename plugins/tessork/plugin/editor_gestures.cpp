/*
 * Compares two Settings copies and sends the host begin, set and end calls for what differs.
 * Floats and edges may stay open over several frames, and their flags in OpenGestures keep begin
 * and end paired; the other fields send all three calls at once. Float parameters, values and
 * flags are matched by index alone, so their orders must agree. When the editor closes in
 * mid-drag, end_open_gestures sends the ends still owed.
 */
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
  // NaN is tested for because std::clamp would pass it through. For a range of −24 to 24, a value
  // of 12 gives 36 / 48 = 0.75.
  return span > 0.0 && !std::isnan(n) ? std::clamp(n, 0.0, 1.0) : 0.0;
}

// Must list the fields in the same order as float_params; a swap would send one parameter's value
// to another.
std::array<float, kFloatParamCount> float_values(const Settings& s) {
  return {s.depth,    s.time,     s.upward,   s.downward, s.drive, s.gains[0],
          s.gains[1], s.gains[2], s.gains[3], s.smooth,   s.gate,  s.output};
}

// A NaN counts as a change even if both copies hold it, so a damaged value gets replaced without
// the user touching it.
bool differs(float a, float b) {
  return a != b || std::isnan(a) || std::isnan(b);
}

void whole_gesture(const fw::Param& param, double value, fw::GestureSink& sink) {
  sink.begin(param);
  sink.set(param, normalized(param, value));
  sink.end(param);
}

// An edge's gesture opens with its first change and ends in the first frame without a button
// held, so an edge drag, which may push the other edges ahead of it, is one gesture per edge moved.
void edge_gesture(const fw::Param& param, std::uint32_t was, std::uint32_t now, bool pointer_down,
                  bool& open, fw::GestureSink& sink) {
  if (was != now) {
    if (!open) sink.begin(param);
    open = true;
    sink.set(param, normalized(param, now));
  }
  // Tested after the change is sent, so an edge altered with no button held gets begin, set and
  // end within this call.
  if (open && !pointer_down) {
    sink.end(param);
    open = false;
  }
}

}  // namespace

std::array<const fw::FloatParam*, kFloatParamCount> float_params(const PluginParams& p) {
  return {&p.depth,    &p.time,     &p.upward,   &p.downward, &p.drive, &p.gains[0],
          &p.gains[1], &p.gains[2], &p.gains[3], &p.smooth,   &p.gate,  &p.output};
}

void write_gestures(const PluginParams& params, const Settings& before, const Settings& after,
                    bool pointer_down, OpenGestures& gestures, fw::GestureSink& sink) {
  std::array<bool, kFloatParamCount>& open = gestures.floats;
  const auto floats = float_params(params);
  const auto old_values = float_values(before);
  const auto new_values = float_values(after);
  std::array<bool, kFloatParamCount> changed{};
  for (std::size_t i = 0; i < kFloatParamCount; ++i) {
    changed[i] = differs(old_values[i], new_values[i]);
    // An unchanged value sends nothing, but its gesture stays open while the button is held, so a
    // pause in a drag does not split it.
    if (!changed[i]) continue;
    if (!open[i]) {
      sink.begin(*floats[i]);
      open[i] = true;
    }
    sink.set(*floats[i], normalized(*floats[i], new_values[i]));
  }
  // A second loop, so that the ends follow all float sets of the frame: if Depth and Time change
  // together, both are begun and set before either is ended.
  if (!pointer_down) {
    for (std::size_t i = 0; i < kFloatParamCount; ++i) {
      if (!changed[i] && !open[i]) continue;
      sink.end(*floats[i]);
      open[i] = false;
    }
  }

  edge_gesture(params.low, before.low, after.low, pointer_down, gestures.edges[0], sink);
  edge_gesture(params.mid, before.mid, after.mid, pointer_down, gestures.edges[1], sink);
  edge_gesture(params.high, before.high, after.high, pointer_down, gestures.edges[2], sink);
  if (before.snap != after.snap) whole_gesture(params.snap, after.snap ? 1.0 : 0.0, sink);
  if (before.bypass != after.bypass) whole_gesture(params.bypass, after.bypass ? 1.0 : 0.0, sink);
  if (before.source != after.source) {
    whole_gesture(params.source, static_cast<double>(after.source), sink);
  }
  const dsp::Pitch& was = before.pitch;
  const dsp::Pitch& now = after.pitch;
  if (was.note != now.note) whole_gesture(params.pitch.note, now.note, sink);
  if (was.scale != now.scale) {
    // The kind's number serves as the parameter's index; PitchParams::to_pitch casts it back.
    whole_gesture(params.pitch.scale, static_cast<double>(now.scale.kind()), sink);
  }
  if (was.bends != now.bends) whole_gesture(params.pitch.bends, now.bends ? 1.0 : 0.0, sink);
}

void end_open_gestures(const PluginParams& params, OpenGestures& open, fw::GestureSink& sink) {
  const auto floats = float_params(params);
  for (std::size_t i = 0; i < kFloatParamCount; ++i) {
    if (!open.floats[i]) continue;
    sink.end(*floats[i]);
    // Clearing the flag keeps a later call from ending the gesture twice, as the flags outlive the
    // window.
    open.floats[i] = false;
  }
  // The order has to match the flag indices used in write_gestures: 0 low, 1 mid, 2 high.
  const std::array<const fw::Param*, 3> edges = {&params.low, &params.mid, &params.high};
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (!open.edges[i]) continue;
    sink.end(*edges[i]);
    open.edges[i] = false;
  }
}

}  // namespace tessork
