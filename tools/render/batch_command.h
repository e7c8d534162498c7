#pragma once
// The batch form: every input rendered into --out-dir under its own name, -j files at a time.
// The library is opened once; each worker thread owns a Host, is the main thread of the
// plug-in instances it creates (a fresh one per file, so each output equals a single-file
// render) and runs their audio on a thread of its own. The calling thread draws one progress
// line for the batch; each file's summary, or its one-line error, is printed as it ends. [main]

#include <cstddef>

#include "args.h"
#include "result.h"

namespace render {

struct BatchOutcome {
  size_t files = 0;
  size_t failed = 0;
};

// A failure (plug-in, settings, MIDI or state file, output folder) stops the run before any
// file is rendered; a file's own failure is printed and counted, and the others go on.
Result<BatchOutcome> run_batch(const Options& o);

}  // namespace render
