/*
 * Renders many files in parallel with one loaded plug-in library. The calling thread validates
 * everything the files share, reads each header to build the task list, and starts the workers.
 * Workers claim tasks through an atomic index, publish their progress in atomics and mark the
 * tasks that succeeded. Meanwhile the calling thread polls those counters to draw progress, then
 * joins the workers before it reads the marks and totals the outcome.
 */
#include "batch_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "file_io.h"
#include "file_render.h"
#include "framework/clap_host/library.h"
#include "host.h"
#include "interrupt.h"
#include "progress.h"
#include "render_command.h"
#include "summary.h"

namespace render {
namespace {

struct FileTask {
  std::string input;
  std::string output;
  std::string plot;  // empty without --plots
  uint64_t frames = 0;
  int sample_rate = 0;
};

// stdout and stderr shared by the workers: whole lines, with the progress bar out of the way.
class Console {
 public:
  explicit Console(uint64_t total_frames)
      : progress_(stdout, isatty(STDOUT_FILENO) != 0, total_frames) {}

  // Every method takes the mutex, so a progress redraw cannot land in the middle of a worker's
  // text.
  void progress(uint64_t done_frames) {
    const std::lock_guard lock(mutex_);
    progress_.update(done_frames);
  }
  void finish() {
    const std::lock_guard lock(mutex_);
    progress_.finish();
  }
  void print(const std::string& text) {
    const std::lock_guard lock(mutex_);
    progress_.clear_line();
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }
  void error(const std::string& input, const std::string& message) {
    const std::lock_guard lock(mutex_);
    progress_.clear_line();
    // The two streams are buffered separately, so pending stdout output is pushed out before the
    // error is written.
    std::fflush(stdout);
    std::fprintf(stderr, "tessork-render: %s: %s\n", input.c_str(), message.c_str());
  }

 private:
  std::mutex mutex_;
  Progress progress_;
};

// Shared by all workers. The references are borrowed from run_batch, which joins every thread
// before its locals go away. The task list is not changed once the threads run, so it is read
// without a lock.
struct Batch {
  const Options& o;
  const clap_hosting::Library& library;
  const SharedInputs& shared;
  std::vector<FileTask> tasks;  // the files whose header could be read
  Console& console;
  std::atomic<size_t> next{0};
  std::atomic<uint64_t> finished_frames{0};
  std::vector<std::atomic<uint64_t>> current_frames;  // per worker, of the file in hand
  // Char rather than bool, because vector<bool> packs its flags into shared words and workers
  // marking neighbouring tasks would then race.
  std::vector<char> rendered;                         // per task, written by its worker
};

// Renders one file from opening to rename and returns its summary text. Both output files are
// created before the plug-in is, so an output that cannot be created is reported before any time
// goes into rendering. Every early return drops the local writer and plot uncommitted.
Result<std::string> render_task(Batch& b, Host& host, const FileTask& task,
                                std::atomic<uint64_t>& done) {
  auto reader = AudioReader::open(task.input);
  if (!reader.ok()) return Failure{reader.error()};
  const AudioFormat format = reader->format();
  const Existing existing = b.o.overwrite ? Existing::Replace : Existing::Keep;
  auto writer = AudioWriter::create(task.output, format.sample_rate, format.channels, existing);
  if (!writer.ok()) return Failure{writer.error()};
  std::optional<TempFile> plot;
  if (!task.plot.empty()) {
    auto temp = TempFile::create(task.plot, existing);
    if (!temp.ok()) return Failure{temp.error()};
    plot.emplace(std::move(*temp));
  }
  auto plugin = PluginInstance::create(b.library, host);
  if (!plugin.ok()) return Failure{plugin.error()};
  if (Status s = configure_plugin(**plugin, b.o, b.shared.state); !s.ok())
    return Failure{s.error()};
  const auto report = [&](uint64_t frames, uint64_t total) {
    // The total reported by the renderer need not equal the file's length, so progress is rescaled
    // to the file's own frames, the unit of the batch total. With 300 of 400 reported and a file
    // of 200 frames, 150 is stored. Capping at the total keeps a file from exceeding its share.
    const double share = static_cast<double>(std::min(frames, total)) / static_cast<double>(total);
    done.store(static_cast<uint64_t>(share * static_cast<double>(format.frames)),
               std::memory_order_relaxed);
  };
  auto rendered = render_file(**plugin, b.o, b.shared.midi ? &*b.shared.midi : nullptr, *reader,
                              *writer, plot.has_value(), report);
  if (!rendered.ok()) return Failure{rendered.error()};
  if (plot) {
    // Every byte is produced before the first rename, so a failure changes no file.
    auto png = draw_file_plot(task.input, (*plugin)->name(), *rendered);
    if (!png.ok()) return Failure{png.error()};
    if (Status s = plot->write_all(*png); !s.ok()) return Failure{s.error()};
  }
  if (Status s = writer->commit(); !s.ok()) return Failure{s.error()};
  if (plot) {
    if (Status s = plot->commit(); !s.ok()) return Failure{s.error()};
  }
  std::string text = format_summary(summary_of((*plugin)->name(), task.input, task.output, format,
                                               *rendered, b.o.latency_compensation));
  if (plot) text += "  plot     " + task.plot + "\n";
  return text;
}

// Runs on each worker thread until the tasks run out or an interrupt is seen. An interrupt is
// checked here only between files.
void work(Batch& b, size_t worker) {
  Host host;  // this thread is the main thread of its instances
  std::atomic<uint64_t>& done = b.current_frames[worker];
  for (;;) {
    // The atomic increment gives each index to exactly one worker. Indexes past the end are
    // harmless: each worker takes one and leaves.
    const size_t i = b.next.fetch_add(1);
    if (i >= b.tasks.size() || interrupted()) return;
    const FileTask& task = b.tasks[i];
    auto summary = render_task(b, host, task, done);
    // Cleared before the full length is added, so the displayed sum may dip briefly instead of
    // counting this file twice. Failed files add their length too, otherwise the progress could
    // not reach the total.
    done.store(0, std::memory_order_relaxed);
    b.finished_frames.fetch_add(task.frames, std::memory_order_relaxed);
    if (summary.ok()) {
      b.rendered[i] = 1;
      b.console.print(*summary);
    } else {
      b.console.error(task.input, summary.error());
    }
  }
}

Status prepare_out_dir(const std::string& dir) {
  // An existing path is accepted at first, then checked with stat, because EEXIST is also what a
  // plain file of that name gives. A link to a folder passes, as stat follows it. Missing parent
  // folders are not created.
  if (mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) {
    struct stat info {};
    if (stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    return Failure{"cannot write to " + dir + ": not a folder"};
  }
  return Failure{"cannot write to " + dir + ": " + std::strerror(errno)};
}

// Settings the plug-in rejects would fail every file alike, so one trial instance checks them.
Status check_settings(const clap_hosting::Library& library, const Options& o,
                      const SharedInputs& shared) {
  // Declared before the plug-in so that it is destroyed after it.
  Host host;
  auto plugin = PluginInstance::create(library, host);
  if (!plugin.ok()) return Failure{plugin.error()};
  return configure_plugin(**plugin, o, shared.state);
}

// Never more workers than tasks, and at least one: 3 tasks on 8 cores give 3 workers, 20 tasks
// with 4 jobs give 4. The inner max covers hardware_concurrency returning 0 when the count is
// unknown. With no tasks, the single worker ends at once and the run still reaches its summary.
uint32_t worker_count(const Options& o, size_t tasks) {
  const uint32_t wanted = o.jobs != 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  return static_cast<uint32_t>(std::clamp<size_t>(tasks, 1, wanted));
}

}  // namespace

Result<BatchOutcome> run_batch(const Options& o) {
  auto shared = read_shared_inputs(o);
  if (!shared.ok()) return Failure{shared.error()};
  auto plugin_path =
      o.plugin_path.empty() ? default_plugin_path() : Result<std::string>(o.plugin_path);
  if (!plugin_path.ok()) return Failure{plugin_path.error()};
  auto library = clap_hosting::Library::open(*plugin_path);
  if (!library.ok()) return Failure{library.error()};
  if (Status s = check_settings(*library, o, *shared); !s.ok()) return Failure{s.error()};
  // Comes after the settings check, so a rejected setting does not leave a new, empty folder
  // behind.
  if (Status s = prepare_out_dir(o.out_dir); !s.ok()) return Failure{s.error()};

  // Headers first: the progress line needs the total, and an unreadable file fails at once.
  BatchOutcome outcome{o.inputs.size(), 0};
  std::vector<FileTask> tasks;
  uint64_t total_frames = 0;
  for (const std::string& input : o.inputs) {
    auto reader = AudioReader::open(input);
    if (!reader.ok()) {
      // Written straight to stderr, since no progress line or worker exists yet.
      std::fprintf(stderr, "tessork-render: %s: %s\n", input.c_str(), reader.error().c_str());
      ++outcome.failed;
      continue;
    }
    const std::filesystem::path name = std::filesystem::path(input).filename();
    const std::filesystem::path dir(o.out_dir);
    // The output keeps the input's file name, extension included, so its format follows the
    // input's: in/take.flac becomes out/take.flac, and its picture out/take.png.
    tasks.push_back({input, (dir / name).string(),
                     o.plots ? (dir / name).replace_extension(".png").string() : "",
                     reader->format().frames, reader->format().sample_rate});
    total_frames += reader->format().frames;
  }

  Console console(total_frames);
  const uint32_t workers = worker_count(o, tasks.size());
  Batch b{o, *library, *shared, std::move(tasks), console, {}, {}, {}, {}};
  // Atomics cannot be copied or moved, so the vector cannot grow; it is built at full size and
  // moved in whole before any thread starts.
  b.current_frames = std::vector<std::atomic<uint64_t>>(workers);
  b.rendered.assign(b.tasks.size(), 0);
  const auto start = std::chrono::steady_clock::now();
  std::mutex mutex;
  std::condition_variable ended_signal;
  uint32_t ended = 0;
  std::vector<std::thread> threads;
  for (uint32_t w = 0; w < workers; ++w) {
    // The worker number is captured by value because the loop variable changes while the thread is
    // starting. The rest is captured by reference and outlives the threads.
    threads.emplace_back([&, w] {
      work(b, w);
      const std::lock_guard lock(mutex);
      ++ended;
      ended_signal.notify_one();
    });
  }
  for (;;) {
    {
      std::unique_lock lock(mutex);
      // Wakes about every 100 ms to redraw, or as soon as the last worker has signalled. The
      // predicate is tested under the mutex, so a signal sent before the wait begins is not lost.
      if (ended_signal.wait_for(lock, std::chrono::milliseconds(100),
                                [&] { return ended == workers; })) {
        break;
      }
    }
    uint64_t done = b.finished_frames.load(std::memory_order_relaxed);
    for (const auto& frames : b.current_frames) done += frames.load(std::memory_order_relaxed);
    console.progress(done);
  }
  // Joining also makes the workers' plain writes to the rendered flags visible to this thread.
  for (std::thread& t : threads) t.join();
  // An interrupted run returns a failure without a batch summary; files already committed stay in
  // place.
  if (interrupted()) return Failure{"interrupted"};
  console.finish();

  BatchSummary summary{
      outcome.files, outcome.failed, 0,
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), workers};
  // Header failures are already counted, so only unfinished tasks are added. With 5 inputs, one
  // unreadable and one failing to render, the result is 2 failed, and the audio seconds cover the
  // other 3.
  for (size_t i = 0; i < b.tasks.size(); ++i) {
    if (b.rendered[i] != 0) {
      summary.audio_seconds += static_cast<double>(b.tasks[i].frames) / b.tasks[i].sample_rate;
    } else {
      ++outcome.failed;
    }
  }
  summary.failed = outcome.failed;
  std::fputs(format_batch_summary(summary).c_str(), stdout);
  return outcome;
}

}  // namespace render
