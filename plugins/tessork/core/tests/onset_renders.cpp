/*
 * Builds a test case's settings and its silence-then-saw input, renders them through the engine,
 * and reduces the output to hashes and projections. The render is located by its onset, which the
 * caller passes on to the summary, so the windows begin at the note rather than at the silence or
 * the latency.
 */
#include "tessork/core/tests/onset_renders.h"

#include <bit>
#include <cmath>

#include "tessork/core/tests/offline_render.h"

namespace tessork::test {

Settings onset_settings(const OnsetCase& c) {
  Settings s;
  s.source = c.source;
  s.pitch.note = c.note;
  s.depth = c.depth;
  return s;
}

std::vector<float> onset_input(const OnsetCase& c) {
  std::vector<float> in(kSilenceFrames + kNoteFrames, 0.0f);
  for (std::size_t i = 0; i < kNoteFrames; ++i) {
    const double phase = static_cast<double>(i) * c.hz / kOnsetSampleRate;
    // At 110 Hz, frame 436 has phase 0.9992 and gives about 0.499; frame 437 has 1.0015, which
    // floor wraps to 0.0015, giving about −0.499.
    in[kSilenceFrames + i] = static_cast<float>(0.5 * (2.0 * (phase - std::floor(phase)) - 1.0));
  }
  return in;
}

OnsetRender render_onset(const OnsetCase& c, std::uint32_t channels, bool telemetry) {
  const std::vector<float> left = onset_input(c);
  const std::vector<float> right = channels == 2 ? left : std::vector<float>{};
  OfflineRequest request;
  request.sample_rate = static_cast<float>(kOnsetSampleRate);
  request.settings = onset_settings(c);
  // The request only views the samples, so both local vectors must outlive the render call.
  request.left = left;
  request.right = right;
  request.telemetry = telemetry;
  OfflineResult result = std::move(render_offline(request)).value();
  OnsetRender r;
  r.left = std::move(result.left);
  r.right = std::move(result.right);
  r.telemetry = std::move(result.telemetry);
  r.onset = kSilenceFrames + result.latency;
  return r;
}

RenderSummary summarize(std::span<const float> out, std::size_t onset) {
  RenderSummary summary{};
  for (std::size_t w = 0; w < kSummaryWindows; ++w) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::uint64_t state = 0x9e3779b97f4a7c15ull;  // the same ±1 sequence in every window
    double projection = 0.0;
    for (const float x : out.subspan(onset + w * kSummaryWindowFrames, kSummaryWindowFrames)) {
      const auto bits = std::bit_cast<std::uint32_t>(x);
      for (int byte = 0; byte < 4; ++byte) {
        // Shifts take the low byte first, so the hash doesn't depend on the machine's byte order.
        hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
      }
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      // The sign comes from the top bit, since this generator's low bits repeat after short
      // periods.
      projection += (state >> 63) != 0 ? double{x} : -double{x};
    }
    summary[w] = {hash, projection};
  }
  return summary;
}

}  // namespace tessork::test
