/*
 * Turns each pushed event into a small summary by copying fields out of it; the event pointer is
 * not kept, so the plug-in may reuse its memory after the call. A separate stateless list accepts
 * events and drops them.
 */
#include "framework/clap_host/output_event_list.h"

namespace clap_hosting {

OutputEventList::OutputEventList() : list_{this, try_push} {
  // clear() keeps this capacity. Beyond 4096 events between clears, a push allocates.
  pushed_.reserve(4096);
}

bool OutputEventList::try_push(const clap_output_events_t* list, const clap_event_header_t* event) {
  if (event == nullptr) return false;
  Pushed pushed{event->type, event->time};
  // Type numbers have meaning only within their space, so this comes before any cast.
  if (event->space_id == CLAP_CORE_EVENT_SPACE_ID) {
    if (event->type == CLAP_EVENT_PARAM_VALUE) {
      const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
      pushed.param_id = value->param_id;
      pushed.value = value->value;
    } else if (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
               event->type == CLAP_EVENT_PARAM_GESTURE_END) {
      pushed.param_id = reinterpret_cast<const clap_event_param_gesture_t*>(event)->param_id;
    }
  }
  static_cast<OutputEventList*>(list->ctx)->pushed_.push_back(pushed);
  return true;
}

const clap_output_events_t* discarding_output_events() {
  static const clap_output_events_t kDiscarding{
      nullptr, [](const clap_output_events_t*, const clap_event_header_t*) { return true; }};
  return &kDiscarding;
}

}  // namespace clap_hosting
