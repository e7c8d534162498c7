/*
 * Runs one invocation from options to written files. run_command reads the inputs, creates the
 * outputs, opens the library, creates and configures the plug-in, renders when the options ask for
 * it, and hands the results to finish_outputs. Each stage returns a Status or Result, and a
 * failure ends the run before later stages start. Without a render there is no audio reader, audio
 * writer or Rendered, yet a state can still be saved.
 */
#include "render_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "audio_file.h"
#include "file_io.h"
#include "file_render.h"
#include "framework/clap_host/library.h"
#include "host.h"
#include "plugin_instance.h"
#include "plugin_state.h"
#include "progress.h"
#include "summary.h"

namespace render {
namespace {

// Everything read from disk before the plug-in is touched.
struct Inputs {
  // Filled only when the options ask for a render; create_outputs makes an audio writer only if
  // this is set.
  std::optional<AudioReader> audio;
  SharedInputs shared;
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
  auto shared = read_shared_inputs(o);
  if (!shared.ok()) return Failure{shared.error()};
  in.shared = std::move(*shared);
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
  // Pairs each path with the optional it fills. An empty path means that output was not asked for,
  // and its optional stays empty, which is what finish_outputs tests.
  for (auto [path, file] : {std::pair{&o.plot_path, &out.plot}, {&o.save_state_path, &out.state}}) {
    if (path->empty()) continue;
    auto temp = TempFile::create(*path);
    if (!temp.ok()) return Failure{temp.error()};
    file->emplace(std::move(*temp));
  }
  return out;
}

Status write_and_commit(TempFile& file, const std::vector<uint8_t>& bytes) {
  if (Status s = file.write_all(bytes); !s.ok()) return s;
  return file.commit();
}

// Produces every remaining byte before the first rename, so a failure leaves no file changed.
Status finish_outputs(PluginInstance& plugin, const Options& o, Outputs& out, Rendered* rendered) {
  std::vector<uint8_t> png;
  // This runs after the render, so the plug-in saves its state as it stands then. Saving and
  // drawing come before the commits because either can fail.
  if (out.state) {
    if (Status s = save_state(plugin, *out.state); !s.ok()) return s;
  }
  if (out.plot && rendered != nullptr) {
    auto drawn = draw_file_plot(o.input, plugin.name(), *rendered);
    if (!drawn.ok()) return Failure{drawn.error()};
    png = std::move(*drawn);
  }
  if (out.audio) {
    if (Status s = out.audio->commit(); !s.ok()) return s;
  }
  if (out.plot) {
    if (Status s = write_and_commit(*out.plot, png); !s.ok()) return s;
  }
  if (out.state) return out.state->commit();
  return {};
}

}  // namespace

Result<std::string> default_plugin_path() {
  std::vector<std::string> candidates;
  if (const std::string built = TESSORK_BUILT_PLUGIN; !built.empty()) candidates.push_back(built);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    candidates.push_back(std::string(home) + "/.clap/Tessork.clap");
  }
  // Passing an error_code keeps is_regular_file from throwing; a candidate that cannot be examined
  // counts as absent and the next one is tried.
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

  // The order of these declarations matters, since destruction runs backwards: the plug-in goes
  // first, then the library it came from, then the host it refers to.
  Host host;
  auto library = clap_hosting::Library::open(*plugin_path);
  if (!library.ok()) return Failure{library.error()};
  auto plugin = PluginInstance::create(*library, host);
  if (!plugin.ok()) return Failure{plugin.error()};
  if (Status s = configure_plugin(**plugin, o, in->shared.state); !s.ok()) return s;

  std::optional<Rendered> rendered;
  if (o.renders()) {
    // Created by the first report, because the total is not known here until then. If no report
    // comes, there is no bar to finish.
    std::optional<Progress> progress;
    const auto report = [&](uint64_t done, uint64_t total) {
      if (!progress) progress.emplace(stdout, isatty(STDOUT_FILENO) != 0, total);
      progress->update(done);
    };
    auto result = render_file(**plugin, o, in->shared.midi ? &*in->shared.midi : nullptr,
                              *in->audio, *out->audio, out->plot.has_value(), report);
    if (!result.ok()) return Failure{result.error()};
    if (progress) progress->finish();
    rendered.emplace(std::move(*result));
  }
  if (Status s = finish_outputs(**plugin, o, *out, rendered ? &*rendered : nullptr); !s.ok()) {
    return s;
  }
  if (rendered) {
    const RenderSummary summary =
        summary_of((*plugin)->name(), o.input, o.output, in->audio->format(), *rendered,
                   o.latency_compensation);
    // fputs rather than printf, since the text holds file paths and a % in one must not be read as
    // a format.
    std::fputs(format_summary(summary).c_str(), stdout);
  }
  if (!o.save_state_path.empty()) std::printf("state saved to %s\n", o.save_state_path.c_str());
  if (!o.plot_path.empty()) std::printf("plot written to %s\n", o.plot_path.c_str());
  return {};
}

}  // namespace render
