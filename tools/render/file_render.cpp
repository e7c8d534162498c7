/*
 * Carries one audio file through a plug-in, from loading inputs to the plot and summary.
 * read_shared_inputs() runs once, configure_plugin() sets up the instance, and render_file()
 * activates it, streams the audio and returns the measurements. draw_file_plot() and summary_of()
 * then work from that Rendered value alone, without touching the plug-in. Errors travel up as
 * Failure values, and committing the output is left to the caller.
 */
#include "file_render.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "audio_layout.h"
#include "event_list.h"
#include "file_io.h"
#include "gain_map.h"
#include "midi_timing.h"
#include "note_events.h"
#include "param_table.h"
#include "plot.h"
#include "plugin_state.h"
#include "render_loop.h"

namespace render {
namespace {

// Longer than any lookahead a real plug-in needs; compensating more would mean rendering
// minutes of silence for a plug-in that reports garbage.
constexpr uint32_t kMaxLatencySeconds = 60;

}  // namespace

// An empty path leaves its optional unset, which later means "no MIDI" or "keep the plug-in's own
// state". The size limits apply before a file is read into memory.
Result<SharedInputs> read_shared_inputs(const Options& o) {
  SharedInputs in;
  if (!o.midi_path.empty()) {
    auto bytes = read_file_bytes(o.midi_path, kMaxMidiFileBytes, "MIDI file");
    if (!bytes.ok()) return Failure{bytes.error()};
    auto song = parse_midi(*bytes);
    if (!song.ok()) return Failure{"cannot read MIDI file " + o.midi_path + ": " + song.error()};
    in.midi.emplace(std::move(*song));
  }
  if (!o.state_path.empty()) {
    auto bytes = read_file_bytes(o.state_path, kMaxStateBytes, "state file");
    if (!bytes.ok()) return Failure{bytes.error()};
    in.state.emplace(std::move(*bytes));
  }
  return in;
}

Status configure_plugin(PluginInstance& plugin, const Options& o,
                        const std::optional<std::vector<uint8_t>>& state) {
  // The state goes in before the assignments, so a --set value wins over the one stored in the
  // state. The parameter table is also read only after the state has loaded.
  if (state) {
    if (Status s = load_state(plugin, *state); !s.ok()) {
      return Failure{s.error() + " in " + o.state_path};
    }
  }
  const ParamTable params = ParamTable::read(plugin);
  // Every assignment is resolved before the first is applied, so one bad name or value leaves all
  // the parameters as they were.
  std::vector<ParamValue> values;
  for (const ParamAssignment& assignment : o.assignments) {
    auto value = params.resolve(assignment);
    if (!value.ok()) return Failure{value.error()};
    values.push_back(*value);
  }
  params.apply(values);
  if (o.list_params) std::fputs(params.describe().c_str(), stdout);
  return {};
}

Result<Rendered> render_file(PluginInstance& plugin, const Options& o, const MidiSong* midi,
                             AudioReader& reader, AudioWriter& writer, bool measure_spectra,
                             const FileProgress& progress) {
  const AudioFormat format = reader.format();
  // The layout must be chosen while the plug-in is inactive, because CLAP does not allow port
  // changes on an active one.
  if (Status s = select_audio_layout(plugin, format.channels); !s.ok()) return Failure{s.error()};
  plugin.prefer_offline_render();
  if (Status s = plugin.activate(format.sample_rate, o.block_size); !s.ok()) {
    return Failure{s.error()};
  }
  // CLAP lets a host ask for the latency only once activation has begun, hence after activate().
  const uint32_t latency = plugin.latency();
  // At 48 kHz the limit is 2880000 samples. Without compensation no extra frames are rendered, so
  // a large value does no harm and is only reported.
  if (o.latency_compensation &&
      latency > kMaxLatencySeconds * static_cast<uint64_t>(format.sample_rate)) {
    return Failure{std::string(plugin.name()) + " reports an implausible latency of " +
                   std::to_string(latency) + " samples"};
  }
  // Extra frames to push through so that the delayed end of the file still comes out. With 48000
  // frames and a latency of 512, the total is 48512.
  const uint32_t skip = o.latency_compensation ? latency : 0;
  EventList events;
  if (midi != nullptr) {
    const auto notes = notes_at_rate(*midi, static_cast<uint32_t>(format.sample_rate));
    // The note range includes the extra frames, matching the length that is really rendered.
    if (Status s = add_note_events(plugin, notes, format.frames + skip, events); !s.ok()) {
      return Failure{s.error()};
    }
  }
  Rendered rendered{latency,
                    LevelMeter(format.channels, format.sample_rate),
                    LevelMeter(format.channels, format.sample_rate),
                    nullptr,
                    nullptr,
                    0};
  if (measure_spectra) {
    // Spectra are created only on request; otherwise both pointers stay null and the job is handed
    // null for them. The job gets raw pointers, so rendered keeps ownership and must outlive the
    // stream.
    rendered.input_spectrum = std::make_unique<BandSpectrum>(format.channels, format.sample_rate);
    rendered.output_spectrum = std::make_unique<BandSpectrum>(format.channels, format.sample_rate);
  }
  RenderJob job{plugin,
                events,
                reader,
                writer,
                o.block_size,
                skip,
                rendered.input_level,
                rendered.output_level,
                rendered.input_spectrum.get(),
                rendered.output_spectrum.get()};
  const uint64_t total = format.frames + skip;
  const auto start = std::chrono::steady_clock::now();
  if (Status s = render_stream(job, [&](uint64_t done) { progress(done, total); }); !s.ok()) {
    return Failure{s.error()};
  }
  // Times the streaming alone, progress callbacks included; activation and note preparation happen
  // before the clock starts.
  rendered.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  plugin.deactivate();
  return rendered;
}

Result<std::vector<uint8_t>> draw_file_plot(const std::string& input_path, const char* plugin_name,
                                            Rendered& rendered) {
  // Both spectra are finished before they are compared. The pointers are used unchecked, so the
  // render must have run with measure_spectra set.
  rendered.input_spectrum->finish();
  rendered.output_spectrum->finish();
  const LevelPlot plot{std::filesystem::path(input_path).filename().string() + " through " +
                           plugin_name + ": short-term level (400 ms RMS)",
                       kShortTermHopSeconds, rendered.input_level.short_term_db(),
                       rendered.output_level.short_term_db()};
  // Input goes first: the map holds output over input, and swapping the two would show every lift
  // as a cut.
  return draw_render_plot(plot,
                          compare_spectra(*rendered.input_spectrum, *rendered.output_spectrum));
}

RenderSummary summary_of(const char* plugin_name, const std::string& input_path,
                         const std::string& output_path, const AudioFormat& format,
                         const Rendered& rendered, bool latency_compensated) {
  // Values are matched to RenderSummary's fields by position, so a change in field order must be
  // made here too.
  return RenderSummary{plugin_name,
                       input_path,
                       output_path,
                       format.sample_rate,
                       format.channels,
                       format.frames,
                       rendered.latency,
                       latency_compensated,
                       rendered.input_level.peak(),
                       rendered.input_level.rms(),
                       rendered.output_level.peak(),
                       rendered.output_level.rms(),
                       rendered.wall_seconds};
}

}  // namespace render
