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

// Rasterises at `density` pixels per page unit.
struct Raster {
  ImFontAtlas& atlas;
  float density;
};

ImFont* add(Raster raster, FontFile file, float px, const ImWchar* ranges, bool merge_into_last) {
  ImFontConfig config;
  // The bytes are a static array: the atlas must copy them, never adopt and free them.
  config.FontDataOwnedByAtlas = false;
  // Two horizontal subpixel positions halve the default texture with no visible loss. From 3×
  // on a pixel is a third of a page unit or less, so one position is as sharp, and the atlas
  // stays 2048 × 2048 (16 MiB as the renderer's RGBA) at 4× instead of 2048 × 4096.
  config.OversampleH = raster.density < 3 ? 2 : 1;
  config.OversampleV = 1;
  // A merged source only fills codepoints the font's earlier sources lack.
  config.MergeMode = merge_into_last;
  // stb_truetype only reads the data, so handing ImGui a non-const pointer is safe.
  return raster.atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data),
                                           static_cast<int>(file.size), px * raster.density,
                                           &config, ranges);
}

ImFont* add(Raster raster, FontFile file, float px) {
  return add(raster, file, px, kGlyphRanges, false);
}

// Gives the font added last the replacement character of `file`.
void add_replacement_glyph(Raster raster, FontFile file, float px) {
  add(raster, file, px, kReplacementRange, true);
}

// Brings a font rasterised at `density` back to page units: its size, metrics and glyph quads
// shrink, its texture coordinates stay, so a glyph covers as many page units as at 1× and as many
// texels as it has physical pixels. Pages keep drawing and measuring at font->FontSize.
void to_page_units(ImFont& font, float density) {
  const float shrink = 1.0f / density;
  font.FontSize *= shrink;
  font.Ascent *= shrink;
  font.Descent *= shrink;
  font.FallbackAdvanceX *= shrink;
  for (float& advance : font.IndexAdvanceX) advance *= shrink;
  for (ImFontGlyph& glyph : font.Glyphs) {
    glyph.AdvanceX *= shrink;
    glyph.X0 *= shrink;
    glyph.Y0 *= shrink;
    glyph.X1 *= shrink;
    glyph.Y1 *= shrink;
  }
}

}  // namespace

std::optional<Fonts> add_fonts(ImFontAtlas& atlas, float density) {
  const FontFile regular{font_data::roboto_regular, font_data::roboto_regular_size};
  const FontFile medium{font_data::roboto_medium, font_data::roboto_medium_size};
  const FontFile mono{font_data::hack_regular, font_data::hack_regular_size};
  const Raster raster{atlas, density};
  const int ours = atlas.Fonts.Size;  // fonts added before ours keep their own units
  Fonts fonts{};
  fonts.regular16 = add(raster, regular, 16);  // first, so it is also the atlas's fallback default
  fonts.regular13 = add(raster, regular, 13);
  fonts.regular12 = add(raster, regular, 12);
  fonts.regular11 = add(raster, regular, 11);
  fonts.regular10 = add(raster, regular, 10);
  fonts.medium26 = add(raster, medium, 26);
  fonts.medium54 = add(raster, medium, 54);
  fonts.mono14 = add(raster, mono, 14);
  add_replacement_glyph(raster, regular, 14);
  fonts.mono12 = add(raster, mono, 12);
  add_replacement_glyph(raster, regular, 12);
  if (!atlas.Build()) return std::nullopt;
  if (density != 1.0f) {
    for (int i = ours; i < atlas.Fonts.Size; ++i) to_page_units(*atlas.Fonts[i], density);
  }
  return fonts;
}

std::optional<Fonts> install_fonts(ImGuiIO& io, float density) {
  std::optional<Fonts> fonts = add_fonts(*io.Fonts, density);
  if (fonts) io.FontDefault = fonts->regular16;
  return fonts;
}

}  // namespace ui
