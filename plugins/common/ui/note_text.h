// Note names as the editor shows them, from the common note vocabulary. [any]
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// The sharp name of the note's pitch class, without octave: "F" for 29, "A#" for 70.
std::string pitch_class_name(std::uint8_t note);

}  // namespace ui
