#include "args.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace render {
namespace {

// Our own messages leave an option's callback as this, and parse_args turns them into values.
struct Rejected {
  std::string message;
};

// CLI11 reads a reversed copy of the words from its back, so what is left of it tells which word
// it read last: the one an option's callback or a CLI11 error is about.
class Words {
 public:
  explicit Words(std::span<const std::string_view> args)
      : all_(args.begin(), args.end()), pending_(all_.rbegin(), all_.rend()) {}

  std::vector<std::string>& pending() { return pending_; }
  std::string_view last_read() const { return all_[all_.size() - pending_.size() - 1]; }

 private:
  std::vector<std::string> all_;
  std::vector<std::string> pending_;
};

// "--block=256" and "-j=4" name --block and -j.
std::string_view name_of(std::string_view word) {
  return word.substr(0, word.find('='));
}

bool looks_like_option(std::string_view word) {
  return word.size() > 1 && word[0] == '-';
}

std::string unknown_option(std::string_view word) {
  return "unknown option '" + std::string(name_of(word)) + "' (see --help)";
}

// Decimal only: CLI11 2.1's integer conversion takes "0x10", "+5" and " 5", and reads "010" as 8.
uint32_t whole_number(std::string_view text, std::string_view option, uint32_t max) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max) {
    throw Rejected{std::string(option) + " needs a whole number from 1 to " + std::to_string(max) +
                   ", not '" + std::string(text) + "'"};
  }
  return value;
}

ParamAssignment assignment(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    throw Rejected{"--set needs ID=TEXT, not '" + text + "'"};
  }
  return {text.substr(0, equals), text.substr(equals + 1)};
}

// CLI11 reads "-hx" as -h then -x, and "--plots=" or "--plots=no" as --plots; a flag's word must
// be its bare name.
void check_flag_word(std::string_view word) {
  const std::string_view name = name_of(word);
  if (name.size() > 2 && name[1] != '-') throw Rejected{unknown_option(word)};
  if (name.size() < word.size()) throw Rejected{std::string(name) + " takes no value"};
}

// CLI11 takes whatever follows a short option's letter as its value; a word is split at '=' first,
// so "-j=4" means 4 and "-jx=4" names an unknown -jx.
std::string_view short_value(std::string_view word, std::string_view value) {
  if (word.size() <= 2 || word.substr(2) != value) return value;  // a word of its own
  const size_t equals = word.find('=');
  if (equals == std::string_view::npos) return value;  // "-j4", as make writes it
  if (equals > 2) throw Rejected{unknown_option(word)};
  return word.substr(3);
}

// Every option acts as it is read, so the first bad word in the command line is the one reported.
void declare(CLI::App& app, const Words& words, Options& o) {
  app.set_help_flag();
  app.allow_extras();  // positionals and unknown options, kept in order for parse_args
  const auto flag = [&](const std::string& names, std::function<void()> set) {
    app.add_option(names,
                   [&words, set](const CLI::results_t&) {
                     check_flag_word(words.last_read());
                     set();
                     return true;
                   })
        ->expected(0)
        ->trigger_on_parse();
  };
  flag("-h,--help", [] { throw CLI::CallForHelp(); });  // the words after it are not read
  flag("--list-params", [&o] { o.list_params = true; });
  flag("--no-latency-compensation", [&o] { o.latency_compensation = false; });
  flag("--overwrite", [&o] { o.overwrite = true; });
  flag("--plots", [&o] { o.plots = true; });
  for (const auto& [name, target] :
       {std::pair{"--plugin", &o.plugin_path}, std::pair{"--midi", &o.midi_path},
        std::pair{"--state", &o.state_path}, std::pair{"--save-state", &o.save_state_path},
        std::pair{"--plot", &o.plot_path}, std::pair{"--out-dir", &o.out_dir}}) {
    app.add_option(name, *target)->trigger_on_parse();
  }
  const auto value = [&](const std::string& names, auto take) {
    app.add_option(names,
                   [take](const CLI::results_t& results) {
                     take(results.front());
                     return true;
                   })
        ->trigger_on_parse();
  };
  value("--set", [&o](const std::string& text) { o.assignments.push_back(assignment(text)); });
  value("--block", [&o](const std::string& text) {
    o.block_size = whole_number(text, "--block", kMaxBlockSize);
  });
  value("-j,--jobs", [&o, &words](const std::string& text) {
    o.jobs = whole_number(short_value(words.last_read(), text), "-j", kMaxJobs);
  });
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

Status check_batch(Options& o, std::vector<std::string> positionals) {
  if (positionals.empty()) return Failure{"missing INPUT before --out-dir (see --help)"};
  if (!o.plot_path.empty()) {
    return Failure{"--plot FILE draws a single render; with --out-dir, --plots draws each"};
  }
  if (o.list_params || !o.save_state_path.empty()) {
    return Failure{"--list-params and --save-state need a single INPUT and OUTPUT"};
  }
  o.inputs = std::move(positionals);
  return check_batch_names(o);
}

Status check_positionals(Options& o, std::vector<std::string> positionals) {
  if (o.batch()) return check_batch(o, std::move(positionals));
  if (o.jobs != 0 || o.overwrite || o.plots) {
    return Failure{"-j, --overwrite and --plots need --out-dir"};
  }
  if (positionals.size() > 2) {
    return Failure{"unexpected argument '" + positionals[2] + "' (see --help)"};
  }
  if (positionals.size() == 1) return Failure{"missing OUTPUT after INPUT (see --help)"};
  if (positionals.size() == 2) {
    o.input = positionals[0];
    o.output = positionals[1];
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
  Words words(args);
  Options o;
  CLI::App app;
  std::optional<std::string> error;
  try {
    declare(app, words, o);
    app.parse(words.pending());
  } catch (const CLI::CallForHelp&) {
    o.help = true;
  } catch (const Rejected& rejected) {
    error = rejected.message;
  } catch (const CLI::ArgumentMismatch&) {  // the last word is an option that needs a value
    error = std::string(name_of(words.last_read())) + " needs a value";
  } catch (const CLI::Error& other) {  // none that these options raise; still, none leaves here
    error = other.what();
  }
  // CLI11 keeps what it does not know in command-line order, so an unknown option among it came
  // before any error above, and before a help flag that stopped the reading.
  std::vector<std::string> positionals;
  for (std::string& word : app.remaining()) {
    if (looks_like_option(word)) return Failure{unknown_option(word)};
    positionals.push_back(std::move(word));
  }
  if (error) return Failure{*error};
  if (o.help) return o;
  if (Status status = check_positionals(o, std::move(positionals)); !status.ok()) {
    return Failure{status.error()};
  }
  return o;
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
