// The path of Telemetry records from the audio thread to the editor: room for two records, the
// audio thread's push overwrites the oldest when full, the editor pops until empty each frame.
// push: [audio]  pop: [editor]
#pragma once

#include "framework/sync/spsc_queue.h"
#include "tessork/core/telemetry.h"

namespace tessork {

using TelemetryQueue = fw::SpscQueue<Telemetry, 2>;

}  // namespace tessork
