// One block's input events decoded from fuzz bytes, for the whole-plug-in fuzzer: parameter
// values and modulation (in range, beyond both ends, NaN, infinite, unknown ids, foreign event
// spaces) and, when asked, notes in both dialects (wildcard and out-of-range keys, odd
// velocities, MIDI running status) and transport, at sample offsets in time order.
// [the thread that owns the list]
#pragma once

#include <clap/ext/params.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "framework/clap/tests/host/event_lists.h"

namespace tessork_fuzz {

// A number no parameter takes as it is: NaN, an infinity, -0, or any double at all.
double hostile_number(FuzzedDataProvider& in);
// A key 0..130 mostly (past the keyboard's end too), now and then the wildcard -1 or any at all.
std::int16_t hostile_key(FuzzedDataProvider& in);

void add_events(FuzzedDataProvider& in, std::uint32_t frames,
                const std::vector<clap_param_info_t>& params, bool with_notes,
                clap_test::InputEvents& events);

}  // namespace tessork_fuzz
