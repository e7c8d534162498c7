// What a plug-in pushes from process or params.flush, kept as one summary per event: its type and
// time, and for core parameter values and gestures the parameter (and value). Room is reserved up
// front, so a push inside process allocates nothing in the host either. Hosts that record no
// automation hand the plug-in discarding_output_events() instead.
// [the thread that calls the plug-in]
#pragma once

#include <clap/events.h>

#include <cstdint>
#include <vector>

namespace clap_hosting {

class OutputEventList {
 public:
  struct Pushed {
    std::uint16_t type;
    std::uint32_t time;
    clap_id param_id = CLAP_INVALID_ID;  // parameter values and gestures
    double value = 0.0;                  // parameter values
  };

  OutputEventList();
  OutputEventList(const OutputEventList&) = delete;
  OutputEventList& operator=(const OutputEventList&) = delete;

  const clap_output_events_t* clap() const { return &list_; }
  const std::vector<Pushed>& pushed() const { return pushed_; }
  void clear() { pushed_.clear(); }

 private:
  static bool try_push(const clap_output_events_t* list, const clap_event_header_t* event);

  clap_output_events_t list_;
  std::vector<Pushed> pushed_;
};

// Accepts every event and keeps none. [any]
const clap_output_events_t* discarding_output_events();

}  // namespace clap_hosting
