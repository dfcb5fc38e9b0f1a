#pragma once
// Pictures of puzzles with the digits they show: a few base renders (the program's own
// exports, a browser's tables, other programs' windows), each turned into the variants a user
// would hand the reader (scaled, JPEG at several qualities, inside a larger screenshot).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

namespace ravelo {

// One render as made, before any variant.
struct TBasePicture {
    std::string Kind;  // where it comes from: "ravelo-png", "browser", ...
    std::string Name;  // unique within the set, usable as a file name
    std::string Truth; // 81 characters in board order, '1'-'9' or '.'
    QImage Image;
    double Cell = 0; // the side of one cell in the image's pixels, roughly
};

// One picture as the reader gets it, and as its file would hold it.
struct TPicture {
    std::string Kind;
    std::string File; // name.png or name.jpg
    std::string Truth;
    QImage Image;    // decoded again after JPEG
    QByteArray Jpeg; // the JPEG file; empty for a PNG one
    QByteArray FileBytes() const;
};

// The board's 81 characters from a puzzle line of the corpus ('0' and '.' open).
std::string TruthOf(const std::string& line);

// The variants of one base: as it is, as JPEG of quality 95, 75 and 50, scaled to cells of
// 20 to 120 pixels, and placed at an offset inside a larger window-like canvas. They are made
// one at a time, since all of them at once would take gigabytes.
inline constexpr int kVariantsPerBase = 11;
TPicture Variant(const TBasePicture& base, int seed, int variant);

// The base renders of each source. Each adds to bases and returns an empty string, or why it
// could not (a missing tool).
std::string AddRaveloPictures(std::vector<TBasePicture>& bases, const std::string& scratch);
std::string AddBrowserPictures(std::vector<TBasePicture>& bases, const std::string& scratch);
std::string AddOtherProgramPictures(std::vector<TBasePicture>& bases, const std::string& scratch);

// The puzzles the renders show: lines of the corpus and of the generator.
struct TSamplePuzzle {
    std::string Line;
    bool Cross = false;
};
std::vector<TSamplePuzzle> SamplePuzzles();

} // namespace ravelo
