// Host-side event lists. InputEvents holds events in the order added (tests add them in time
// order, as hosts must); OutputEvents accepts what a plug-in pushes and checks it: times in
// order and inside the block, and no transport events. [the thread that owns the list]
#pragma once

#include <clap/events.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace clap_test {

class InputEvents {
 public:
  InputEvents();
  InputEvents(const InputEvents&) = delete;
  InputEvents& operator=(const InputEvents&) = delete;

  const clap_input_events_t* clap() const { return &list_; }
  std::size_t size() const { return events_.size(); }
  void clear() { events_.clear(); }

  template <typename Event>
  void add(const Event& event) {
    auto bytes = std::make_unique<std::uint64_t[]>((sizeof(Event) + 7) / 8);
    std::memcpy(bytes.get(), &event, sizeof(Event));
    events_.push_back(std::move(bytes));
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
  static std::uint32_t count(const clap_input_events_t* list);
  static const clap_event_header_t* get(const clap_input_events_t* list, std::uint32_t index);

  clap_input_events_t list_;
  std::vector<std::unique_ptr<std::uint64_t[]>> events_;
};

class OutputEvents {
 public:
  OutputEvents();
  const clap_output_events_t* clap() const { return &list_; }
  struct Pushed {
    std::uint16_t type;
    std::uint32_t time;
    clap_id param_id = CLAP_INVALID_ID;  // parameter values and gestures
    double value = 0.0;                  // parameter values
  };
  const std::vector<Pushed>& pushed() const { return pushed_; }
  void clear() { pushed_.clear(); }
  // Violations for a block of `frames` samples.
  std::vector<std::string> check(std::uint32_t frames) const;

 private:
  static bool try_push(const clap_output_events_t* list, const clap_event_header_t* event);

  clap_output_events_t list_;
  std::vector<Pushed> pushed_;
};

}  // namespace clap_test
