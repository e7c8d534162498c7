// A state the plug-in saved, mangled by fuzz bytes for the whole-plug-in fuzzer: bytes flipped,
// runs inserted or overwritten, the end cut off. Starting from a valid state lets short inputs
// reach deep into the loader instead of failing at the frame; so, mostly, the edits go to the
// text and the frame's length is made to fit again, and now and then the frame is hit as well.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace tessork_fuzz {

// `state` is framed as the plug-in saves it: an 8-byte little-endian length, then the text.
std::string mutate_state(FuzzedDataProvider& in, std::string state);

}  // namespace tessork_fuzz
