#pragma once
#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTransform>

class QImage;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

namespace ravelo {

class TCellNames;
class TNumMatrix;
class TQuizList;

// How a board goes onto paper: the window's fonts and relay names, and whether open cells
// show their candidates.
struct TBoardLook {
    const TCellNames* Names = nullptr; // none: no names and no block edges
    QFont DigitFont;
    QFont CandidateFont;
    bool Candidates = true;
};

// Where the grid's own pixel geometry lands when it is scaled uniformly to fit target,
// centred in it.
QTransform BoardTransform(const QRectF& target);

// Paints the board as the number grid shows it, through the grid's own painting, without the
// cursor or the digit pick's highlight: the lines, the box tints, the digits in the colours of
// their origin, the candidates of open cells when asked, and the names of relay cells. Fonts
// sized in points follow the device's resolution: paint on a 96 dpi device (as the functions
// below do) so that they keep their size beside the cells.
void PaintBoard(QPainter& painter, const QRectF& target, const TNumMatrix& board,
                const TBoardLook& look);

// The board alone as a picture, scale times the grid's size on screen, on white.
QImage BoardImage(const TNumMatrix& board, const TBoardLook& look, int scale = 2);

// Where the board stands on a page whose printable area is page: across its full width, at
// the top.
QRectF BoardPageRect(const QRectF& page);

// A quiz book on paper: several quizzes to a page in two columns, each under its quiz number,
// and optionally their solutions on the pages after them.
struct TBookOptions {
    int PerPage = 6;
    bool Solutions = false;
    QString Title; // the head of every page
};
int BookPageCount(int quizzes, const TBookOptions& options);
// Where the board of the index-th quiz of a page stands on a page whose printable area is page.
QRectF BookBoardRect(const QRectF& page, int index, int perPage);

// The paper of the PDF documents: A4 upright, 15 mm margins.
QPageLayout PaperLayout();

// Paint onto a printer or a PDF writer whose resolution is 96 dpi; pages after the first are
// started here.
void PaintBoardPages(QPagedPaintDevice& device, const TNumMatrix& board, const TBoardLook& look);
// Each quiz is loaded into a board of its own: the open board is never touched.
void PaintQuizBookPages(QPagedPaintDevice& device, const TQuizList& book, const TBoardLook& look,
                        const TBookOptions& options);

// The same as A4 PDF documents.
QByteArray BoardPdf(const TNumMatrix& board, const TBoardLook& look);
QByteArray QuizBookPdf(const TQuizList& book, const TBoardLook& look, const TBookOptions& options);

} // namespace ravelo
