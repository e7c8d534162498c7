#pragma once
// What tessork-render does with its options: check every input and output first, load the
// plug-in, apply state and parameters, render, then commit every output file together. [main]

#include <string>

#include "args.h"
#include "result.h"

namespace render {

// The plug-in loaded without --plugin: the build's Tessork.clap, else the installed one.
Result<std::string> default_plugin_path();

// Prints listings, progress and the summary on stdout; returns the error for stderr.
Status run_command(const Options& options);

}  // namespace render
