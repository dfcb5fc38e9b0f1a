#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <stdexcept>

namespace ravelo::glyphs {

struct TGlyphFont::TFace {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    // Pixel size per pixel of a digit's height.
    double EmPerHeight = 1.4;
};

TGlyphFont::TGlyphFont(const std::string& path) : Face(std::make_unique<TFace>()) {
    if (FT_Init_FreeType(&Face->Library)) throw std::runtime_error("FreeType does not start");
    if (FT_New_Face(Face->Library, path.c_str(), 0, &Face->Face)) {
        FT_Done_FreeType(Face->Library);
        throw std::runtime_error("not a font: " + path);
    }
    FT_Set_Pixel_Sizes(Face->Face, 0, 200);
    if (!FT_Load_Char(Face->Face, '8', FT_LOAD_NO_HINTING) && Face->Face->glyph->metrics.height > 0)
        Face->EmPerHeight = 200.0 / (Face->Face->glyph->metrics.height / 64.0);
}

TGlyphFont::~TGlyphFont() {
    FT_Done_Face(Face->Face);
    FT_Done_FreeType(Face->Library);
}

TGlyph TGlyphFont::Draw(char32_t c, int digitHeight, double shiftX, double shiftY, bool mono,
                        double bolder) const {
    FT_Face face = Face->Face;
    FT_Set_Pixel_Sizes(face, 0,
                       FT_UInt(std::max(1L, std::lround(digitHeight * Face->EmPerHeight))));
    FT_Vector delta{FT_Pos(std::lround(shiftX * 64)), FT_Pos(std::lround(shiftY * 64))};
    FT_Set_Transform(face, nullptr, &delta);
    TGlyph glyph;
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return glyph;
    if (bolder > 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face->glyph->outline, FT_Pos(std::lround(bolder * digitHeight * 64)));
    if (FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL))
        return glyph;
    const FT_Bitmap& b = face->glyph->bitmap;
    glyph.Width = int(b.width);
    glyph.Height = int(b.rows);
    glyph.Coverage.resize(size_t(glyph.Width) * glyph.Height);
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x) {
            const unsigned char* row = b.buffer + y * b.pitch;
            glyph.Coverage[size_t(y) * glyph.Width + x] =
                mono ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
        }
    return glyph;
}

} // namespace ravelo::glyphs
