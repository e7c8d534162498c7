// tessork-render: renders audio files through a CLAP plug-in from the command line.

#include <cstdio>
#include <string_view>
#include <vector>

#include "args.h"
#include "batch_command.h"
#include "interrupt.h"
#include "plot.h"
#include "render_command.h"

// Parses the arguments, runs either a batch or a single render, and maps the outcome to the exit
// status: 2 for bad arguments, 1 for a failed command or a batch that counts a failure, 0
// otherwise, help included. Interrupt handlers go in first, and the plot caches are released after
// a run whether or not it succeeded.
int main(int argc, char** argv) {
  render::catch_interrupts();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto options = render::parse_args(args);
  if (!options.ok()) {
    std::fprintf(stderr, "tessork-render: %s\n", options.error().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(render::usage_text().c_str(), stdout);
    return 0;
  }
  if (options->batch()) {
    const auto outcome = render::run_batch(*options);
    render::release_plot_caches();
    std::fflush(stdout);
    if (!outcome.ok()) {
      std::fprintf(stderr, "tessork-render: %s\n", outcome.error().c_str());
      return 1;
    }
    return outcome->failed == 0 ? 0 : 1;
  }
  const render::Status status = render::run_command(*options);
  render::release_plot_caches();
  std::fflush(stdout);
  if (!status.ok()) {
    std::fprintf(stderr, "tessork-render: %s\n", status.error().c_str());
    return 1;
  }
  return 0;
}
