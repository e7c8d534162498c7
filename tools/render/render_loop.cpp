/*
 * Pushes the input through the plug-in block by block on a second thread while the calling thread
 * waits. For each block, read_block fills the planar input, process_block runs the plug-in, and
 * write_block interleaves and writes what remains after the skipped frames. Reading and writing
 * reuse one interleaved buffer, so the steps must keep this order. The threads share the atomic
 * done_ for progress and, under a mutex, the finished flag and final status.
 */
#include "render_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/clap_host/audio_buffers.h"
#include "framework/clap_host/output_event_list.h"
#include "interrupt.h"

namespace render {
namespace {

// Planar buffers for one block, plus the interleaved form the files use.
struct BlockBuffers {
  BlockBuffers(uint32_t channels, uint32_t block_size)
      : planar(channels, block_size), interleaved(size_t{channels} * block_size) {}
  clap_hosting::AudioBuffers planar;
  std::vector<float> interleaved;
};

class AudioThreadRun {
 public:
  explicit AudioThreadRun(RenderJob& job)
      : job_(job),
        channels_(job.reader.format().channels),
        input_frames_(job.reader.format().frames),
        buffers_(channels_, job.block_size) {}

  // An input of 1000 frames with 100 to skip runs for 1100: the last 100 are fed as silence to
  // push the delayed ending out.
  uint64_t total_frames() const { return input_frames_ + job_.skip_frames; }
  uint64_t done_frames() const { return done_.load(std::memory_order_relaxed); }

  // The enter and leave calls bracket the plug-in's work on this thread, whatever the outcome.
  // stop_processing follows only a successful start, but it also runs when a block failed.
  Status run() {
    Host& host = job_.plugin.host();
    host.enter_audio_thread();
    Status status;
    if (job_.plugin.start_processing()) {
      status = process_all();
      job_.plugin.stop_processing();
    } else {
      status = Failure{std::string(job_.plugin.name()) + " refused to start processing"};
    }
    host.leave_audio_thread();
    return status;
  }

 private:
  Status process_all() {
    uint64_t position = 0;
    while (position < total_frames()) {
      if (interrupted()) return Failure{"interrupted"};
      const auto frames =
          static_cast<uint32_t>(std::min<uint64_t>(job_.block_size, total_frames() - position));
      read_block(position, frames);
      if (Status s = process_block(position, frames); !s.ok()) return s;
      if (Status s = write_block(position, frames); !s.ok()) return s;
      position += frames;
      done_.store(position, std::memory_order_relaxed);
    }
    return {};
  }

  void read_block(uint64_t position, uint32_t frames) {
    std::vector<float>& interleaved = buffers_.interleaved;
    size_t got = 0;
    if (position < input_frames_) {
      got = job_.reader.read(interleaved.data(),
                             std::min<uint64_t>(frames, input_frames_ - position));
      // Only frames read from the file are metered, so the padding silence does not count towards
      // the input level.
      job_.input_level.add(interleaved.data(), got);
      if (job_.input_spectrum != nullptr) job_.input_spectrum->add(interleaved.data(), got);
    }
    // Past the end of the file (or a file shorter than its header said): silence.
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(got * channels_), interleaved.end(),
              0.0f);
    for (uint32_t c = 0; c < channels_; ++c) {
      float* input = buffers_.planar.input(c);
      for (uint32_t f = 0; f < frames; ++f) input[f] = interleaved[f * channels_ + c];
    }
  }

  Status process_block(uint64_t position, uint32_t frames) {
    job_.events.select_block(position, frames);
    // Copies, so whatever the plug-in writes into them (an output's constant mask) lasts a block.
    const clap_audio_buffer_t input = *buffers_.planar.input_buffer();
    clap_audio_buffer_t output = *buffers_.planar.output_buffer();
    const clap_process_t process{static_cast<int64_t>(position),
                                 frames,
                                 nullptr,
                                 &input,
                                 &output,
                                 1,
                                 1,
                                 job_.events.input(),
                                 clap_hosting::discarding_output_events()};
    // Only the error status stops the run. A plug-in that asks to sleep or reports a tail still
    // gets the remaining blocks, so the output keeps its full length.
    if (job_.plugin.process(process) == CLAP_PROCESS_ERROR) {
      return Failure{std::string(job_.plugin.name()) + " reported an error while processing"};
    }
    return {};
  }

  Status write_block(uint64_t position, uint32_t frames) {
    // Output frame `position + f` lands at `position + f - skip` in the file; the frames
    // processed in all number input + skip, so none lands past the input's length.
    const uint64_t first = std::max<uint64_t>(position, job_.skip_frames) - position;
    // With a skip of 100 and blocks of 64, the first block gives first = 100 and writes nothing;
    // the second starts at 64, gives first = 36 and writes its last 28 frames.
    if (first >= frames) return {};
    const uint64_t count = frames - first;
    std::vector<float>& interleaved = buffers_.interleaved;
    for (uint32_t c = 0; c < channels_; ++c) {
      const float* output = buffers_.planar.output(c);
      for (uint64_t f = 0; f < count; ++f) interleaved[f * channels_ + c] = output[first + f];
    }
    job_.output_level.add(interleaved.data(), count);
    if (job_.output_spectrum != nullptr) job_.output_spectrum->add(interleaved.data(), count);
    return job_.writer.write(interleaved.data(), count);
  }

  RenderJob& job_;
  uint32_t channels_;
  uint64_t input_frames_;
  // Must stay below channels_: members initialise in declaration order, and this one is built from
  // it.
  BlockBuffers buffers_;
  std::atomic<uint64_t> done_{0};
};

}  // namespace

Status render_stream(RenderJob& job, const ProgressReport& report) {
  AudioThreadRun run(job);
  std::mutex mutex;
  std::condition_variable finished_signal;
  bool finished = false;
  Status status;
  std::thread audio_thread([&] {
    Status result = run.run();
    const std::lock_guard lock(mutex);
    status = std::move(result);
    finished = true;
    finished_signal.notify_one();
  });
  for (;;) {
    {
      std::unique_lock lock(mutex);
      // Wakes when the audio thread finishes, or after 100 ms to report. The predicate covers a
      // finish that came before the wait began.
      if (finished_signal.wait_for(lock, std::chrono::milliseconds(100),
                                   [&] { return finished; })) {
        break;
      }
    }
    // The lock is already released here, so a slow report or plug-in callback does not keep the
    // audio thread from storing its result.
    report(run.done_frames());
    job.plugin.run_main_thread_callback();
  }
  audio_thread.join();
  // The loop can end with the last blocks still unreported, so a successful run reports once more.
  // After the join the count is final.
  if (status.ok()) report(run.done_frames());
  return status;
}

}  // namespace render
