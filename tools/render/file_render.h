#pragma once
// One file through one plug-in instance: the part the single-file form and the batch share.
// Applies state and parameters, renders with levels (and, for a plot, spectra) measured, draws
// the plot and summarises. [main: the thread that created the instance]

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "args.h"
#include "audio_file.h"
#include "band_spectrum.h"
#include "level_meter.h"
#include "midi_reader.h"
#include "plugin_instance.h"
#include "result.h"
#include "summary.h"

namespace render {

// The files every render of a run shares, read once.
struct SharedInputs {
  std::optional<MidiSong> midi;
  std::optional<std::vector<uint8_t>> state;
};
Result<SharedInputs> read_shared_inputs(const Options& o);

// Loads the state, applies the --set values, and prints the listing for --list-params.
Status configure_plugin(PluginInstance& plugin, const Options& o,
                        const std::optional<std::vector<uint8_t>>& state);

struct Rendered {
  uint32_t latency;
  LevelMeter input_level;
  LevelMeter output_level;
  std::unique_ptr<BandSpectrum> input_spectrum;  // only when a plot is drawn
  std::unique_ptr<BandSpectrum> output_spectrum;
  double wall_seconds;
};

// Frames processed so far, of a total that counts the latency compensation's extra frames.
using FileProgress = std::function<void(uint64_t done_frames, uint64_t total_frames)>;

// Activates the plug-in for the file, renders it into `writer` (not committed) and
// deactivates. `midi` may be null.
Result<Rendered> render_file(PluginInstance& plugin, const Options& o, const MidiSong* midi,
                             AudioReader& reader, AudioWriter& writer, bool measure_spectra,
                             const FileProgress& progress);

// The PNG of --plot; `rendered` must hold spectra.
Result<std::vector<uint8_t>> draw_file_plot(const std::string& input_path, const char* plugin_name,
                                            Rendered& rendered);

RenderSummary summary_of(const char* plugin_name, const std::string& input_path,
                         const std::string& output_path, const AudioFormat& format,
                         const Rendered& rendered, bool latency_compensated);

}  // namespace render
