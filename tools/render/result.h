#pragma once
// Errors are values, in the host library's terms: every failure carries one line for stderr,
// never an exception. `return Failure{"..."};` converts to either a Status or a Result<T>.

#include "framework/clap_host/result.h"

namespace render {

using clap_hosting::Failure;
using clap_hosting::Result;
using clap_hosting::Status;

}  // namespace render
