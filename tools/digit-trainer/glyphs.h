#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Digits drawn from a font file through FreeType, for the digit trainer and the tests'
// pictures.
namespace ravelo::glyphs {

struct TGlyph {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Coverage; // 0 none .. 255 full, row after row
};

class TGlyphFont {
public:
    // Throws std::runtime_error when the file is no font FreeType reads.
    explicit TGlyphFont(const std::string& path);
    ~TGlyphFont();
    TGlyphFont(const TGlyphFont&) = delete;
    TGlyphFont& operator=(const TGlyphFont&) = delete;

    // The character drawn so that a digit is digitHeight pixels tall, shifted by a fraction
    // of a pixel; mono draws without anti-aliasing, bolder thickens the strokes by that share
    // of the height.
    TGlyph Draw(char32_t c, int digitHeight, double shiftX = 0, double shiftY = 0,
                bool mono = false, double bolder = 0) const;

private:
    struct TFace;
    std::unique_ptr<TFace> Face;
};

} // namespace ravelo::glyphs
