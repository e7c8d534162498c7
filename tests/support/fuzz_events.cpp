/*
 * Turns fuzz bytes into one block's event list. add_events draws all the offsets first, sorts
 * them, then draws a kind for each and leaves the rest to a helper or, for transport, to the list
 * itself. The helpers mix plausible values with hostile ones, so an input both drives the plug-in
 * and strains it. All choices come from the one provider in turn, so adding, removing or moving a
 * draw changes what a stored input decodes to.
 */
#include "tests/support/fuzz_events.h"

#include <algorithm>
#include <limits>

namespace tessork_fuzz {

double hostile_number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return std::numeric_limits<double>::quiet_NaN();
    case 1:
      return std::numeric_limits<double>::infinity();
    case 2:
      return -std::numeric_limits<double>::infinity();
    case 3:
      return -0.0;
    default:
      return in.ConsumeFloatingPoint<double>();
  }
}

// Of eight equal draws one is the wildcard, one any 16-bit value, and six fall in 0..130, where
// 128 to 130 lie just past the last MIDI key, 127.
std::int16_t hostile_key(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return -1;
    case 1:
      return in.ConsumeIntegral<std::int16_t>();
    default:
      return in.ConsumeIntegralInRange<std::int16_t>(0, 130);
  }
}

namespace {

constexpr std::size_t kMaxEvents = 32;

// Mostly the core space; now and then one the plug-in must ignore.
std::uint16_t space(FuzzedDataProvider& in) {
  // One draw in eight takes any 16-bit id, which can still turn out to be the core one.
  return in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegral<std::uint16_t>()
                                              : CLAP_CORE_EVENT_SPACE_ID;
}

// In range most of the time, so the settings really change; otherwise its ends, past them, or
// no number at all.
double value_for(FuzzedDataProvider& in, const clap_param_info_t& info) {
  // For a parameter from 0 to 10 the span is 10: case 1 gives -10 to -20, case 2 gives 20 to 30,
  // and the default, six draws in ten, stays within 0 to 10.
  const double span = info.max_value - info.min_value;
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return hostile_number(in);
    case 1:
      return info.min_value - span * (1.0 + in.ConsumeProbability<double>());
    case 2:
      return info.max_value + span * (1.0 + in.ConsumeProbability<double>());
    case 3:
      return info.min_value;
    case 4:
      return info.max_value;
    default:
      return info.min_value + span * in.ConsumeProbability<double>();
  }
}

// A listed parameter, or an id nobody listed.
const clap_param_info_t* pick(FuzzedDataProvider& in,
                              const std::vector<clap_param_info_t>& params) {
  // The range includes params.size() itself, one past the last index, and that draw stands for the
  // unlisted id. With an empty list it is the only draw, so the result is null.
  const auto index = in.ConsumeIntegralInRange<std::size_t>(0, params.size());
  return index < params.size() ? &params[index] : nullptr;
}

void add_param_value(FuzzedDataProvider& in, std::uint32_t time,
                     const std::vector<clap_param_info_t>& params, clap_test::InputEvents& events) {
  const clap_param_info_t* info = pick(in, params);
  if (info == nullptr) {
    events.param_value(time, in.ConsumeIntegral<clap_id>(), hostile_number(in), nullptr, space(in));
    return;
  }
  // CLAP lets a host pass a null cookie, so the plug-in has to find the parameter by its id as
  // well.
  void* cookie = in.ConsumeBool() ? info->cookie : nullptr;
  events.param_value(time, info->id, value_for(in, *info), cookie, space(in));
}

void add_param_mod(FuzzedDataProvider& in, std::uint32_t time,
                   const std::vector<clap_param_info_t>& params, clap_test::InputEvents& events) {
  const clap_param_info_t* info = pick(in, params);
  clap_event_param_mod_t event{};
  event.header = {sizeof(event), time, space(in), CLAP_EVENT_PARAM_MOD, 0};
  event.param_id = info != nullptr ? info->id : in.ConsumeIntegral<clap_id>();
  event.cookie = info != nullptr && in.ConsumeBool() ? info->cookie : nullptr;
  // -1 is CLAP's wildcard in all four fields: the modulation addresses the parameter as a whole,
  // not one note's.
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  const double span = info != nullptr ? info->max_value - info->min_value : 1.0;
  // Four times in five the amount lies within two spans either way: with a span of 10, a
  // probability of 0.75 gives 10 * (3 - 2) = 10. An unlisted id has no range, so its span counts
  // as 1.
  event.amount = in.ConsumeIntegralInRange(0, 4) == 0
                     ? hostile_number(in)
                     : span * (4.0 * in.ConsumeProbability<double>() - 2.0);
  events.add(event);
}

void add_clap_note(FuzzedDataProvider& in, std::uint32_t time, clap_test::InputEvents& events) {
  constexpr std::uint16_t kTypes[] = {CLAP_EVENT_NOTE_ON, CLAP_EVENT_NOTE_OFF,
                                      CLAP_EVENT_NOTE_CHOKE};
  clap_event_note_t event{};
  event.header = {sizeof(event), time, space(in), in.PickValueInArray(kTypes), 0};
  event.note_id = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange(0, 1000);
  event.port_index = in.ConsumeIntegralInRange<std::int16_t>(-1, 1);
  // Channels run from 0 to 15, so this covers the wildcard -1 and 16, one past the end.
  event.channel = in.ConsumeIntegralInRange<std::int16_t>(-1, 16);
  event.key = hostile_key(in);
  event.velocity =
      in.ConsumeIntegralInRange(0, 5) == 0 ? hostile_number(in) : in.ConsumeProbability<double>();
  events.add(event);
}

// Note statuses, bare data bytes as under running status, or any status at all.
void add_midi(FuzzedDataProvider& in, std::uint32_t time, clap_test::InputEvents& events) {
  const auto channel = in.ConsumeIntegralInRange<std::uint8_t>(0, 15);
  std::uint8_t status = 0;
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      // The channel fills the low four bits: channel 3 gives 0x83, a note-off, or 0x93 in the next
      // case, a note-on.
      status = static_cast<std::uint8_t>(0x80 | channel);
      break;
    case 1:
      status = static_cast<std::uint8_t>(0x90 | channel);
      break;
    case 2:
      status = in.ConsumeIntegralInRange<std::uint8_t>(0, 0x7F);
      break;
    default:
      status = in.ConsumeIntegral<std::uint8_t>();
      break;
  }
  // Any byte is drawn, so a data byte may have its top bit set, which MIDI keeps for status bytes.
  const auto data1 = in.ConsumeIntegral<std::uint8_t>();
  const auto data2 = in.ConsumeIntegral<std::uint8_t>();
  events.midi(time, status, data1, data2, in.ConsumeIntegralInRange<std::uint16_t>(0, 1));
}

}  // namespace

void add_events(FuzzedDataProvider& in, std::uint32_t frames,
                const std::vector<clap_param_info_t>& params, bool with_notes,
                clap_test::InputEvents& events) {
  std::vector<std::uint32_t> times(in.ConsumeIntegralInRange<std::size_t>(0, kMaxEvents));
  // Needs at least one frame: with 0, frames - 1 would wrap to the largest 32-bit value.
  for (auto& t : times) t = in.ConsumeIntegralInRange<std::uint32_t>(0, frames - 1);
  std::sort(times.begin(), times.end());  // hosts send events in time order
  for (const std::uint32_t t : times) {
    // Without notes only the two parameter kinds can be drawn; notes, MIDI and transport need 2, 3
    // and 4. Once the bytes run out, a draw returns its lower bound, so the remaining events
    // become parameter values.
    switch (in.ConsumeIntegralInRange(0, with_notes ? 4 : 1)) {
      case 0:
        add_param_value(in, t, params, events);
        break;
      case 1:
        add_param_mod(in, t, params, events);
        break;
      case 2:
        add_clap_note(in, t, events);
        break;
      case 3:
        add_midi(in, t, events);
        break;
      default:
        events.transport(t);
        break;
    }
  }
}

}  // namespace tessork_fuzz
