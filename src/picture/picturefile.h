#pragma once
#include "picture/puzzlepicture.h"

#include <QString>
#include <functional>

class QImage;

namespace ravelo {

// The picture the reader sees: each pixel's luminance, (299 R + 587 G + 114 B) / 1000.
TGrayPicture GrayPicture(const QImage& image);

// The reader the window and the tool use; tests hand in their own.
using TPictureReader = std::function<TPictureRead(const TGrayPicture&)>;

// Bounds on what is read, so that a huge or hostile file cannot take the memory or the time:
// the pixels of a picture, the pages of a PDF file looked through for a grid, the wait for one
// page (the pages are drawn by a helper program, so that nothing a PDF file holds can crash
// or hang the caller).
constexpr qint64 MaxPicturePixels = 50'000'000;
// A PDF page is drawn at 200 dpi, or coarser where it would have more pixels than this (an A4
// page at 200 dpi has 3.9 million).
constexpr qint64 MaxPdfPagePixels = 16'000'000;
constexpr int MaxPdfPages = 30;
constexpr int PdfPageMilliseconds = 15000;

enum class TPictureProblem {
    None,
    NoPuzzle,       // the reader found no grid, or could not read a cell (Read.Error says which)
    Unreadable,     // the file cannot be opened (Detail: the system's reason)
    NotAPicture,    // neither a picture that Qt reads nor a PDF file
    Damaged,        // a picture or PDF file whose contents cannot be decoded
    TooLarge,       // more pixels than MaxPicturePixels
    Locked,         // a PDF file that needs a password
    NoSuchPage,     // the asked page is past the last one (Pages says how many)
    PdfUnavailable, // the PDF helper is missing, failed or took too long (Detail says which)
};

// What came of reading a picture or a file.
struct TPictureFileRead {
    TPictureProblem Problem = TPictureProblem::None;
    TPictureRead Read;
    QString Detail;
    int Page = 0;  // the PDF page read or last looked at, from 1; 0 for a picture
    int Pages = 0; // a PDF file's pages
};

// Reads a picture: refused when it is larger than MaxPicturePixels.
TPictureFileRead ReadPicture(const QImage& image, const TPictureReader& reader);

// Reads a picture file (any format QImageReader reads) or a PDF file: its page `page` (from 1),
// or with page 0 the first page on which the reader finds a grid.
TPictureFileRead ReadPictureFile(const QString& path, const TPictureReader& reader, int page = 0);

// Why reading failed, in Japanese for the window; empty when it did not.
QString PictureProblemText(const TPictureFileRead& read);

// The program that draws PDF pages, where ProgramPartPaths looks and only from a trusted file
// (TrustedCodeFile); empty when there is none.
QString PdfHelperPath();

} // namespace ravelo
