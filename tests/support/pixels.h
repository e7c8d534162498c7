// Colours as a test reads them off a screen or a GL buffer, compared within a tolerance (software
// GL rounds blends by a step or two), and written out as a PNG for a person to look at. [any]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessork_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Within `tolerance` per channel.
bool near(Rgb a, Rgb b, int tolerance = 2);
Rgb rgb(std::uint32_t hex);

// Writes `pixels` (`width` × `height`, row by row from the top) as a PNG.
bool write_png(const std::string& path, const std::vector<Rgb>& pixels, unsigned width,
               unsigned height);

}  // namespace tessork_test
