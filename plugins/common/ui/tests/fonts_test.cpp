/*
 * Checks the fonts that install_fonts puts into the ImGui atlas: size and face, default font,
 * advances, glyph coverage and behaviour on dense screens. Most tests build one UiFrame and walk
 * the kFonts table, whose pointers to members pick each font out of the installed set. The density
 * test installs the fonts again for each scale and compares them with a plain UiFrame. Coverage
 * checks use FindGlyphNoFallback, because FindGlyph would hide a gap by returning the fallback
 * glyph.
 */
#include "common/ui/fonts.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <array>
#include <cfloat>
#include <cstring>
#include <string_view>

#include "common/ui/tests/ui_frame.h"
#include "framework/editor/headless_frame.h"

namespace {

using ui::Fonts;
using ui::test::UiFrame;

// Stands for a font file; the expected result of same_file and of the equal-advance check both
// follow from it.
enum class Face { Regular, Medium, Mono };

struct FontRow {
  const char* name;
  ImFont* Fonts::*font;
  Face face;
  float size;
};

constexpr std::array kFonts = {
    FontRow{"regular16", &Fonts::regular16, Face::Regular, 16},
    FontRow{"regular13", &Fonts::regular13, Face::Regular, 13},
    FontRow{"regular12", &Fonts::regular12, Face::Regular, 12},
    FontRow{"regular11", &Fonts::regular11, Face::Regular, 11},
    FontRow{"regular10", &Fonts::regular10, Face::Regular, 10},
    FontRow{"medium26", &Fonts::medium26, Face::Medium, 26},
    FontRow{"medium54", &Fonts::medium54, Face::Medium, 54},
    FontRow{"mono14", &Fonts::mono14, Face::Mono, 14},
    FontRow{"mono12", &Fonts::mono12, Face::Mono, 12},
};

// The atlas keeps its own copy of each font's TrueType bytes.
bool same_file(const ImFont& a, const ImFont& b) {
  // Sizes are compared first, so memcmp runs only on buffers of equal length.
  const ImFontConfig& ca = *a.ConfigData;
  const ImFontConfig& cb = *b.ConfigData;
  return ca.FontDataSize == cb.FontDataSize &&
         std::memcmp(ca.FontData, cb.FontData, static_cast<std::size_t>(ca.FontDataSize)) == 0;
}

TEST(Fonts, EachFontHasItsSizeAndFace) {
  UiFrame ui;
  for (const FontRow& row : kFonts) {
    SCOPED_TRACE(row.name);
    const ImFont* font = ui.fonts.*row.font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FontSize, row.size);
    // Fonts of one face read the same embedded file; different faces read different ones.
    for (const FontRow& other : kFonts) {
      // Each font is compared with the whole table, itself included: regular13 must match
      // regular16 and differ from medium26 and mono12.
      EXPECT_EQ(same_file(*font, *(ui.fonts.*other.font)), row.face == other.face) << other.name;
    }
  }
}

TEST(Fonts, RegularSixteenIsTheFirstAndDefaultFont) {
  UiFrame ui;
  const ImGuiIO& io = ui.frame.io();
  // ImGui takes FontDefault when it is set and the atlas's first font otherwise, so both must name
  // the same font.
  EXPECT_EQ(io.Fonts->Fonts[0], ui.fonts.regular16);
  EXPECT_EQ(io.FontDefault, ui.fonts.regular16);
}

TEST(Fonts, OnlyTheMonospaceFaceHasEqualAdvances) {
  UiFrame ui;
  for (const FontRow& row : kFonts) {
    SCOPED_TRACE(row.name);
    const ImFont* font = ui.fonts.*row.font;
    // A narrow and a wide letter: in a proportional face their advances differ, in a monospaced
    // one they are equal.
    const bool equal = font->GetCharAdvance('i') == font->GetCharAdvance('M');
    EXPECT_EQ(equal, row.face == Face::Mono);
  }
}

// Texts the pages draw, each in a font that draws it; every character must have a glyph of its
// own, not the fallback.
struct TextRow {
  const char* name;
  ImFont* Fonts::*font;
  std::string_view text;
};

constexpr std::array kTexts = {
    TextRow{"note readout", &Fonts::medium54, "F#1 — A#0"},
    TextRow{"title", &Fonts::medium26, "TESSORK"},
    TextRow{"pitch line", &Fonts::mono14, "no note yet · edges on 55 Hz"},
    TextRow{"holding line", &Fonts::mono14, "holding 43.7 Hz"},
    TextRow{"octave number", &Fonts::mono12, "−1 0 1 2 3 4 5 6 7 8 9"},
    TextRow{"status line", &Fonts::regular12, "67 ms lookahead · detecting pitch, key A minor"},
    TextRow{"preset", &Fonts::regular12, "SUB + BODY"},
    TextRow{"hint", &Fonts::regular16,
            "Band edges are harmonic numbers: band 2 holds harmonics 2–4 on every note, "
            "wherever they are in Hz."},
    TextRow{"band help", &Fonts::regular16, "Gain of band 2 (harmonics 2–4), 0 % is clean."},
    TextRow{"step buttons", &Fonts::regular13, "BAND 2 · 2–4 − +"},
    TextRow{"section label", &Fonts::regular11, "NOTE SPLITS 17+ · 9–16"},
    TextRow{"axis label", &Fonts::regular10, "−24 dB −12 0 +12 …"},
};

TEST(Fonts, PageTextsHaveTheirOwnGlyphs) {
  UiFrame ui;
  for (const TextRow& row : kTexts) {
    SCOPED_TRACE(row.name);
    const ImFont* font = ui.fonts.*row.font;
    const char* p = row.text.data();
    const char* end = p + row.text.size();
    while (p < end) {
      unsigned int c = 0;
      // Moves on by the number of bytes decoded, since characters such as "–" and "−" take three
      // bytes in UTF-8.
      p += ImTextCharFromUtf8(&c, p, end);
      EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
          << "U+" << std::hex << c;
    }
  }
}

TEST(Fonts, CharactersOutsideTheRangesDrawAsReplacementCharacter) {
  UiFrame ui;
  constexpr std::array<ImWchar, 3> kMissing = {0x2192, 0x0100, 0x4E00};  // →, Ā, a CJK ideograph
  for (const FontRow& row : kFonts) {
    SCOPED_TRACE(row.name);
    const ImFont* font = ui.fonts.*row.font;
    EXPECT_EQ(font->FallbackChar, 0xFFFD);
    // FallbackChar alone does not prove that the font holds the glyph, so the glyph is looked up
    // without fallback as well.
    ASSERT_NE(font->FindGlyphNoFallback(0xFFFD), nullptr);
    for (ImWchar c : kMissing) {
      // FindGlyph returns the fallback for a missing character, so the codepoint of the result
      // shows which glyph would be drawn.
      const ImFontGlyph* glyph = font->FindGlyph(c);
      ASSERT_NE(glyph, nullptr);
      EXPECT_EQ(glyph->Codepoint, 0xFFFDu) << "U+" << std::hex << c;
    }
  }
}

// The fonts of a dense screen: glyphs rasterised at `density` texels per page unit, every size
// and advance still in page units, so pages lay out as at 1× and draw sharp.
TEST(Fonts, DenseScreensGetFinerGlyphsOfTheSameSize) {
  struct DensityRow {
    const char* name;
    float density;
  };
  constexpr std::array kDensities = {DensityRow{"1×", 1}, DensityRow{"1.5×", 1.5f},
                                     DensityRow{"2×", 2}, DensityRow{"4×", 4}};
  // The reference for sizes and advances at every density, the 1× row included.
  UiFrame plain;
  for (const DensityRow& d : kDensities) {
    SCOPED_TRACE(d.name);
    Fonts fonts{};
    // The callback fills `fonts` with pointers into this frame's atlas, so they are good only as
    // long as `frame` lives. value() throws if the installation gave no fonts.
    fw::HeadlessFrame frame([&](ImGuiIO& io) { fonts = ui::install_fonts(io, d.density).value(); });
    const ImFontAtlas& atlas = *frame.io().Fonts;
    // Within the 4096 × 4096 that GL 3 drivers take, here and on every desktop GPU.
    EXPECT_LE(atlas.TexWidth, 4096);
    EXPECT_LE(atlas.TexHeight, 4096);
    EXPECT_EQ(frame.io().FontDefault, fonts.regular16);
    for (const FontRow& row : kFonts) {
      SCOPED_TRACE(row.name);
      const ImFont& font = *(fonts.*row.font);
      const ImFont& at_one = *(plain.fonts.*row.font);
      EXPECT_EQ(font.FontSize, row.size);
      constexpr const char* kText = "TESSORK harmonic 2–4 · 55 Hz";
      // Advances decide the layout, so they must agree closely; a small error per glyph would add
      // up over a line.
      EXPECT_NEAR(font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, kText).x,
                  at_one.CalcTextSizeA(at_one.FontSize, FLT_MAX, 0, kText).x, 0.01f);
      // Vertical measures get a whole unit of slack because rasterising rounds them to whole
      // texels, and a texel is a smaller part of a unit at higher density.
      EXPECT_NEAR(font.Ascent, at_one.Ascent, 1.0f);
      const ImFontGlyph& h = *font.FindGlyphNoFallback('H');
      const ImFontGlyph& h_at_one = *at_one.FindGlyphNoFallback('H');
      EXPECT_NEAR(h.Y1 - h.Y0, h_at_one.Y1 - h_at_one.Y0, 1.0f) << "as tall on the page";
      // V coordinates are fractions of the atlas height, so multiplying by TexHeight gives texels:
      // at density 2 a glyph 9 units tall must cover 18.
      EXPECT_NEAR((h.V1 - h.V0) * static_cast<float>(atlas.TexHeight), (h.Y1 - h.Y0) * d.density,
                  0.01f)
          << "density texels per page unit";
    }
  }
}

}  // namespace
