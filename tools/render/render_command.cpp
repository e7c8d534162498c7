#include "render_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "audio_file.h"
#include "audio_layout.h"
#include "clap_loader.h"
#include "event_list.h"
#include "file_io.h"
#include "host.h"
#include "level_meter.h"
#include "midi_reader.h"
#include "midi_timing.h"
#include "note_events.h"
#include "param_table.h"
#include "plot.h"
#include "plugin_instance.h"
#include "plugin_state.h"
#include "progress.h"
#include "render_loop.h"
#include "summary.h"

namespace render {
namespace {

// Longer than any lookahead a real plug-in needs; compensating more would mean rendering
// minutes of silence for a plug-in that reports garbage.
constexpr uint32_t kMaxLatencySeconds = 60;

// Everything read from disk before the plug-in is touched.
struct Inputs {
  std::optional<AudioReader> audio;
  std::optional<MidiSong> midi;
  std::optional<std::vector<uint8_t>> state;
};

// Every file the run will write, created up front so an unwritable path fails before any work.
struct Outputs {
  std::optional<AudioWriter> audio;
  std::optional<TempFile> plot;
  std::optional<TempFile> state;
};

Result<Inputs> read_inputs(const Options& o) {
  Inputs in;
  if (o.renders()) {
    auto audio = AudioReader::open(o.input);
    if (!audio.ok()) return Failure{audio.error()};
    in.audio.emplace(std::move(*audio));
  }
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

Result<Outputs> create_outputs(const Options& o, const Inputs& in) {
  Outputs out;
  if (in.audio) {
    const AudioFormat& format = in.audio->format();
    auto audio = AudioWriter::create(o.output, format.sample_rate, format.channels);
    if (!audio.ok()) return Failure{audio.error()};
    out.audio.emplace(std::move(*audio));
  }
  for (auto [path, file] : {std::pair{&o.plot_path, &out.plot}, {&o.save_state_path, &out.state}}) {
    if (path->empty()) continue;
    auto temp = TempFile::create(*path);
    if (!temp.ok()) return Failure{temp.error()};
    file->emplace(std::move(*temp));
  }
  return out;
}

Status configure_plugin(PluginInstance& plugin, const Options& o, const Inputs& in) {
  if (in.state) {
    if (Status s = load_state(plugin, *in.state); !s.ok()) {
      return Failure{s.error() + " in " + o.state_path};
    }
  }
  const ParamTable params = ParamTable::read(plugin);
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

struct Rendered {
  uint32_t latency;
  LevelMeter input_level;
  LevelMeter output_level;
  double wall_seconds;
};

Result<Rendered> render_file(PluginInstance& plugin, const Options& o, Inputs& in,
                             AudioWriter& writer) {
  const AudioFormat format = in.audio->format();
  if (Status s = select_audio_layout(plugin, format.channels); !s.ok()) return Failure{s.error()};
  plugin.prefer_offline_render();
  if (Status s = plugin.activate(format.sample_rate, o.block_size); !s.ok()) {
    return Failure{s.error()};
  }
  const uint32_t latency = plugin.latency();
  if (o.latency_compensation &&
      latency > kMaxLatencySeconds * static_cast<uint64_t>(format.sample_rate)) {
    return Failure{std::string(plugin.name()) + " reports an implausible latency of " +
                   std::to_string(latency) + " samples"};
  }
  const uint32_t skip = o.latency_compensation ? latency : 0;
  EventList events;
  if (in.midi) {
    const auto notes = notes_at_rate(*in.midi, static_cast<uint32_t>(format.sample_rate));
    if (Status s = add_note_events(plugin, notes, format.frames + skip, events); !s.ok()) {
      return Failure{s.error()};
    }
  }
  Rendered rendered{latency, LevelMeter(format.channels, format.sample_rate),
                    LevelMeter(format.channels, format.sample_rate), 0};
  RenderJob job{plugin,
                events,
                *in.audio,
                writer,
                o.block_size,
                skip,
                rendered.input_level,
                rendered.output_level};
  Progress progress(stdout, isatty(STDOUT_FILENO) != 0, format.frames + skip);
  const auto start = std::chrono::steady_clock::now();
  if (Status s = render_stream(job, progress); !s.ok()) return Failure{s.error()};
  rendered.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  plugin.deactivate();
  return rendered;
}

Status write_and_commit(TempFile& file, const std::vector<uint8_t>& bytes) {
  if (Status s = file.write_all(bytes); !s.ok()) return s;
  return file.commit();
}

// Produces every remaining byte before the first rename, so a failure leaves no file changed.
Status finish_outputs(PluginInstance& plugin, const Options& o, Outputs& out,
                      const Rendered* rendered) {
  std::vector<uint8_t> state, png;
  if (out.state) {
    auto saved = save_state(plugin);
    if (!saved.ok()) return Failure{saved.error()};
    state = std::move(*saved);
  }
  if (out.plot && rendered != nullptr) {
    const LevelPlot plot{std::filesystem::path(o.input).filename().string() + " through " +
                             plugin.name() + ": short-term level (400 ms RMS)",
                         kShortTermHopSeconds, rendered->input_level.short_term_db(),
                         rendered->output_level.short_term_db()};
    auto drawn = draw_level_plot(plot);
    if (!drawn.ok()) return Failure{drawn.error()};
    png = std::move(*drawn);
  }
  if (out.audio) {
    if (Status s = out.audio->commit(); !s.ok()) return s;
  }
  if (out.plot) {
    if (Status s = write_and_commit(*out.plot, png); !s.ok()) return s;
  }
  if (out.state) return write_and_commit(*out.state, state);
  return {};
}

}  // namespace

Result<std::string> default_plugin_path() {
  std::vector<std::string> candidates;
  if (const std::string built = TESSORK_BUILT_PLUGIN; !built.empty()) candidates.push_back(built);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    candidates.push_back(std::string(home) + "/.clap/Tessork.clap");
  }
  std::error_code error;
  for (const std::string& path : candidates) {
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return Failure{"no Tessork.clap found (build it, or pass --plugin PATH)"};
}

Status run_command(const Options& o) {
  auto in = read_inputs(o);
  if (!in.ok()) return Failure{in.error()};
  auto out = create_outputs(o, *in);
  if (!out.ok()) return Failure{out.error()};
  auto plugin_path =
      o.plugin_path.empty() ? default_plugin_path() : Result<std::string>(o.plugin_path);
  if (!plugin_path.ok()) return Failure{plugin_path.error()};

  Host host;
  auto library = ClapLibrary::open(*plugin_path);
  if (!library.ok()) return Failure{library.error()};
  auto plugin = PluginInstance::create(*library, host);
  if (!plugin.ok()) return Failure{plugin.error()};
  if (Status s = configure_plugin(**plugin, o, *in); !s.ok()) return s;

  std::optional<Rendered> rendered;
  if (o.renders()) {
    auto result = render_file(**plugin, o, *in, *out->audio);
    if (!result.ok()) return Failure{result.error()};
    rendered.emplace(std::move(*result));
  }
  if (Status s = finish_outputs(**plugin, o, *out, rendered ? &*rendered : nullptr); !s.ok()) {
    return s;
  }
  if (rendered) {
    const AudioFormat& format = in->audio->format();
    const RenderSummary summary{(*plugin)->name(),
                                o.input,
                                o.output,
                                format.sample_rate,
                                format.channels,
                                format.frames,
                                rendered->latency,
                                o.latency_compensation,
                                rendered->input_level.peak(),
                                rendered->input_level.rms(),
                                rendered->output_level.peak(),
                                rendered->output_level.rms(),
                                rendered->wall_seconds};
    std::fputs(format_summary(summary).c_str(), stdout);
  }
  if (!o.save_state_path.empty()) std::printf("state saved to %s\n", o.save_state_path.c_str());
  if (!o.plot_path.empty()) std::printf("plot written to %s\n", o.plot_path.c_str());
  return {};
}

}  // namespace render
