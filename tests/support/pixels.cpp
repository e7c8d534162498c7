/*
 * Compares colours channel by channel, unpacks them from hex and packs them into the rows a PNG
 * encoder reads.
 */
#include "tests/support/pixels.h"

#include <stb/stb_image_write.h>

#include <cstdlib>

namespace tessork_test {

bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Takes 0xRRGGBB: 0xFF0160 gives 255, 1, 96.
Rgb rgb(std::uint32_t hex) {
  return {static_cast<int>((hex >> 16) & 0xFF), static_cast<int>((hex >> 8) & 0xFF),
          static_cast<int>(hex & 0xFF)};
}

bool write_png(const std::string& path, const std::vector<Rgb>& pixels, unsigned width,
               unsigned height) {
  std::vector<unsigned char> bytes;
  bytes.reserve(pixels.size() * 3);
  for (const Rgb& p : pixels) {
    bytes.push_back(static_cast<unsigned char>(p.r));
    bytes.push_back(static_cast<unsigned char>(p.g));
    bytes.push_back(static_cast<unsigned char>(p.b));
  }
  // Rows are packed without padding, hence the stride of width * 3; `pixels` must hold width *
  // height entries, since the encoder relies on the sizes.
  return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3,
                        bytes.data(), static_cast<int>(width * 3)) != 0;
}

}  // namespace tessork_test
