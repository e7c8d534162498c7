#pragma once
// Turns timed MIDI notes into the events the plug-in's first note input takes: CLAP note events
// or raw MIDI, whichever dialect it prefers among those it supports. [main]

#include <cstdint>
#include <span>

#include "event_list.h"
#include "midi_timing.h"
#include "plugin_instance.h"
#include "result.h"

namespace render {

// Notes at or after `end_sample` are dropped: they fall after the rendered audio.
Status add_note_events(const PluginInstance& plugin, std::span<const TimedNote> notes,
                       uint64_t end_sample, EventList& events);

}  // namespace render
