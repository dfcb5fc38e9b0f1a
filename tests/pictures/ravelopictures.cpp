// The program's own exports: the board as PNG and as a PDF page turned into pixels by poppler.
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "frame/numgridgeometry.h"
#include "frame/programfonts.h"
#include "pictureset.h"
#include "print/boardprint.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

namespace ravelo {

namespace {

std::unique_ptr<TNumMatrix> BoardOf(const TSamplePuzzle& puzzle) {
    auto board = std::make_unique<TNumMatrix>();
    board->Cross = puzzle.Cross;
    TPuzzleLine line;
    std::string error;
    if (TPuzzleLine::Parse(puzzle.Line, line, error) != TPuzzleLine::TKind::Puzzle)
        throw std::runtime_error("not a puzzle line: " + puzzle.Line + ": " + error);
    line.TypeInto(*board);
    // Open cells show their candidates only once the givens have taken some away.
    board->Recalculate();
    return board;
}

TBoardLook Look(bool candidates) {
    TBoardLook look;
    look.DigitFont = GridFont();
    look.CandidateFont = CandidateFont();
    look.Candidates = candidates;
    return look;
}

// The grid marks no diagonals of a cross puzzle, but a printed cross puzzle has them: drawn
// over the export as a user's drawing program would.
void DrawDiagonals(QImage& image, int scale) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), scale));
    const double b = GridGeometry::Border * scale;
    p.drawLine(QPointF(b, b), QPointF(image.width() - b, image.height() - b));
    p.drawLine(QPointF(image.width() - b, b), QPointF(b, image.height() - b));
}

} // namespace

std::string AddRaveloPictures(std::vector<TBasePicture>& bases, const std::string& scratch) {
    const std::vector<TSamplePuzzle> puzzles = SamplePuzzles();
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const auto board = BoardOf(puzzles[i]);
        const bool candidates = i % 2 == 1;
        const int scale = 1 + static_cast<int>(i % 3 == 2);
        QImage image = BoardImage(*board, Look(candidates), scale);
        if (puzzles[i].Cross) DrawDiagonals(image, scale);
        bases.push_back({"ravelo-png",
                         "ravelo_png_" + std::to_string(i) + (candidates ? "_cand" : "") +
                             (puzzles[i].Cross ? "_cross" : ""),
                         TruthOf(puzzles[i].Line), image,
                         scale * (GridGeometry::ColWidth + GridGeometry::LineWidth) * 1.0});
    }

    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return "pdftoppm (poppler-utils) is missing: no PDF pages";
    // The board spans the printable width of A4 less 15 mm margins: 180 mm.
    const double cellMm =
        180.0 * (GridGeometry::ColWidth + GridGeometry::LineWidth) / GridGeometry::Width;
    for (const size_t i : {size_t(1), size_t(4), size_t(8)}) {
        const auto board = BoardOf(puzzles[i]);
        const bool candidates = i != 4;
        const QString pdf = QString::fromStdString(scratch + "/board" + std::to_string(i));
        QFile file(pdf + ".pdf");
        if (!file.open(QIODevice::WriteOnly) || file.write(BoardPdf(*board, Look(candidates))) < 0)
            throw std::runtime_error("cannot write " + pdf.toStdString());
        file.close();
        for (const int dpi : {72, 144}) {
            const QString out = pdf + "_" + QString::number(dpi);
            QProcess poppler;
            poppler.start(QStringLiteral("pdftoppm"),
                          {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile",
                           pdf + ".pdf", out});
            if (!poppler.waitForFinished(30000) || poppler.exitCode() != 0)
                throw std::runtime_error("pdftoppm failed on " + pdf.toStdString());
            const QImage page(out + ".png");
            if (page.isNull()) throw std::runtime_error("no page from " + out.toStdString());
            bases.push_back({"ravelo-pdf",
                             "ravelo_pdf_" + std::to_string(i) + "_" + std::to_string(dpi) + "dpi" +
                                 (candidates ? "_cand" : ""),
                             TruthOf(puzzles[i].Line), page, cellMm / 25.4 * dpi});
        }
    }
    return {};
}

} // namespace ravelo
