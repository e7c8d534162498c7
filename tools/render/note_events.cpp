/*
 * Asks the plug-in once which dialect its first note input takes, then adds each note to the event
 * list in that form. An absent or incomplete note-ports extension, no input port or no usable
 * dialect ends in an error before any event is added.
 */
#include "note_events.h"

#include <clap/ext/note-ports.h>

#include <string>

namespace render {
namespace {

enum class Dialect { kClap, kMidi };

Result<Dialect> input_dialect(const PluginInstance& plugin) {
  const auto* ports = plugin.extension<clap_plugin_note_ports_t>(CLAP_EXT_NOTE_PORTS);
  clap_note_port_info_t info{};
  if (ports == nullptr || ports->count == nullptr || ports->get == nullptr ||
      ports->count(plugin.clap(), true) == 0 || !ports->get(plugin.clap(), 0, true, &info)) {
    return Failure{std::string(plugin.name()) + " has no note input for --midi"};
  }
  const bool clap = (info.supported_dialects & CLAP_NOTE_DIALECT_CLAP) != 0;
  const bool midi = (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI) != 0;
  // MIDI is chosen when it is the only one of the two or is named as preferred; a port that
  // supports both and prefers something else gets CLAP notes.
  if (midi && (!clap || info.preferred_dialect == CLAP_NOTE_DIALECT_MIDI)) return Dialect::kMidi;
  if (clap) return Dialect::kClap;
  return Failure{std::string(plugin.name()) + "'s note input takes neither CLAP nor MIDI notes"};
}

}  // namespace

Status add_note_events(const PluginInstance& plugin, std::span<const TimedNote> notes,
                       uint64_t end_sample, EventList& events) {
  const Result<Dialect> dialect = input_dialect(plugin);
  if (!dialect.ok()) return Failure{dialect.error()};
  for (const TimedNote& n : notes) {
    // Notes come in sample order, so all later ones lie past the end too.
    if (n.sample >= end_sample) break;
    if (*dialect == Dialect::kClap) {
      events.add_note(n.sample, n.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF, n.channel, n.key,
                      n.velocity / 127.0);
    } else {
      const uint8_t status = static_cast<uint8_t>((n.on ? 0x90u : 0x80u) | n.channel);
      events.add_midi(n.sample, status, n.key, n.velocity);
    }
  }
  return {};
}

}  // namespace render
