/*
 * Supplies one shared host whose callbacks do nothing.
 */
#include "framework/clap_host/bare_host.h"

namespace clap_hosting {

const clap_host_t* bare_host() {
  // Static storage keeps the returned pointer valid after the call, as plug-ins hold on to it.
  static const clap_host_t kHost{
      CLAP_VERSION_INIT,
      nullptr,
      "bare host",
      "",
      "",
      "1",
      [](const clap_host_t*, const char*) -> const void* { return nullptr; },
      [](const clap_host_t*) {},
      [](const clap_host_t*) {},
      [](const clap_host_t*) {},
  };
  return &kHost;
}

}  // namespace clap_hosting
