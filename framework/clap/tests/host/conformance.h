// The information checks validators run on every scan and every test, as reusable functions:
// each returns the list of violations it found (empty when the plug-in conforms). [main]
#pragma once

#include <clap/plugin.h>

#include <string>
#include <vector>

#include "framework/clap/tests/host/plugin_under_test.h"

namespace clap_test {

// id and name present, every text valid UTF-8, features a null-terminated list with a main
// category and no duplicates.
std::vector<std::string> check_descriptor(const clap_plugin_descriptor_t* descriptor);
// Ids valid and unique, names and modules terminated UTF-8, ranges ordered with the default
// inside, stepped ranges integral, at most one bypass parameter and it stepped, flag pairs legal,
// every value equal to its default after creation.
std::vector<std::string> check_params(PluginUnderTest& plugin);
// value → text → value → text over evenly spaced values of every parameter: both texts and both
// parsed values must match exactly, and conversion must work for all values or none.
std::vector<std::string> check_conversions(PluginUnderTest& plugin, int values_per_param);
// Ports of the current configuration: ids, main flag, channel counts by type, in-place pairs.
std::vector<std::string> check_audio_ports(PluginUnderTest& plugin);
// Each page names existing parameters or CLAP_INVALID_ID; page ids unique.
std::vector<std::string> check_remote_pages(PluginUnderTest& plugin);

bool valid_utf8(const char* text);

}  // namespace clap_test
