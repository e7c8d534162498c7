/*
 * Walks the plug-in's descriptor and extensions as a scanning host would and collects violations
 * as text instead of stopping at the first. The port and page checks ask for entries up to the
 * reported count and carry on when one can't be fetched. Fixed-size texts are tested for a
 * terminator before their UTF-8 is scanned. check_params has to run before anything changes a
 * parameter, since it compares current values with defaults.
 */
#include "framework/clap/tests/host/conformance.h"

#include <clap/ext/params.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

namespace clap_test {
namespace {

// Bounded by capacity, so the search can't run off an array that has no terminator.
bool terminated(const char* buffer, std::size_t capacity) {
  return std::memchr(buffer, '\0', capacity) != nullptr;
}

}  // namespace

bool valid_utf8(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    int extra = 0;
    if (*p < 0x80) {
      // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0 && *p >= 0xC2) {
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0 && *p <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      // The terminator fails this test too, so a cut-off sequence never leads the scan past the
      // end. For C3 A9, C3 asks for one more byte and A9 & 0xC0 gives 0x80, which passes.
      if ((*p & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

std::vector<std::string> check_descriptor(const clap_plugin_descriptor_t* d) {
  std::vector<std::string> errors;
  if (d == nullptr) return {"null descriptor"};
  if (d->id == nullptr || *d->id == '\0') errors.push_back("missing id");
  if (d->name == nullptr || *d->name == '\0') errors.push_back("missing name");
  // Null is accepted here: a missing id or name is already reported above, and the other texts may
  // be absent.
  for (const char* text : {d->id, d->name, d->vendor, d->url, d->manual_url, d->support_url,
                           d->version, d->description}) {
    if (text != nullptr && !valid_utf8(text)) errors.push_back("descriptor text not UTF-8");
  }
  if (d->features == nullptr) {
    errors.push_back("null features");
    return errors;
  }
  // string_view compares contents, so two separate copies of one feature name count as duplicates.
  std::set<std::string_view> seen;
  bool main_category = false;
  for (auto f = d->features; *f != nullptr; ++f) {
    if (!seen.insert(*f).second) errors.push_back(std::string("duplicate feature ") + *f);
    for (const char* category :
         {"instrument", "audio-effect", "note-effect", "note-detector", "analyzer"}) {
      main_category |= std::strcmp(*f, category) == 0;
    }
  }
  if (!main_category) errors.push_back("no main category feature");
  return errors;
}

std::vector<std::string> check_params(PluginUnderTest& plugin) {
  std::vector<std::string> errors;
  std::set<clap_id> ids;
  int bypass = 0;
  for (const auto& info : plugin.param_infos()) {
    // An unterminated name can't be read, so its errors are listed under a question mark.
    const std::string who = terminated(info.name, sizeof(info.name)) ? info.name : "?";
    const auto fail = [&](const char* what) { errors.push_back(who + ": " + what); };
    if (info.id == CLAP_INVALID_ID) fail("invalid id");
    if (!ids.insert(info.id).second) fail("duplicate id");
    if (!terminated(info.name, sizeof(info.name)) || !valid_utf8(info.name)) fail("bad name");
    if (!terminated(info.module, sizeof(info.module)) || !valid_utf8(info.module))
      fail("bad module");
    const std::string_view module(info.module);
    if (!module.empty() &&
        (module.front() == '/' || module.back() == '/' || module.find("//") != module.npos)) {
      fail("bad module path");
    }
    // Written as a negation so that a NaN bound, which fails every ordered comparison, lands in
    // the error branch.
    if (!(info.min_value <= info.max_value) || !std::isfinite(info.min_value) ||
        !std::isfinite(info.max_value)) {
      fail("bad range");
    }
    if (!(info.default_value >= info.min_value && info.default_value <= info.max_value))
      fail("default outside range");
    const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
    if (stepped && (info.min_value != std::trunc(info.min_value) ||
                    info.max_value != std::trunc(info.max_value))) {
      fail("stepped range not integral");
    }
    if ((info.flags & CLAP_PARAM_IS_BYPASS) != 0) {
      ++bypass;
      if (!stepped) fail("bypass not stepped");
    }
    const bool readonly = (info.flags & CLAP_PARAM_IS_READONLY) != 0;
    if (readonly && (info.flags & (CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_MODULATABLE)) != 0) {
      fail("read-only yet automatable");
    }
    // Stepped values are compared as whole steps, others within 0.0001 of the range: for -24 to 24
    // the value may be off by up to 0.0048. A range of zero width demands an exact match.
    const auto value = plugin.value(info.id);
    if (!value) {
      fail("get_value failed");
    } else if (stepped ? std::round(*value) != std::round(info.default_value)
                       : std::fabs(*value - info.default_value) >
                             1e-4 * (info.max_value - info.min_value)) {
      fail("value differs from default");
    }
  }
  if (bypass > 1) errors.push_back("more than one bypass parameter");
  return errors;
}

// The first parse may lose precision, so v1 is not compared with v2. From text1 on, nothing may be
// lost: text2 must repeat it and v3 must equal v2.
std::vector<std::string> check_conversions(PluginUnderTest& plugin, int values_per_param) {
  std::vector<std::string> errors;
  const auto* params = plugin.ext().params;
  const clap_plugin_t* p = plugin.plugin();
  for (const auto& info : plugin.param_infos()) {
    int worked = 0;
    for (int i = 0; i < values_per_param; ++i) {
      // Includes both ends, which takes at least two values: five over -24 to 24 give -24, -12, 0,
      // 12 and 24.
      const double v1 =
          info.min_value + (info.max_value - info.min_value) * i / (values_per_param - 1);
      char text1[CLAP_NAME_SIZE];
      char text2[CLAP_NAME_SIZE];
      double v2 = 0.0;
      double v3 = 0.0;
      // A refusal is no error by itself; it only leaves worked behind, and the total is judged
      // after the loop.
      if (!params->value_to_text(p, info.id, v1, text1, sizeof(text1))) continue;
      if (!terminated(text1, sizeof(text1)) || !valid_utf8(text1))
        errors.push_back(std::string(info.name) + ": bad text");
      if (!params->text_to_value(p, info.id, text1, &v2) ||
          !params->value_to_text(p, info.id, v2, text2, sizeof(text2)) ||
          !params->text_to_value(p, info.id, text2, &v3)) {
        errors.push_back(std::string(info.name) + ": conversion failed for " + text1);
        continue;
      }
      // Counts completed trips, even ones whose texts or values then differ, so a mismatch isn't
      // also reported as partial support.
      ++worked;
      if (std::string_view(text1) != text2) {
        errors.push_back(std::string(info.name) + ": '" + text1 + "' became '" + text2 + "'");
      }
      if (v2 != v3) errors.push_back(std::string(info.name) + ": value moved on the second trip");
    }
    if (worked != 0 && worked != values_per_param)
      errors.push_back(std::string(info.name) + ": works for some values only");
  }
  return errors;
}

std::vector<std::string> check_audio_ports(PluginUnderTest& plugin) {
  std::vector<std::string> errors;
  const auto* ports = plugin.ext().audio_ports;
  const clap_plugin_t* p = plugin.plugin();
  std::vector<clap_audio_port_info_t> sides[2];
  for (bool is_input : {true, false}) {
    // Fresh for each direction, so an input and an output may share an id.
    std::set<clap_id> ids;
    for (std::uint32_t i = 0; i < ports->count(p, is_input); ++i) {
      clap_audio_port_info_t info{};
      if (!ports->get(p, i, is_input, &info)) {
        errors.push_back("audio_ports.get failed below count");
        continue;
      }
      if (info.id == CLAP_INVALID_ID || !ids.insert(info.id).second)
        errors.push_back("bad port id");
      if ((info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0 && i != 0)
        errors.push_back("main port not first");
      // A port without a type matches neither name, so its channel count goes unjudged.
      const std::string_view type = info.port_type != nullptr ? info.port_type : "";
      if ((type == CLAP_PORT_MONO && info.channel_count != 1) ||
          (type == CLAP_PORT_STEREO && info.channel_count != 2)) {
        errors.push_back("channel count does not match the port type");
      }
      sides[is_input ? 0 : 1].push_back(info);
    }
  }
  // Needs both sides collected first. An input that names a partner must find an output with that
  // id which names it back: if input 1 names output 2 but output 2 names input 3, the pair is
  // reported.
  for (const auto& in : sides[0]) {
    if (in.in_place_pair == CLAP_INVALID_ID) continue;
    bool paired = false;
    for (const auto& out : sides[1]) {
      if (out.id != in.in_place_pair) continue;
      paired = out.in_place_pair == in.id && out.channel_count == in.channel_count &&
               std::string_view(out.port_type) == in.port_type;
    }
    if (!paired) errors.push_back("in-place pair not mutual or not alike");
  }
  return errors;
}

std::vector<std::string> check_remote_pages(PluginUnderTest& plugin) {
  std::vector<std::string> errors;
  const auto* pages = plugin.ext().remote_controls;
  std::set<clap_id> params;
  // Collected first so that each slot on a page can be looked up by id.
  for (const auto& info : plugin.param_infos()) params.insert(info.id);
  std::set<clap_id> page_ids;
  for (std::uint32_t i = 0; i < pages->count(plugin.plugin()); ++i) {
    clap_remote_controls_page_t page{};
    if (!pages->get(plugin.plugin(), i, &page)) {
      errors.push_back("remote_controls.get failed below count");
      continue;
    }
    if (!page_ids.insert(page.page_id).second) errors.push_back("duplicate page id");
    if (!terminated(page.page_name, sizeof(page.page_name)) ||
        !terminated(page.section_name, sizeof(page.section_name))) {
      errors.push_back("page texts not terminated");
    }
    for (clap_id id : page.param_ids) {
      if (id != CLAP_INVALID_ID && params.count(id) == 0)
        errors.push_back("page names a missing parameter");
    }
  }
  return errors;
}

}  // namespace clap_test
