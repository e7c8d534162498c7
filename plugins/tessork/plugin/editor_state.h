// The editor window size the host keeps with the project, shared by the parameter set (which
// saves and restores it) and the editor adapter (which sizes the window from it and records the
// user's resizes). The size is one atomic pair, so a reader never sees the width of one size with
// the height of another. [any]
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessork {

class EditorState {
 public:
  struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    constexpr friend bool operator==(const Size&, const Size&) = default;
  };

  static constexpr Size kDefaultSize{1040, 650};
  static constexpr Size kMinimumSize{960, 610};
  // Far beyond any screen; a restored size is limited to it, so a hostile project cannot ask
  // the editor for a window that exhausts graphics memory.
  static constexpr std::uint32_t kMaximumSide = 16384;

  Size size() const;
  void set_size(Size size);

  // The persisted form, {"size":[width,height]}.
  std::string to_json() const;
  // Restores a persisted form; returns false and changes nothing for any other text. Each side
  // is brought within kMinimumSize..kMaximumSide.
  bool load_json(std::string_view text);

 private:
  static constexpr std::uint64_t pack(Size size) {
    return (std::uint64_t{size.width} << 32) | size.height;
  }
  std::atomic<std::uint64_t> size_{pack(kDefaultSize)};
};

}  // namespace tessork
