/*
 * Renders whole buffers through a fresh engine, cutting them into runs so that note events and
 * snapshots fall on their exact frames. Errors return before any audio is processed. The output is
 * as long as the input, so the last latency() frames of input never come out.
 */
#include "tessork/core/tests/offline_render.h"

#include <algorithm>

#include "framework/plugin/fpu_guard.h"
#include "tessork/core/engine.h"

namespace tessork {

dsp::Result<OfflineResult> render_offline(const OfflineRequest& request) {
  const bool stereo = !request.right.empty();
  if (stereo && request.right.size() != request.left.size()) {
    return dsp::Status::error("channel lengths differ");
  }
  auto created = Engine::create(request.sample_rate, stereo ? 2 : 1);
  if (!created) return dsp::Status::error(created.error());
  Engine engine = std::move(created).value();
  if (const dsp::Status status = engine.apply(request.settings); !status) return status;

  OfflineResult result;
  result.latency = engine.latency();
  result.left.resize(request.left.size());
  if (stereo) result.right.resize(request.right.size());

  // Rounded down; Engine::create has refused rates below 8000 Hz, so it cannot be 0, which would
  // stall the loop.
  const auto period = static_cast<std::size_t>(request.sample_rate / 30.0f);
  const fw::FpuGuard guard;
  const std::size_t frames = request.left.size();
  std::size_t next_note = 0;
  std::size_t next_snapshot = period;
  std::size_t at = 0;
  while (at < frames) {
    // Notes must be sorted by frame. Sending all that are due leaves the next one after `at`, so
    // no run is empty.
    for (; next_note < request.notes.size() && request.notes[next_note].frame <= at; ++next_note) {
      const dsp::test::NoteEvent& e = request.notes[next_note];
      e.on ? engine.note_on(e.note) : engine.note_off(e.note);
    }
    // Runs end at the next note event and, when snapshots are asked for, at the next snapshot.
    std::size_t stop = frames;
    if (next_note < request.notes.size())
      stop = std::min<std::size_t>(stop, request.notes[next_note].frame);
    if (request.telemetry) stop = std::min(stop, next_snapshot);
    engine.process(request.left.data() + at, stereo ? request.right.data() + at : nullptr,
                   result.left.data() + at, stereo ? result.right.data() + at : nullptr, stop - at);
    at = stop;
    // A tail shorter than one period gets no snapshot.
    if (request.telemetry && at == next_snapshot) {
      result.telemetry.push_back(engine.telemetry());
      next_snapshot += period;
    }
  }
  return result;
}

}  // namespace tessork
