// A small CLAP effect that tessork-render's tests load through dlopen, written on the bare C ABI.
//
// Output = input × gain (unity when bypassed), delayed by kLatency frames, with every received
// note event marked in channel 0 before the delay: +0.5 for a note on, -0.25 for a note off.
// So a silent input rendered with latency compensation shows each note at the sample it was
// sent for. It also checks the host: calls on the wrong thread or in the wrong order fail.
//
// Built three times: the full fixture (stereo and mono through audio-ports-config, CLAP notes
// preferred, 100 frames of latency); with FIXTURE_PLAIN, a plug-in with fixed stereo ports,
// MIDI-only notes and no latency extension, for the host's fallback paths; and with
// FIXTURE_SHAPES, the full fixture plus a "mode" parameter whose "High cut" setting lowers
// everything above 1 kHz by 12 dB, so a gain map has a known answer that varies by frequency.

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/plugin-factory.h>

#include <strings.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/clap/ext_extra.h"

namespace {

#if defined(FIXTURE_PLAIN)
constexpr bool kPlain = true;
constexpr bool kShapes = false;
// With no latency the delay lines are empty, and plugin_process must write straight to the output
// and not index them.
constexpr uint32_t kLatency = 0;
constexpr char kPluginId[] = "org.tessork.render-fixture-plain";
constexpr char kPluginName[] = "Render Fixture Plain";
#elif defined(FIXTURE_SHAPES)
constexpr bool kPlain = false;
constexpr bool kShapes = true;
constexpr uint32_t kLatency = 100;
constexpr char kPluginId[] = "org.tessork.render-fixture-shapes";
constexpr char kPluginName[] = "Render Fixture Shapes";
#else
constexpr bool kPlain = false;
constexpr bool kShapes = false;
constexpr uint32_t kLatency = 100;
constexpr char kPluginId[] = "org.tessork.render-fixture";
constexpr char kPluginName[] = "Render Fixture";
#endif

// Both marks are exact in float, and they differ in sign and size, so a test can tell them apart.
// Marks on one frame add up: a note on and a note off together give 0.25.
constexpr double kNoteOnMark = 0.5;
constexpr double kNoteOffMark = -0.25;
// Limits the gain in both directions. Parameter events are clamped to it, while text and saved
// states beyond it are refused.
constexpr double kMaxGainDb = 24;
constexpr char kStateMagic[4] = {'R', 'F', 'X', '1'};
// The layout is 4 bytes of magic, 8 of gain as a raw double and 1 for bypass, 13 in all with an
// 8-byte double.
constexpr size_t kStateSize = sizeof kStateMagic + sizeof(double) + 1;

// Turns a parameter's text ID into a number: "ab" gives 97 * 31 + 98 = 3105. Longer texts wrap
// around, which is well defined for unsigned values. Clearing the top bit keeps the result away
// from CLAP_INVALID_ID, which has all bits set.
constexpr clap_id text_id_hash(const char* id) {
  uint32_t h = 0;
  for (; *id != '\0'; ++id) h = h * 31u + static_cast<unsigned char>(*id);
  return h & 0x7fffffffu;
}
constexpr clap_id kGainId = text_id_hash("gain");
constexpr clap_id kBypassId = text_id_hash("bypass");
constexpr clap_id kModeId = text_id_hash("mode");

// High cut: low + kHighShare · high from a Linkwitz–Riley crossover (two Butterworth sections
// per side) at kCutHz. Its two outputs are in phase and |low| = 1 / (1 + r⁴),
// |high| = r⁴ / (1 + r⁴) with r = f / kCutHz, so the gain is (1 + kHighShare · r⁴) / (1 + r⁴):
// 0 dB well below 1 kHz, 20·log10(kHighShare) = -12.04 dB well above.
constexpr double kCutHz = 1000;
constexpr double kHighShare = 0.25;

// A second-order filter in transposed direct form II, with coefficients already divided by a0. z1
// and z2 carry the signal's past, so each section and channel needs its own copy. With the default
// zero coefficients it outputs silence.
struct Biquad {
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;
  double step(double x) {
    const double y = b0 * x + z1;
    // The order matters: y needs the old z1, and the new z1 needs the old z2, so z2 is written
    // last.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// Butterworth low- or high-pass at kCutHz by the bilinear transform (Q = 1/√2).
Biquad butterworth(double rate, bool high) {
  // The cut as an angle per sample, about 0.131 at 48 kHz. It must stay below pi, so the rate has
  // to exceed 2 kHz; plugin_activate asks for at least 8 kHz.
  const double w = 2 * 3.14159265358979323846 * kCutHz / rate;
  // The usual sin(w) / (2Q); with Q = 1/√2 the divisor is √2.
  const double alpha = std::sin(w) / std::sqrt(2.0);
  const double cosw = std::cos(w);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b1 = (high ? -(1 + cosw) : 1 - cosw) / a0;
  // For the low-pass the numerator sums to 2(1 - cosw) at 0 Hz and so does the denominator, giving
  // a gain of exactly 1. The high-pass numerator sums to 0 there.
  f.b0 = f.b2 = (high ? 1 + cosw : 1 - cosw) / 2 / a0;
  f.a1 = -2 * cosw / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

// Running the same Butterworth section twice squares its response, which makes the two branches
// add up in phase. Both branches must see every sample, or their memories drift apart.
struct HighCut {
  Biquad low[2], high[2];
  double step(double x) {
    const double l = low[1].step(low[0].step(x));
    const double h = high[1].step(high[0].step(x));
    return l + kHighShare * h;
  }
};

// One plug-in instance. The host holds a pointer to the plugin member, whose plugin_data leads
// back here. The flags build on each other: callback_served is needed for active, and active for
// processing.
struct Fixture {
  clap_plugin_t plugin;
  const clap_host_t* host;
  // Null when the host does not offer the extension; the thread checks then pass.
  const clap_host_thread_check_t* thread_check = nullptr;
  double gain_db = 0;
  bool bypass = false;
  bool high_cut = false;
  uint32_t channels = 2;
  uint32_t max_frames = 0;
  bool callback_served = false;
  bool active = false;
  bool processing = false;
  std::vector<std::vector<float>> delay;  // per channel, kLatency frames
  // Shared by all channels, because they advance together; it stays below kLatency when there is a
  // delay.
  size_t delay_pos = 0;
  std::vector<HighCut> cuts;  // per channel
};

Fixture& self(const clap_plugin_t* p) {
  return *static_cast<Fixture*>(p->plugin_data);
}

// Without the host's thread check there is nothing to compare with, so the answer is yes. The same
// holds for on_audio.
bool on_main(const Fixture& f) {
  return f.thread_check == nullptr || f.thread_check->is_main_thread(f.host);
}
bool on_audio(const Fixture& f) {
  return f.thread_check == nullptr || f.thread_check->is_audio_thread(f.host);
}

// ---- parameters -------------------------------------------------------------------------

bool set_param(Fixture& f, clap_id id, double value) {
  if (id == kGainId) {
    // fmax and fmin ignore a NaN, so a NaN ends up as -24 dB and cannot reach the audio. A request
    // for 30 dB becomes 24.
    f.gain_db = std::fmin(std::fmax(value, -kMaxGainDb), kMaxGainDb);
  } else if (id == kBypassId) {
    f.bypass = value > 0.5;
  } else if (kShapes && id == kModeId) {
    f.high_cut = value > 0.5;
  } else {
    return false;
  }
  return true;
}

uint32_t params_count(const clap_plugin_t*) {
  return kShapes ? 3 : 2;
}

bool params_get_info(const clap_plugin_t* p, uint32_t index, clap_param_info_t* info) {
  if (index >= params_count(p)) return false;
  *info = clap_param_info_t{};
  // The final branch is reached only with kShapes, since the count is 2 otherwise. Fields not set
  // here keep the zero from above, so the defaults are 0 dB, bypass off and mode Gain.
  if (index == 0) {
    info->id = kGainId;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    std::snprintf(info->name, sizeof info->name, "Gain");
    info->min_value = -kMaxGainDb;
    info->max_value = kMaxGainDb;
  } else if (index == 1) {
    info->id = kBypassId;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS;
    std::snprintf(info->name, sizeof info->name, "Bypass");
    info->max_value = 1;
  } else {
    info->id = kModeId;
    info->flags = CLAP_PARAM_IS_STEPPED;
    std::snprintf(info->name, sizeof info->name, "Mode");
    info->max_value = 1;
  }
  return true;
}

bool params_get_value(const clap_plugin_t* p, clap_id id, double* value) {
  const Fixture& f = self(p);
  if (id == kGainId) *value = f.gain_db;
  if (id == kBypassId) *value = f.bypass ? 1 : 0;
  if (kShapes && id == kModeId) *value = f.high_cut ? 1 : 0;
  return id == kGainId || id == kBypassId || (kShapes && id == kModeId);
}

bool params_value_to_text(const clap_plugin_t*, clap_id id, double value, char* out,
                          uint32_t size) {
  // snprintf returns the length the full text needs, so a text cut short by a small buffer still
  // counts as success.
  if (id == kGainId) return std::snprintf(out, size, "%g dB", value) > 0;
  if (id == kBypassId) return std::snprintf(out, size, "%s", value > 0.5 ? "On" : "Off") > 0;
  if (kShapes && id == kModeId) {
    return std::snprintf(out, size, "%s", value > 0.5 ? "High cut" : "Gain") > 0;
  }
  return false;
}

// Accepts what params_value_to_text prints, so a value shown as "6 dB" or "High cut" can be typed
// back in. The words for bypass and mode match in either case.
bool params_text_to_value(const clap_plugin_t*, clap_id id, const char* text, double* value) {
  if (kShapes && id == kModeId) {
    const bool cut = strcasecmp(text, "high cut") == 0;
    if (!cut && strcasecmp(text, "gain") != 0) return false;
    *value = cut ? 1 : 0;
    return true;
  }
  if (id == kBypassId) {
    const bool on = strcasecmp(text, "on") == 0;
    if (!on && strcasecmp(text, "off") != 0) return false;
    *value = on ? 1 : 0;
    return true;
  }
  if (id != kGainId) return false;
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // strtod also reads "nan" and "inf", hence the finite test. A value out of range is refused
  // here, not clamped: "30" fails where an event of 30 would become 24.
  if (end == text || !std::isfinite(parsed) || std::fabs(parsed) > kMaxGainDb) return false;
  while (*end == ' ') ++end;
  // Spaces after the number are skipped, so "6", "6dB" and "6 dB" pass, while "6 dBx" and "6 db"
  // do not.
  if (*end != '\0' && std::strcmp(end, "dB") != 0) return false;
  *value = parsed;
  return true;
}

void apply_param_event(Fixture& f, const clap_event_header_t* e) {
  // Type numbers have a meaning only within their event space, so both must match before the cast
  // below is valid.
  if (e->space_id != CLAP_CORE_EVENT_SPACE_ID || e->type != CLAP_EVENT_PARAM_VALUE) return;
  const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
  set_param(f, v->param_id, v->value);
}

void params_flush(const clap_plugin_t* p, const clap_input_events_t* in,
                  const clap_output_events_t*) {
  Fixture& f = self(p);
  // A flush belongs on the audio thread while active and on the main thread otherwise. The
  // function returns nothing, so aborting is the way to make a misuse visible.
  if (f.active ? !on_audio(f) : !on_main(f)) std::abort();
  for (uint32_t i = 0; i < in->size(in); ++i) apply_param_event(f, in->get(in, i));
}

const clap_plugin_params_t kParams{params_count,         params_get_info,      params_get_value,
                                   params_value_to_text, params_text_to_value, params_flush};

// ---- state ------------------------------------------------------------------------------

bool state_save(const clap_plugin_t* p, const clap_ostream_t* stream) {
  const Fixture& f = self(p);
  if (!on_main(f)) return false;
  unsigned char bytes[kStateSize];
  std::memcpy(bytes, kStateMagic, sizeof kStateMagic);
  // The gain starts at byte 4, where a double may not be aligned, so it is copied as bytes.
  std::memcpy(bytes + sizeof kStateMagic, &f.gain_db, sizeof(double));
  bytes[kStateSize - 1] = f.bypass ? 1 : 0;
  size_t done = 0;
  // A stream may take fewer bytes than offered, so the rest is sent again. Treating 0 as failure
  // keeps this from looping forever.
  while (done < kStateSize) {
    const int64_t wrote = stream->write(stream, bytes + done, kStateSize - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool state_load(const clap_plugin_t* p, const clap_istream_t* stream) {
  Fixture& f = self(p);
  if (!on_main(f)) return false;
  // The spare byte exposes a state that is too long: filling all 14 means more than 13 were there.
  // It also keeps each read request above zero bytes, so a result of 0 can only mean the end.
  unsigned char bytes[kStateSize + 1];
  size_t done = 0;
  for (;;) {
    const int64_t got = stream->read(stream, bytes + done, sizeof bytes - done);
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<size_t>(got);
    if (done == sizeof bytes) return false;  // longer than any state we write
  }
  double gain = 0;
  std::memcpy(&gain, bytes + sizeof kStateMagic, sizeof gain);
  // The length is tested first, so the contents count only when all 13 bytes arrived.
  if (done != kStateSize || std::memcmp(bytes, kStateMagic, sizeof kStateMagic) != 0 ||
      !std::isfinite(gain) || std::fabs(gain) > kMaxGainDb || bytes[kStateSize - 1] > 1) {
    return false;
  }
  // Nothing is assigned until every check has passed, so a refused state leaves the parameters as
  // they were.
  f.gain_db = gain;
  f.bypass = bytes[kStateSize - 1] == 1;
  return true;
}

const clap_plugin_state_t kState{state_save, state_load};

// ---- ports and latency ------------------------------------------------------------------

uint32_t audio_ports_count(const clap_plugin_t*, bool) {
  return 1;
}

bool audio_ports_get(const clap_plugin_t* p, uint32_t index, bool is_input,
                     clap_audio_port_info_t* info) {
  const Fixture& f = self(p);
  if (index != 0) return false;
  *info = clap_audio_port_info_t{};
  info->id = is_input ? 0 : 1;
  std::snprintf(info->name, sizeof info->name, "%s", is_input ? "Input" : "Output");
  info->flags = CLAP_AUDIO_PORT_IS_MAIN;
  // Follows the last configs_select, so a host should read the ports after choosing a
  // configuration.
  info->channel_count = f.channels;
  info->port_type = f.channels == 2 ? CLAP_PORT_STEREO : CLAP_PORT_MONO;
  info->in_place_pair = CLAP_INVALID_ID;
  return true;
}

const clap_plugin_audio_ports_t kAudioPorts{audio_ports_count, audio_ports_get};

uint32_t configs_count(const clap_plugin_t*) {
  return 2;
}

// The index doubles as the configuration's ID, 0 for stereo and 1 for mono, and configs_select
// relies on that.
bool configs_get(const clap_plugin_t*, uint32_t index, clap_audio_ports_config_t* config) {
  if (index > 1) return false;
  const uint32_t channels = index == 0 ? 2 : 1;
  const char* type = index == 0 ? CLAP_PORT_STEREO : CLAP_PORT_MONO;
  *config = clap_audio_ports_config_t{index, {}, 1, 1, true, channels, type, true, channels, type};
  std::snprintf(config->name, sizeof config->name, "%s", index == 0 ? "Stereo" : "Mono");
  return true;
}

bool configs_select(const clap_plugin_t* p, clap_id id) {
  Fixture& f = self(p);
  // Refused while active, because the delay lines and filters were sized for the channel count at
  // activation; going from 1 to 2 channels would index past them.
  if (f.active || !on_main(f) || id > 1) return false;
  f.channels = id == 0 ? 2 : 1;
  return true;
}

const clap_plugin_audio_ports_config_t kConfigs{configs_count, configs_get, configs_select};

uint32_t note_ports_count(const clap_plugin_t*, bool is_input) {
  return is_input ? 1 : 0;
}

bool note_ports_get(const clap_plugin_t*, uint32_t index, bool is_input,
                    clap_note_port_info_t* info) {
  if (index != 0 || !is_input) return false;
  *info = clap_note_port_info_t{};
  // Must agree with note_mark, which ignores CLAP notes in the plain build; a host that sends them
  // anyway gets no marks.
  info->supported_dialects =
      kPlain ? CLAP_NOTE_DIALECT_MIDI : CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
  info->preferred_dialect = kPlain ? CLAP_NOTE_DIALECT_MIDI : CLAP_NOTE_DIALECT_CLAP;
  std::snprintf(info->name, sizeof info->name, "Note Input");
  return true;
}

const clap_plugin_note_ports_t kNotePorts{note_ports_count, note_ports_get};

uint32_t latency_get(const clap_plugin_t* p) {
  const Fixture& f = self(p);
  // A host that asks before activation or on the wrong thread gets 0, so its output stays 100
  // frames late and a test can see it.
  return f.active && on_main(f) ? kLatency : 0;
}

const clap_plugin_latency_t kLatencyExt{latency_get};

// ---- lifecycle and processing -----------------------------------------------------------

bool plugin_init(const clap_plugin_t* p) {
  Fixture& f = self(p);
  // Asked for here because CLAP does not let a plug-in call the host while it is being created.
  f.thread_check = static_cast<const clap_host_thread_check_t*>(
      f.host->get_extension(f.host, CLAP_EXT_THREAD_CHECK));
  // Activation waits for this callback, so a host that never serves it cannot render.
  f.host->request_callback(f.host);
  return true;
}

void plugin_destroy(const clap_plugin_t* p) {
  // This also frees the struct that p points to, so p is invalid afterwards.
  delete &self(p);
}

bool plugin_activate(const clap_plugin_t* p, double rate, uint32_t min_frames,
                     uint32_t max_frames) {
  Fixture& f = self(p);
  if (f.active || !on_main(f) || !f.callback_served || rate < 8000 || min_frames < 1 ||
      max_frames < min_frames) {
    return false;
  }
  // Each activation starts with silent lines for the channel count chosen by then.
  f.delay.assign(f.channels, std::vector<float>(kLatency, 0.0f));
  f.delay_pos = 0;
  // The coefficients depend on the rate, so they are made here. The filter is then copied for each
  // channel, giving each its own memory.
  const HighCut cut{{butterworth(rate, false), butterworth(rate, false)},
                    {butterworth(rate, true), butterworth(rate, true)}};
  f.cuts.assign(f.channels, cut);
  f.max_frames = max_frames;
  f.active = true;
  return true;
}

void plugin_deactivate(const clap_plugin_t* p) {
  Fixture& f = self(p);
  // Processing must be stopped first. There is no return value to refuse with, so a wrong order
  // ends the process.
  if (f.processing || !on_main(f)) std::abort();
  f.active = false;
}

bool plugin_start_processing(const clap_plugin_t* p) {
  Fixture& f = self(p);
  if (!f.active || f.processing || !on_audio(f)) return false;
  f.processing = true;
  return true;
}

void plugin_stop_processing(const clap_plugin_t* p) {
  Fixture& f = self(p);
  if (!f.processing || !on_audio(f)) std::abort();
  f.processing = false;
}

void plugin_reset(const clap_plugin_t* p) {
  Fixture& f = self(p);
  // delay_pos can stay where it is: with all entries zero, a ring reads the same from any
  // position.
  for (auto& line : f.delay) line.assign(kLatency, 0.0f);
}

double note_mark(const clap_event_header_t* e) {
  if (e->space_id != CLAP_CORE_EVENT_SPACE_ID) return 0;
  if (!kPlain && e->type == CLAP_EVENT_NOTE_ON) return kNoteOnMark;
  if (!kPlain && e->type == CLAP_EVENT_NOTE_OFF) return kNoteOffMark;
  if (e->type != CLAP_EVENT_MIDI) return 0;
  const auto* midi = reinterpret_cast<const clap_event_midi_t*>(e);
  // The upper four bits are the message kind, the lower four the channel: 0x93 is a note on for
  // the fourth channel.
  const unsigned kind = midi->data[0] & 0xf0u;
  if (kind == 0x90u && midi->data[2] > 0) return kNoteOnMark;
  // A 0x90 that gets here has velocity 0, which MIDI defines as a note off.
  if (kind == 0x80u || kind == 0x90u) return kNoteOffMark;
  return 0;
}

bool buffers_fit(const Fixture& f, const clap_process_t* p) {
  // Block size, port count and channel count must match what was activated, and both ports need
  // 32-bit buffers, since plugin_process indexes them without further checks.
  return p->frames_count >= 1 && p->frames_count <= f.max_frames && p->audio_inputs_count == 1 &&
         p->audio_outputs_count == 1 && p->audio_inputs[0].channel_count == f.channels &&
         p->audio_outputs[0].channel_count == f.channels && p->audio_inputs[0].data32 != nullptr &&
         p->audio_outputs[0].data32 != nullptr;
}

clap_process_status plugin_process(const clap_plugin_t* plugin, const clap_process_t* p) {
  Fixture& f = self(plugin);
  if (!f.processing || !on_audio(f) || !buffers_fit(f, p)) return CLAP_PROCESS_ERROR;
  const uint32_t event_count = p->in_events->size(p->in_events);
  // Only moves forward, so the events must be sorted by time, as CLAP requires. An event timed
  // past the block's last frame is not applied.
  uint32_t next_event = 0;
  for (uint32_t i = 0; i < p->frames_count; ++i) {
    double mark = 0;
    for (; next_event < event_count; ++next_event) {
      const clap_event_header_t* e = p->in_events->get(p->in_events, next_event);
      // Events due at this frame are handled before its gain is worked out, so a change at time 5
      // is already heard in sample 5.
      if (e->time > i) break;
      apply_param_event(f, e);
      mark += note_mark(e);
    }
    const double gain = f.bypass ? 1.0 : std::pow(10.0, f.gain_db / 20.0);
    for (uint32_t c = 0; c < f.channels; ++c) {
      double in = p->audio_inputs[0].data32[c][i];
      // Bypass skips the filter as well as the gain, so the input passes unchanged.
      if (f.high_cut && !f.bypass) in = f.cuts[c].step(in);
      // The mark is added after the gain, so it has the same height at any gain setting and under
      // bypass.
      const float x = static_cast<float>(in * gain + (c == 0 ? mark : 0));
      float& out = p->audio_outputs[0].data32[c][i];
      if (kLatency == 0) {
        out = x;
      } else {
        // Reads the oldest sample before overwriting it, so what goes in at frame n comes out at
        // frame n + 100, across block borders too.
        out = f.delay[c][f.delay_pos];
        f.delay[c][f.delay_pos] = x;
      }
    }
    // Moves on once per frame, after all channels have used the position, and wraps from 99 to 0.
    if (kLatency != 0) f.delay_pos = f.delay_pos + 1 == kLatency ? 0 : f.delay_pos + 1;
  }
  return CLAP_PROCESS_CONTINUE;
}

const void* plugin_get_extension(const clap_plugin_t*, const char* id) {
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kParams;
  if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &kState;
  if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &kAudioPorts;
  if (std::strcmp(id, CLAP_EXT_NOTE_PORTS) == 0) return &kNotePorts;
  // The plain build hides these two extensions, which forces the host to work with fixed ports and
  // without a reported latency.
  if (!kPlain && std::strcmp(id, CLAP_EXT_AUDIO_PORTS_CONFIG) == 0) return &kConfigs;
  if (!kPlain && std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kLatencyExt;
  return nullptr;
}

void plugin_on_main_thread(const clap_plugin_t* p) {
  Fixture& f = self(p);
  if (!on_main(f)) std::abort();
  f.callback_served = true;
}

// ---- factory and entry ------------------------------------------------------------------

const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};
const clap_plugin_descriptor_t kDescriptor{
    CLAP_VERSION, kPluginId, kPluginName, "Tessork", "", nullptr, nullptr, "1.0", "", kFeatures};

uint32_t factory_count(const clap_plugin_factory_t*) {
  return 1;
}

const clap_plugin_descriptor_t* factory_descriptor(const clap_plugin_factory_t*, uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}

const clap_plugin_t* factory_create(const clap_plugin_factory_t*, const clap_host_t* host,
                                    const char* id) {
  if (std::strcmp(id, kPluginId) != 0) return nullptr;
  auto* f = new Fixture{};
  f->host = host;
  // The entries are matched by position, so they must keep the order of the fields in
  // clap_plugin_t.
  f->plugin = clap_plugin_t{&kDescriptor,
                            f,
                            plugin_init,
                            plugin_destroy,
                            plugin_activate,
                            plugin_deactivate,
                            plugin_start_processing,
                            plugin_stop_processing,
                            plugin_reset,
                            plugin_process,
                            plugin_get_extension,
                            plugin_on_main_thread};
  // The host now owns the instance and gives it back through plugin_destroy.
  return &f->plugin;
}

const clap_plugin_factory_t kFactory{factory_count, factory_descriptor, factory_create};

bool entry_init(const char*) {
  return true;
}
void entry_deinit() {}
const void* entry_get_factory(const char* id) {
  return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}

}  // namespace

// The host looks this symbol up by name after dlopen, so it needs C linkage and must stay outside
// the unnamed namespace.
extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{CLAP_VERSION, entry_init, entry_deinit,
                                                            entry_get_factory};
