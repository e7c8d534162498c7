// How one editor frame's edits reach the host: the page edits a copy of the Settings it was given,
// and every field that differs afterwards becomes a parameter gesture.
//
// The twelve float parameters keep their gestures open while a pointer button is held, so a knob
// drag is one begin, a set per changed frame and one end, in the first frame after the release;
// a float changed with no button held (typed, reset by double-click) is a whole gesture in its
// frame. Every other field is a whole gesture in the frame it changes. Values reach the host
// normalised over their parameter's range. [gui]
#pragma once

#include <array>

#include "framework/editor/editor_delegate.h"
#include "tessork/core/settings.h"
#include "tessork/plugin/plugin_params.h"

namespace tessork {

inline constexpr std::size_t kFloatParamCount = 12;

// The float parameters in the order their changes reach the host: Depth, Time, Upward, Downward,
// Drive, Band 1 to 4 gain, Smooth, Gate, Output.
std::array<const fw::FloatParam*, kFloatParamCount> float_params(const PluginParams& params);

// Writes the differences between `before` and `after`, opening and closing float gestures by
// `open` (one flag per float parameter, in the order above).
void write_gestures(const PluginParams& params, const Settings& before, const Settings& after,
                    bool pointer_down, std::array<bool, kFloatParamCount>& open,
                    fw::GestureSink& sink);

// Ends every float gesture still open.
void end_open_gestures(const PluginParams& params, std::array<bool, kFloatParamCount>& open,
                       fw::GestureSink& sink);

}  // namespace tessork
