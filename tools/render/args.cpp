#include "args.h"

#include <charconv>
#include <filesystem>
#include <map>

namespace render {
namespace {

struct Parser {
  std::span<const std::string_view> args;
  size_t next = 0;
  Options options;
  std::vector<std::string_view> positionals;
};

Result<std::string_view> take_value(Parser& p, std::string_view option,
                                    std::optional<std::string_view> inline_value) {
  if (inline_value) return *inline_value;
  if (p.next >= p.args.size()) return Failure{std::string(option) + " needs a value"};
  return p.args[p.next++];
}

Status parse_block_size(std::string_view text, uint32_t& out) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > kMaxBlockSize) {
    return Failure{"--block needs a whole number from 1 to " + std::to_string(kMaxBlockSize) +
                   ", not '" + std::string(text) + "'"};
  }
  out = value;
  return {};
}

Status parse_jobs(std::string_view text, uint32_t& out) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxJobs) {
    return Failure{"-j needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not '" +
                   std::string(text) + "'"};
  }
  out = value;
  return {};
}

Status parse_assignment(std::string_view text, std::vector<ParamAssignment>& out) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    return Failure{"--set needs ID=TEXT, not '" + std::string(text) + "'"};
  }
  out.push_back({std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))});
  return {};
}

Status parse_option(Parser& p, std::string_view arg) {
  std::optional<std::string_view> inline_value;
  std::string_view name = arg;
  if (const size_t equals = arg.find('='); equals != std::string_view::npos) {
    name = arg.substr(0, equals);
    inline_value = arg.substr(equals + 1);
  } else if (arg.size() > 2 && arg.substr(0, 2) == "-j") {  // -j4, as make writes it
    name = arg.substr(0, 2);
    inline_value = arg.substr(2);
  }
  Options& o = p.options;
  const auto flag = [&](bool& target) -> Status {
    if (inline_value) return Failure{std::string(name) + " takes no value"};
    target = true;
    return {};
  };
  const auto text = [&](std::string& target) -> Status {
    auto value = take_value(p, name, inline_value);
    if (!value.ok()) return Failure{value.error()};
    target = std::string(*value);
    return {};
  };
  if (name == "--help" || name == "-h") return flag(o.help);
  if (name == "--list-params") return flag(o.list_params);
  if (name == "--no-latency-compensation") {
    bool off = false;
    Status status = flag(off);
    o.latency_compensation = !off;
    return status;
  }
  if (name == "--plugin") return text(o.plugin_path);
  if (name == "--midi") return text(o.midi_path);
  if (name == "--state") return text(o.state_path);
  if (name == "--save-state") return text(o.save_state_path);
  if (name == "--plot") return text(o.plot_path);
  if (name == "--out-dir") return text(o.out_dir);
  if (name == "--overwrite") return flag(o.overwrite);
  if (name == "--plots") return flag(o.plots);
  if (name == "-j" || name == "--jobs") {
    auto value = take_value(p, name, inline_value);
    if (!value.ok()) return Failure{value.error()};
    return parse_jobs(*value, o.jobs);
  }
  if (name == "--block" || name == "--set") {
    auto value = take_value(p, name, inline_value);
    if (!value.ok()) return Failure{value.error()};
    return name == "--block" ? parse_block_size(*value, o.block_size)
                             : parse_assignment(*value, o.assignments);
  }
  return Failure{"unknown option '" + std::string(name) + "' (see --help)"};
}

// Two inputs of the same name would write one output (or picture) twice.
Status check_batch_names(const Options& o) {
  std::map<std::string, std::string> writers;  // output name -> input
  for (const std::string& input : o.inputs) {
    const std::filesystem::path name = std::filesystem::path(input).filename();
    std::vector<std::string> outputs{name.string()};
    if (o.plots) outputs.push_back(std::filesystem::path(name).replace_extension(".png").string());
    for (const std::string& output : outputs) {
      const auto [at, added] = writers.emplace(output, input);
      if (!added) {
        return Failure{"'" + at->second + "' and '" + input + "' would both write " + output +
                       " in " + o.out_dir};
      }
    }
  }
  return {};
}

Status check_batch(Parser& p) {
  Options& o = p.options;
  if (p.positionals.empty()) return Failure{"missing INPUT before --out-dir (see --help)"};
  if (!o.plot_path.empty()) {
    return Failure{"--plot FILE draws a single render; with --out-dir, --plots draws each"};
  }
  if (o.list_params || !o.save_state_path.empty()) {
    return Failure{"--list-params and --save-state need a single INPUT and OUTPUT"};
  }
  for (const std::string_view input : p.positionals) o.inputs.emplace_back(input);
  return check_batch_names(o);
}

Status check_positionals(Parser& p) {
  Options& o = p.options;
  if (o.batch()) return check_batch(p);
  if (o.jobs != 0 || o.overwrite || o.plots) {
    return Failure{"-j, --overwrite and --plots need --out-dir"};
  }
  if (p.positionals.size() > 2) {
    return Failure{"unexpected argument '" + std::string(p.positionals[2]) + "' (see --help)"};
  }
  if (p.positionals.size() == 1) return Failure{"missing OUTPUT after INPUT (see --help)"};
  if (p.positionals.size() == 2) {
    o.input = std::string(p.positionals[0]);
    o.output = std::string(p.positionals[1]);
    return {};
  }
  if (!o.list_params && o.save_state_path.empty()) {
    return Failure{"missing INPUT and OUTPUT (see --help)"};
  }
  if (!o.midi_path.empty() || !o.plot_path.empty()) {
    return Failure{"--midi and --plot need INPUT and OUTPUT"};
  }
  return {};
}

}  // namespace

Result<Options> parse_args(std::span<const std::string_view> args) {
  Parser p{args, 0, {}, {}};
  while (p.next < args.size()) {
    const std::string_view arg = args[p.next++];
    if (arg.size() > 1 && arg[0] == '-') {
      if (Status status = parse_option(p, arg); !status.ok()) return Failure{status.error()};
      if (p.options.help) return p.options;
    } else {
      p.positionals.push_back(arg);
    }
  }
  if (Status status = check_positionals(p); !status.ok()) return Failure{status.error()};
  return p.options;
}

std::string usage_text() {
  return R"(usage: tessork-render INPUT OUTPUT [options]
       tessork-render --list-params [--plugin PATH] [--state FILE] [--set ID=TEXT ...]
       tessork-render --save-state FILE [--plugin PATH] [--state FILE] [--set ID=TEXT ...]
       tessork-render INPUT... --out-dir DIR [-j N] [--overwrite] [--plots] [options]

Renders an audio file (WAV, FLAC or AIFF; mono or stereo) through a CLAP plug-in.
OUTPUT's extension picks its format: .wav and .aiff hold 32-bit float, .flac 24-bit.

options:
  --plugin PATH              the .clap to load (default: the built or installed Tessork.clap)
  --set ID=TEXT              set a parameter from its text form, e.g. --set note=F1 (repeatable);
                             ID is the parameter's text id, numeric id or display name
  --midi FILE.mid            send the file's notes to the plug-in, sample-accurate
  --state FILE               load a state saved by the plug-in before rendering
  --save-state FILE          save the plug-in's state after rendering
  --list-params              list the parameters with ranges, defaults and current values
  --block N                  frames per processing block, 1 to 65536 (default 512)
  --no-latency-compensation  keep the plug-in's delay instead of aligning output with input
  --plot FILE.png            draw input and output short-term level over time
                             and below it the gain map: output/input gain by time and frequency
  --out-dir DIR              render every INPUT to DIR under its own name, with the same options;
                             a file that fails is reported and the others go on
  -j, --jobs N               render N files at a time, one plug-in instance each (default: one
                             per core)
  --overwrite                with --out-dir: replace outputs that exist (default: fail that file)
  --plots                    with --out-dir: draw each file's plot as NAME.png beside its output
  -h, --help                 show this text

exit status: 0 when every file was written, 1 when the run failed (nothing is written then),
2 for a bad command line.
With --out-dir: 0 when every file was written, 1 when any failed (its output is not written).
)";
}

}  // namespace render
