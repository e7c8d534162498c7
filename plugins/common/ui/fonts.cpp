#include "common/ui/fonts.h"

#include <cstddef>

namespace ui {

namespace font_data {
extern const unsigned char roboto_regular[];
extern const std::size_t roboto_regular_size;
extern const unsigned char roboto_medium[];
extern const std::size_t roboto_medium_size;
extern const unsigned char hack_regular[];
extern const std::size_t hack_regular_size;
}  // namespace font_data

namespace {

// Latin-1 (with the middle dot), en and em dash, the ellipsis ImGui draws for cut text, the minus
// sign, and U+FFFD, which ImGui then draws for any character outside these ranges. ImGui keeps the
// pointer, so the array must outlive the atlas.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2026, 0x2026,
                                    0x2212, 0x2212, 0xFFFD, 0xFFFD, 0};

// Hack has no U+FFFD; Roboto's fills it in.
constexpr ImWchar kReplacementRange[] = {0xFFFD, 0xFFFD, 0};

struct FontFile {
  const unsigned char* data;
  std::size_t size;
};

ImFont* add(ImFontAtlas& atlas, FontFile file, float px, const ImWchar* ranges,
            bool merge_into_last) {
  ImFontConfig config;
  // The bytes are a static array: the atlas must copy them, never adopt and free them.
  config.FontDataOwnedByAtlas = false;
  // Half the default texture with no visible loss at these sizes.
  config.OversampleH = 2;
  config.OversampleV = 1;
  // A merged source only fills codepoints the font's earlier sources lack.
  config.MergeMode = merge_into_last;
  // stb_truetype only reads the data, so handing ImGui a non-const pointer is safe.
  return atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data),
                                    static_cast<int>(file.size), px, &config, ranges);
}

ImFont* add(ImFontAtlas& atlas, FontFile file, float px) {
  return add(atlas, file, px, kGlyphRanges, false);
}

// Gives the font added last the replacement character of `file`.
void add_replacement_glyph(ImFontAtlas& atlas, FontFile file, float px) {
  add(atlas, file, px, kReplacementRange, true);
}

}  // namespace

std::optional<Fonts> add_fonts(ImFontAtlas& atlas) {
  const FontFile regular{font_data::roboto_regular, font_data::roboto_regular_size};
  const FontFile medium{font_data::roboto_medium, font_data::roboto_medium_size};
  const FontFile mono{font_data::hack_regular, font_data::hack_regular_size};
  Fonts fonts{};
  fonts.regular16 = add(atlas, regular, 16);  // first, so it is also the atlas's fallback default
  fonts.regular13 = add(atlas, regular, 13);
  fonts.regular12 = add(atlas, regular, 12);
  fonts.regular11 = add(atlas, regular, 11);
  fonts.regular10 = add(atlas, regular, 10);
  fonts.medium26 = add(atlas, medium, 26);
  fonts.medium54 = add(atlas, medium, 54);
  fonts.mono14 = add(atlas, mono, 14);
  add_replacement_glyph(atlas, regular, 14);
  fonts.mono12 = add(atlas, mono, 12);
  add_replacement_glyph(atlas, regular, 12);
  if (!atlas.Build()) return std::nullopt;
  return fonts;
}

std::optional<Fonts> install_fonts(ImGuiIO& io) {
  std::optional<Fonts> fonts = add_fonts(*io.Fonts);
  if (fonts) io.FontDefault = fonts->regular16;
  return fonts;
}

}  // namespace ui
