#include "common/ui/note_text.h"

#include "common/dsp/pitch.h"

namespace ui {

std::string pitch_class_name(std::uint8_t note) {
  std::string name = dsp::note_name(note);
  // The octave starts at its sign or first digit; pitch class names hold neither.
  name.erase(name.find_first_of("-0123456789"));
  return name;
}

}  // namespace ui
