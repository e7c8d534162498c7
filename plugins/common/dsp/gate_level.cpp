#include "common/dsp/gate_level.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/dsp/portable_math.h"

namespace dsp {
namespace {

constexpr int kMaxNudges = 64;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The largest float `t` with !(db_level(t) > db), from the estimate t = 10^(db/20).
float threshold_above(float db, float t) {
  if (std::isnan(db) || db == kInfinity) return kInfinity;  // never above
  if (db == -kInfinity) return -1.0f;                       // always above
  if (t == 0.0f || std::isinf(t)) return t;
  int lowered = 0;
  for (; lowered < kMaxNudges && db_level(t) > db; ++lowered) t = std::nextafter(t, 0.0f);
  // After a step down, the float above was the last one probed: it is above.
  if (lowered > 0) return t;
  for (int i = 0; i < kMaxNudges; ++i) {
    const float up = std::nextafter(t, kInfinity);
    if (db_level(up) > db) break;
    t = up;
  }
  return t;
}

// The smallest float `t` with !(db_level(t) < db), from the estimate t = 10^(db/20).
float threshold_below(float db, float t) {
  if (std::isnan(db) || db == -kInfinity) return 0.0f;  // never below
  if (db == kInfinity) return kInfinity;                // always below
  if (t == 0.0f || std::isinf(t)) return t;
  int raised = 0;
  for (; raised < kMaxNudges && db_level(t) < db; ++raised) t = std::nextafter(t, kInfinity);
  // After a step up, the float below was the last one probed: it is below.
  if (raised > 0) return t;
  for (int i = 0; i < kMaxNudges; ++i) {
    const float down = std::nextafter(t, 0.0f);
    if (db_level(down) < db) break;
    t = down;
  }
  return t;
}

}  // namespace

float db_level(float v) {
  return 20.0f * portable::log10(std::max(v, kLevelFloor));
}

GateLevel GateLevel::of(float gate_db) {
  const float close_db = gate_db - 6.0f;
  const float close = portable::exp10(close_db / 20.0f);  // also the silence amplitude
  GateLevel level;
  level.open_above = threshold_above(gate_db, portable::exp10(gate_db / 20.0f));
  level.close_below = threshold_below(close_db, close);
  level.silence_power = close * close;
  return level;
}

}  // namespace dsp
