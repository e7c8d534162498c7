#pragma once
// The command line of tessork-render, parsed into plain options; nothing here touches files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace render {

struct ParamAssignment {
  std::string id;    // text id, numeric id or display name
  std::string text;  // handed to the plug-in's own text_to_value
};

inline constexpr uint32_t kDefaultBlockSize = 512;
inline constexpr uint32_t kMaxBlockSize = 65536;
inline constexpr uint32_t kMaxJobs = 256;

struct Options {
  std::string input;
  std::string output;
  std::string plugin_path;  // empty: the built or installed Tessork.clap
  std::vector<ParamAssignment> assignments;
  std::string midi_path;
  std::string state_path;
  std::string save_state_path;
  std::string plot_path;
  uint32_t block_size = kDefaultBlockSize;
  bool list_params = false;
  bool latency_compensation = true;
  bool help = false;
  // The batch form: every input rendered into out_dir under its own name.
  std::vector<std::string> inputs;
  std::string out_dir;
  uint32_t jobs = 0;  // 0: one per core
  bool overwrite = false;
  bool plots = false;  // a picture beside each output

  bool renders() const { return !input.empty(); }
  bool batch() const { return !out_dir.empty(); }
};

// `args` excludes the program name.
Result<Options> parse_args(std::span<const std::string_view> args);

std::string usage_text();

}  // namespace render
