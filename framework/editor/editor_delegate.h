// The seam between the framework's editor adapter and a product's editor page. The adapter owns
// the window, the GL context, the ImGui context and its input; the delegate installs its fonts and
// theme each time a window opens and draws one frame at a time. Parameter edits leave the page
// only through a GestureSink, which the adapter turns into host gesture events.
//
// Threads: build and frame run on the editor's GUI thread with the editor's ImGui context
// current and the process-wide frame lock held; size and set_size are [any].
#pragma once

#include <chrono>
#include <cstdint>

struct ImGuiIO;

namespace fw {

class Param;

// No side of an editor window grows beyond this: far past any screen, and small enough that a
// hostile saved size cannot ask for GL buffers that exhaust memory.
inline constexpr std::uint32_t kMaxEditorSide = 16384;

struct EditorSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  constexpr friend bool operator==(const EditorSize&, const EditorSize&) = default;
};

// Begin, set and end of a host parameter change. `set` takes the value normalised to 0..1 over
// the parameter's range; the parameter's own value changes at once. [gui]
class GestureSink {
 public:
  virtual ~GestureSink() = default;
  virtual void begin(const Param& param) = 0;
  virtual void set(const Param& param, double normalized) = 0;
  virtual void end(const Param& param) = 0;
};

// Which keys the page takes after a frame. The window holds the keyboard only while the page takes
// keys and gives it back to the host's window afterwards; a key the page does not take goes on to
// the host's window, so the host's shortcuts keep working over the editor.
enum class KeyFocus {
  Host,    // no key: every key goes to the host
  Arrows,  // a control stepped by the arrow keys, or a popup that Escape closes: arrows, Enter
           // and Escape; modifiers ride along
  Text,    // a text field being edited: every key
};

struct PageFrame {
  std::chrono::milliseconds next_wait{40};  // the longest wait before the next frame
  KeyFocus keys = KeyFocus::Host;
};

class EditorDelegate {
 public:
  virtual ~EditorDelegate() = default;

  // [any] The size the window should have, and the record of the size it was given, in page
  // units: the window is this times the scale in physical pixels.
  virtual EditorSize size() const = 0;
  virtual void set_size(EditorSize size) = 0;
  // [any] The smallest size the page can be laid out in.
  virtual EditorSize min_size() const = 0;

  // [gui] The window-build step: add the fonts to io.Fonts, rasterised for `scale` physical pixels
  // per page unit (the adapter builds the atlas after this returns, unless this step built it),
  // and install the theme. Runs again, on a cleared atlas, when the scale changes while the window
  // is open. False when the page cannot be drawn.
  virtual bool build(ImGuiIO& io, float scale) = 0;
  // [gui] One frame, between ImGui::NewFrame and ImGui::Render, laid out in page units.
  virtual PageFrame frame(GestureSink& gestures) = 0;
  // [gui] The window closes after this: end every gesture still open, so the host never keeps a
  // begin without its end.
  virtual void closing(GestureSink& gestures) = 0;
};

}  // namespace fw
