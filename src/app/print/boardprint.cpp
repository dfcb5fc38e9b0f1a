#include "print/boardprint.h"
#include "board/hint.h"
#include "board/nummatrix.h"
#include "board/solver.h"
#include "frame/boardcellpainter.h"
#include "frame/numgrid.h"
#include "frame/programfonts.h"
#include "shell/dialogtext.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <algorithm>
#include <exception>

namespace ravelo {

namespace {

constexpr int PaperDpi = 96;
const QColor NameText(128, 128, 128);
const QColor CaptionText(0, 0, 0);

class TNoNames final : public TCellNames {
public:
    bool BoxBearsName(int, int) const override { return false; }
    bool IsAnswerCell(int, int) const override { return false; }
    void DrawCellName(QPainter&, int, int, const QRect&, const QColor&) const override {}
};

// The names of a quiz of the book, which has no relay bars of its own: block edges, answer
// cells and the names themselves; the frames by role are left to the window.
class TQuizNames final : public TCellNames {
public:
    TQuizNames(const TNameList& names, const QFont& font) : Names(names), Font(font) {}
    bool BoxBearsName(int row, int col) const override {
        return !Names.BlockNameAt(row, col).empty();
    }
    bool IsAnswerCell(int row, int col) const override {
        return Names.AttrAt(row, col) == TNameAttr::Answer;
    }
    void DrawCellName(QPainter& p, int row, int col, const QRect& rect,
                      const QColor&) const override {
        const std::string name = Names.NameAt(row, col);
        if (name.empty()) return;
        p.save();
        p.setFont(Font);
        p.setPen(NameText);
        p.drawText(rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, SjisToQString(name));
        p.restore();
    }

private:
    const TNameList& Names;
    QFont Font;
};

QFont CaptionFont(int pixels) {
    QFont f = FormFont();
    f.setPixelSize(pixels);
    return f;
}

// One slot of a book page: the caption above, the board below.
struct TSlot {
    QRectF Caption;
    QRectF Board;
};

TSlot BookSlot(const QRectF& page, int index, int perPage) {
    const int cols = perPage > 1 ? 2 : 1;
    const int rows = (perPage + cols - 1) / cols;
    const qreal head = 32;
    const qreal w = page.width() / cols;
    const qreal h = (page.height() - head) / rows;
    const QRectF slot(page.left() + (index % cols) * w, page.top() + head + (index / cols) * h, w,
                      h);
    return {QRectF(slot.left() + 12, slot.top(), slot.width() - 24, 22),
            slot.adjusted(12, 24, -12, -10)};
}

void PaintPageHead(QPainter& p, const QRectF& page, const QString& title, int number, int pages) {
    p.setFont(CaptionFont(14));
    p.setPen(CaptionText);
    const QRectF head(page.left(), page.top(), page.width(), 24);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, title);
    p.drawText(head, Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("%1 / %2").arg(number).arg(pages));
}

// A quiz of the book in a board of its own; damage keeps what was read before it.
struct TLoadedQuiz {
    TNumMatrix Board;
    bool Damaged = false;
};

void LoadQuizInto(const TQuizList& book, int index, TLoadedQuiz& quiz) {
    quiz.Board.StoreRecord(book.GetRecord(index));
    try {
        quiz.Board.LoadQuiz(0);
    } catch (const std::exception&) {
        quiz.Damaged = true;
    }
}

QString QuizCaption(const TLoadedQuiz& quiz, bool solution, TSolutionCount count) {
    QString text = QString::fromStdString(QuizKeyText(quiz.Board.QuizKey()));
    if (quiz.Board.Cross) text += QStringLiteral("  クロス");
    if (solution) {
        text += QStringLiteral("  解答");
        if (count == TSolutionCount::None) text += QStringLiteral("（解なし）");
        if (count == TSolutionCount::Several) text += QStringLiteral("（解が複数）");
    }
    if (quiz.Damaged) text += QStringLiteral("（読めない部分があります）");
    return text;
}

void PaintBookPage(QPainter& p, const QRectF& page, const TQuizList& book, int first,
                   bool solutions, const TBoardLook& look, const TBookOptions& options) {
    QFont nameFont = look.CandidateFont;
    nameFont.setPixelSize(10);
    nameFont.setBold(true);
    const int last = std::min(book.Count(), first + options.PerPage);
    for (int i = first; i < last; ++i) {
        TLoadedQuiz quiz;
        LoadQuizInto(book, i, quiz);
        TSolutionCount count = TSolutionCount::One;
        if (solutions) {
            const TSolveResult result = SolveBoard(quiz.Board);
            count = result.Kind();
            if (count == TSolutionCount::One) FillSolution(quiz.Board, result.Solution);
        }
        const TSlot slot = BookSlot(page, i - first, options.PerPage);
        p.setFont(CaptionFont(14));
        p.setPen(CaptionText);
        p.drawText(slot.Caption, Qt::AlignLeft | Qt::AlignVCenter,
                   QuizCaption(quiz, solutions, count));
        const TQuizNames names(quiz.Board.Names, nameFont);
        TBoardLook quizLook = look;
        quizLook.Names = &names;
        // A stored quiz holds no candidates worth printing.
        quizLook.Candidates = false;
        PaintBoard(p, slot.Board, quiz.Board, quizLook);
    }
}

template <class F> QByteArray PdfDocument(const QString& title, F paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PaperDpi);
        writer.setPageLayout(PaperLayout());
        writer.setCreator(QStringLiteral("Ravelo"));
        writer.setTitle(title);
        paint(writer);
    }
    return buffer.data();
}

} // namespace

QTransform BoardTransform(const QRectF& target) {
    const qreal w = GridGeometry::Width;
    const qreal h = GridGeometry::Height;
    const qreal s = std::min(target.width() / w, target.height() / h);
    QTransform t;
    t.translate(target.center().x() - s * w / 2, target.center().y() - s * h / 2);
    t.scale(s, s);
    return t;
}

void PaintBoard(QPainter& p, const QRectF& target, const TNumMatrix& board,
                const TBoardLook& look) {
    const TNoNames noNames;
    const TBoardCellPainter cells(board, look.Names ? *look.Names : noNames, look.DigitFont,
                                  look.CandidateFont);
    // The grid widget itself paints, unshown and unfocused, so paper and window agree.
    TNumGrid grid;
    grid.SetCellPainter(&cells);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if (look.Candidates || board.IsFixed(row, col))
                grid.SetCell(col, row, QString::fromStdString(board.CandidateText(row, col)));
    p.save();
    p.setTransform(BoardTransform(target), true);
    grid.render(&p, QPoint(), QRegion(), QWidget::RenderFlags());
    // The window's sunken edge is light at the bottom and right, which white paper swallows:
    // paper gets a plain dark frame in its place.
    const int b = GridGeometry::Border;
    p.setPen(QPen(Qt::black, b, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(b / 2.0, b / 2.0, GridGeometry::Width - b, GridGeometry::Height - b));
    p.restore();
}

QImage BoardImage(const TNumMatrix& board, const TBoardLook& look, int scale) {
    QImage image(GridGeometry::Width * scale, GridGeometry::Height * scale, QImage::Format_RGB32);
    // Points become pixels as on paper and on a 96 dpi screen.
    const int dotsPerMeter = qRound(PaperDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintBoard(p, QRectF(image.rect()), board, look);
    return image;
}

QRectF BoardPageRect(const QRectF& page) {
    return {page.left(), page.top(), page.width(),
            page.width() * GridGeometry::Height / GridGeometry::Width};
}

QRectF BookBoardRect(const QRectF& page, int index, int perPage) {
    return BookSlot(page, index, std::max(1, perPage)).Board;
}

QPageLayout PaperLayout() {
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
            QPageLayout::Millimeter};
}

int BookPageCount(int quizzes, const TBookOptions& options) {
    const int perPage = std::max(1, options.PerPage);
    const int pages = (quizzes + perPage - 1) / perPage;
    return options.Solutions ? 2 * pages : pages;
}

void PaintBoardPages(QPagedPaintDevice& device, const TNumMatrix& board, const TBoardLook& look) {
    QPainter p(&device);
    PaintBoard(p, BoardPageRect(QRectF(0, 0, device.width(), device.height())), board, look);
}

void PaintQuizBookPages(QPagedPaintDevice& device, const TQuizList& book, const TBoardLook& look,
                        const TBookOptions& options) {
    TBookOptions o = options;
    o.PerPage = std::max(1, o.PerPage);
    const int pages = BookPageCount(book.Count(), o);
    const int quizPages = o.Solutions ? pages / 2 : pages;
    QPainter p(&device);
    const QRectF page(0, 0, device.width(), device.height());
    for (int n = 0; n < pages; ++n) {
        if (n > 0) device.newPage();
        const bool solutions = n >= quizPages;
        const int first = (solutions ? n - quizPages : n) * o.PerPage;
        PaintPageHead(p, page, solutions ? o.Title + QStringLiteral("  解答") : o.Title, n + 1,
                      pages);
        PaintBookPage(p, page, book, first, solutions, look, o);
    }
}

QByteArray BoardPdf(const TNumMatrix& board, const TBoardLook& look) {
    return PdfDocument(QString(), [&](QPdfWriter& w) { PaintBoardPages(w, board, look); });
}

QByteArray QuizBookPdf(const TQuizList& book, const TBoardLook& look, const TBookOptions& options) {
    return PdfDocument(options.Title,
                       [&](QPdfWriter& w) { PaintQuizBookPages(w, book, look, options); });
}

} // namespace ravelo
