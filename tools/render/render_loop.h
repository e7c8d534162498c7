#pragma once
// Streams the input file through the active plug-in in blocks and writes the output file.
// The plug-in runs on a thread of its own ([audio]: start_processing, process, stop_processing)
// while the calling main thread shows progress and answers the plug-in's callback requests.
//
// Latency compensation drops the first `skip_frames` output frames and feeds as many frames of
// silence after the input, so the output lines up with the input and has its length.

#include <cstdint>
#include <functional>

#include "audio_file.h"
#include "band_spectrum.h"
#include "event_list.h"
#include "level_meter.h"
#include "plugin_instance.h"
#include "result.h"

namespace render {

struct RenderJob {
  PluginInstance& plugin;
  EventList& events;  // note events at input sample positions
  AudioReader& reader;
  AudioWriter& writer;
  uint32_t block_size;
  uint32_t skip_frames;
  LevelMeter& input_level;
  LevelMeter& output_level;
  BandSpectrum* input_spectrum;  // null when no plot is drawn
  BandSpectrum* output_spectrum;
};

// Told the frames processed so far, about ten times a second, on the thread that called
// render_stream.
using ProgressReport = std::function<void(uint64_t done_frames)>;

// [main] The plug-in must be active; it is still active on return.
Status render_stream(RenderJob& job, const ProgressReport& report);

}  // namespace render
