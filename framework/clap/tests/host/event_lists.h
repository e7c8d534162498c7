// Host-side event lists for tests. InputEvents holds events in the order added, each at the time
// it carries (tests add them in time order, as hosts must); OutputEvents records what a plug-in
// pushes and checks it: times in order and inside the block, and no transport events.
// [the thread that owns the list]
#pragma once

#include <clap/events.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/clap_host/input_event_list.h"
#include "framework/clap_host/output_event_list.h"

namespace clap_test {

class InputEvents {
 public:
  const clap_input_events_t* clap() const { return list_.clap(); }
  std::size_t size() const { return list_.size(); }
  void clear() { list_.clear(); }

  // At the time in its header; a bare header is an event too.
  template <typename Event>
  void add(const Event& event) {
    clap_event_header_t header;
    std::memcpy(&header, &event, sizeof(header));
    list_.add(header.time, event);
  }

  void note(std::uint16_t type, std::uint32_t time, std::int16_t key, double velocity = 1.0,
            std::int16_t port = 0, std::int16_t channel = 0, std::uint16_t space = 0);
  void midi(std::uint32_t time, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
            std::uint16_t port = 0);
  void param_value(std::uint32_t time, clap_id id, double value, void* cookie = nullptr,
                   std::uint16_t space = 0);
  void param_mod(std::uint32_t time, clap_id id, double amount, void* cookie = nullptr);
  void transport(std::uint32_t time);

 private:
  clap_hosting::InputEventList list_;
};

class OutputEvents : public clap_hosting::OutputEventList {
 public:
  // Violations for a block of `frames` samples.
  std::vector<std::string> check(std::uint32_t frames) const;
};

}  // namespace clap_test
