/*
 * Turns blocks of input into compressed output in runs that each use one set of crossover
 * coefficients and one window length. A serial front takes the frames one by one through
 * detection, pitch following and parameter glides, and stores each frame's drive, depth, gains and
 * mix values. The delayed input then passes through the bands as a whole run and is mixed with
 * those stored values. Settings arrive through apply, which sets the targets that the glides
 * approach frame by frame. The follower makes new coefficients while the front runs, so they are
 * handed to the bands only between runs.
 */
#include "tessork/core/engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/dsp/portable_math.h"
#include "tessork/core/one_pole.h"

namespace tessork {
namespace {

constexpr float kParameterTimeMs = 10.0f;
constexpr float kSnapDistance = 0.000001f;

// Non-finite samples are silence; finite ones are limited so that no state can overflow. In
// selects rather than branches, so that the compiler runs several samples per instruction.
void sanitize(const float* in, float* out, std::size_t frames) {
  constexpr float kLimit = Engine::kInputLimit;
  for (std::size_t i = 0; i < frames; ++i) {
    const float x = in[i];
    // A NaN fails both comparisons and passes through here unchanged, and an infinity becomes
    // ±10000; the test on x itself below turns both into 0. A finite 20000 ends as 10000.
    const float limited = x < -kLimit ? -kLimit : (kLimit < x ? kLimit : x);
    out[i] = std::fabs(x) <= std::numeric_limits<float>::max() ? limited : 0.0f;
  }
}

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

float db_to_gain(float db) {
  return dsp::portable::exp10(db / 20.0f);
}

// One step of an exponential approach: from 0 toward 1 with k = 0.25 it gives 0.25, then 0.4375.
// The approach alone would only creep closer, so the last 1e-6 is jumped, which lets
// smooth_parameters find exact equality and stop.
void glide(float& value, float target, float k) {
  value += (target - value) * k;
  if (std::fabs(target - value) < kSnapDistance) value = target;
}

// At 48 kHz this is 1600 + 2 = 1602 entries, which leaves room for windows of up to 1601 frames.
std::uint32_t window_capacity(float sample_rate) {
  return static_cast<std::uint32_t>(std::ceil(sample_rate / 30.0f)) + 2;
}

}  // namespace

dsp::Result<Engine> Engine::create(float sample_rate, std::uint32_t channels) {
  const char* request = std::getenv("TESSORK_SIMD");
  return create(sample_rate, channels,
                dsp::choose_isa(request != nullptr ? std::optional<std::string_view>(request)
                                                   : std::nullopt));
}

dsp::Result<Engine> Engine::create(float sample_rate, std::uint32_t channels, dsp::Isa isa) {
  // Written as a negated range so that a NaN rate, for which both comparisons are false, is
  // rejected too.
  if (!(sample_rate >= kMinSampleRate && sample_rate <= kMaxSampleRate)) {
    return dsp::Status::error("unsupported sample rate");
  }
  if (channels != 1 && channels != 2) return dsp::Status::error("unsupported channel count");
  return Engine(sample_rate, channels == 2, dsp::isa_supported(isa) ? isa : dsp::best_isa());
}

// Members are built in the order the class declares them: latency_ reads tracker_ and delay_ reads
// latency_, so those three must stay in that order.
Engine::Engine(float sample_rate, bool stereo, dsp::Isa isa)
    : sample_rate_(sample_rate),
      stereo_(stereo),
      tracker_(sample_rate, dsp::kDefaultTrackerConfig, isa),
      latency_(static_cast<std::uint32_t>(tracker_.latency())),
      delay_(latency_),
      follow_(sample_rate, window_capacity(sample_rate)),
      bands_(isa, sample_rate, window_capacity(sample_rate)),
      parameter_coefficient_(one_pole_coefficient(kParameterTimeMs, sample_rate)) {
  // The defaults always validate; the host's first settings must snap again.
  (void)apply(Settings{});
  // Has to follow apply, which clears the flag. The recompute and hand-over below give the bands
  // coefficients and a window length before the first frame.
  first_ = true;
  follow_.recompute();
  take_coefficients();
}

void Engine::take_coefficients() {
  bands_.set_coefficients(follow_.coefficients());
  bands_.dynamics().set_window_length(follow_.window_length());
  // run_front compares the follower against these two marks, so they must be renewed with every
  // hand-over; stale marks would make it report the same change again.
  designs_taken_ = follow_.designs();
  window_taken_ = follow_.window_length();
}

dsp::Status Engine::apply(const Settings& settings) {
  if (const dsp::Status status = settings.validate(); !status) return status;

  // The host applies every block: what derives from unchanged values (powers, exponentials, the
  // tracker's gate thresholds) stays. Bits decide, so that −0 and 0 are told apart as before.
  tracker_.configure(settings.gate, settings.source, settings.pitch, settings.smooth > 0.0f);
  // settings_ still holds the previous record until the end of apply, so these comparisons must
  // come before it is overwritten. first_ forces the update because the constructor applies
  // defaults equal to the stored ones.
  if (first_ || !same_bits(settings.smooth, settings_.smooth))
    follow_.set_smooth_coefficient(one_pole_coefficient(settings.smooth / 3.0f, sample_rate_));
  follow_.target().set_snap(settings.snap);
  if (first_ || !same_bits(settings.time, settings_.time))
    bands_.dynamics().set_time(settings.time);
  // No test of first_ is needed here, since the constructor calls recompute itself after applying
  // the defaults.
  if (settings.edges() != settings_.edges()) follow_.request_recompute();
  follow_.set_edges(settings.edges());

  const bool snap = first_;
  // A settled glide toward unchanged targets stays settled: another pass would change nothing.
  if (first_ || !same_targets(settings, settings_)) {
    targets_ = targets_of(settings);
    settled_ = false;
  }
  settings_ = settings;
  first_ = false;
  // The first record after construction or reset takes effect without a glide. settled_ is still
  // false, and the next smoothing pass finds every value on its target and sets it.
  if (snap) smoothed_ = targets_;
  return dsp::Status::ok();
}

// Must compare every setting that targets_of reads: a change missed here would leave targets_ at
// the old value.
bool Engine::same_targets(const Settings& a, const Settings& b) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (!same_bits(a.gains[i], b.gains[i])) return false;
  }
  return same_bits(a.depth, b.depth) && same_bits(a.drive, b.drive) &&
         same_bits(a.output, b.output) && a.bypass == b.bypass;
}

Engine::Smoothed Engine::targets_of(const Settings& settings) {
  Smoothed t;
  for (std::size_t b = 0; b < 4; ++b) t.gains[b] = db_to_gain(settings.gains[b]);
  t.depth = settings.depth / 100.0f;
  t.drive = settings.drive;
  t.output = db_to_gain(settings.output);
  t.bypass = settings.bypass ? 1.0f : 0.0f;
  return t;
}

void Engine::smooth_parameters() {
  if (settled_) return;
  const Smoothed& t = targets_;
  const float k = parameter_coefficient_;
  for (std::size_t b = 0; b < 4; ++b) glide(smoothed_.gains[b], t.gains[b], k);
  glide(smoothed_.depth, t.depth, k);
  glide(smoothed_.drive, t.drive, k);
  glide(smoothed_.output, t.output, k);
  glide(smoothed_.bypass, t.bypass, k);
  // A value that has snapped to its target stays there: the glide adds (t − t) · k = 0.
  settled_ = smoothed_.gains == t.gains && smoothed_.depth == t.depth &&
             smoothed_.drive == t.drive && smoothed_.output == t.output &&
             smoothed_.bypass == t.bypass;
}

Frame Engine::process(Frame in) {
  Frame out;
  process(&in.left, &in.right, &out.left, &out.right, 1);
  // Mono ignores in.right, and its right output is plain zero.
  if (!stereo_) out.right = 0.0f;
  return out;
}

// Runs of up to 64 frames go through the band path in passes, so that frames overlap in the
// processor. A run ends where the pitch follower gives new coefficients or a new window length,
// since the frames before must still use the old ones: that frame is carried into the next run.
// The tracker hears the safe input at once, the band path after the delay.
void Engine::process(const float* left, const float* right, float* out_left, float* out_right,
                     std::size_t frames) {
  BandRun run;
  Mix mix;
  run.upward = settings_.upward / 100.0f;
  run.downward = settings_.downward / 100.0f;
  std::array<float, BandRun::kMaxFrames> safe_left, safe_right;
  std::size_t carried = 0;
  std::size_t next = 0;
  std::size_t written = 0;
  // At the top of each pass next equals written + carried. The loop counts written frames, not
  // read ones, because a frame carried from the very end of the input still needs a pass of its
  // own, with offered = 0.
  while (written < frames) {
    std::size_t count = carried;
    const std::size_t offered = std::min(BandRun::kMaxFrames - count, frames - next);
    // The input is copied before any output of this pass is written, and output never gets ahead
    // of the frames already consumed, so working in place is possible.
    sanitize(left + next, safe_left.data(), offered);
    if (stereo_ && right != nullptr) {
      sanitize(right + next, safe_right.data(), offered);
    } else {
      std::fill_n(safe_right.begin(), offered, 0.0f);
    }
    std::size_t used = 0;
    bool carry = false;
    while (used < offered) {
      const bool recomputed = run_front(safe_left[used], safe_right[used], run, mix, count);
      ++used;
      // With 100 frames and new coefficients at frame 40, frames 0 to 39 run with the old ones and
      // frame 40 is carried; the next pass adds frames 41 to 99 and runs 60 frames with the new
      // ones. When count is 0 no earlier frame needs the old set, so it is taken at once.
      if (recomputed && count > 0) {
        carry = true;
        break;
      }
      if (recomputed) take_coefficients();
      ++count;
    }
    next += used;
    // The delay gets only the frames the front consumed, each exactly once; the rest are offered
    // again in the next pass. A carried frame's delayed samples land at index count, just past the
    // run.
    delay_.process(safe_left.data(), safe_right.data(), run.left.data() + carried,
                   run.right.data() + carried, used);
    run_bands(run, mix, count, out_left + written, out_right ? out_right + written : nullptr);
    written += count;
    carried = 0;
    if (carry) {
      // The carried frame has already been through the tracker, the glides and the delay, all of
      // which hold state, so its results are moved to index 0 instead of being computed again.
      run.left[0] = run.left[count];
      run.right[0] = run.right[count];
      run.drive_db[0] = run.drive_db[count];
      run.depth[0] = run.depth[count];
      run.gains[0] = run.gains[count];
      mix.bypass[0] = mix.bypass[count];
      mix.output[0] = mix.output[count];
      // Only now, after run_bands has finished with the old coefficients.
      take_coefficients();
      carried = 1;
    }
  }
}

bool Engine::run_front(float left, float right, BandRun& run, Mix& mix, std::size_t at) {
  Sink sink(follow_.target());
  // The sink passes note decisions to the follower's target during this call, so the upkeep below
  // already sees those of this frame.
  tracker_.process(stereo_ ? (left + right) * 0.5f : left, sink);

  // upkeep stands first so that it runs on every frame. Its true result ends a run only if the
  // design count or window length differs from what the bands last took.
  const bool recomputed = follow_.upkeep() && (follow_.designs() != designs_taken_ ||
                                               follow_.window_length() != window_taken_);
  smooth_parameters();
  const Smoothed& s = smoothed_;
  run.drive_db[at] = s.drive;
  run.depth[at] = s.depth;
  run.gains[at] = dsp::simd::F4{s.gains[0], s.gains[1], s.gains[2], s.gains[3]};
  mix.bypass[at] = s.bypass;
  mix.output[at] = s.output;
  return recomputed;
}

void Engine::run_bands(BandRun& run, const Mix& mix, std::size_t count, float* out_left,
                       float* out_right) {
  run.frames = count;
  bands_.process(run, stereo_);
  for (std::size_t f = 0; f < count; ++f) {
    const float b = mix.bypass[f];
    // With b = 0.25 the output is a quarter dry and three quarters wet. The dry part is the
    // delayed input, in step with the wet one, and the output gain does not touch it.
    out_left[f] = run.left[f] * b + run.wet[f][0] * mix.output[f] * (1.0f - b);
  }
  if (out_right == nullptr) return;
  for (std::size_t f = 0; f < count; ++f) {
    const float b = mix.bypass[f];
    out_right[f] = run.right[f] * b + run.wet[f][1] * mix.output[f] * (1.0f - b);
  }
}

void Engine::reset() {
  delay_.clear();
  tracker_.reset();
  bands_.reset();
  follow_.reset();
  // Settings and targets are kept; the next apply jumps to its values instead of gliding.
  first_ = true;
}

Telemetry Engine::telemetry() const {
  Telemetry t;
  t.band_pitch = follow_.band_pitch();
  t.edges = follow_.edge_hz();
  t.levels = bands_.dynamics().levels_db();
  t.gains = bands_.dynamics().gains_db();
  t.latency = latency_;
  t.sample_rate = sample_rate_;
  const float p = t.band_pitch;
  // With the audio source an active note also needs a confident tracker; other sources need only
  // the note and a positive pitch.
  t.note_present = tracker_.note_active() && p > 0.0f &&
                   (tracker_.source() != Source::Audio || tracker_.confident());
  if (t.note_present) {
    // Nearest MIDI note: 440 Hz gives 69 and 880 Hz gives 81. The floor of 0.001 Hz bounds the
    // logarithm, and the clamp keeps the value within what the cast to eight bits can hold.
    const float note =
        std::round(12.0f * dsp::portable::log2(std::max(p, 0.001f) / 440.0f) + 69.0f);
    t.note = static_cast<std::uint8_t>(std::clamp(note, 0.0f, 127.0f));
  }
  return t;
}

}  // namespace tessork
