#include "board/cellstack.h"
#include "board/solver.h"
#include "dialogrecorder.h"
#include "filesizelimit.h"
#include "frame/cellstyle.h"
#include "frame/programfonts.h"
#include "mainform_fixture.h"
#include "print/boardprint.h"
#include "print/printcommands.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <optional>

namespace ravelo {
namespace {

// The printing commands driven as a user would, with the file and print dialogs answered by
// the test, and the printed pages turned back into pictures by pdftoppm.
class BoardPrintTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Recorder.SaveFile = [this](const QString&, const QString&) {
            ++FileDialogs;
            return SavePath;
        };
        Recorder.Printer = [this](QPrinter& printer) {
            if (PrintPath.isEmpty()) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(PrintPath);
            return true;
        };
    }

    QAction* Action(const char* name) const { return Child<QAction>(name); }
    QString Scratch(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }

    // A given, an entered and a deduced digit, and an open cell with two candidates.
    void SetSampleBoard() {
        Board().SetCell(TNumMatrix::Index(0, 0), DigitBit(5) | kGivenOrigin);
        Board().SetCell(TNumMatrix::Index(4, 4), DigitBit(7) | kEnteredOrigin);
        Board().SetCell(TNumMatrix::Index(8, 7), DigitBit(3) | kDeducedOrigin);
        Board().SetCell(TNumMatrix::Index(2, 6), DigitBit(1) | DigitBit(2));
        Form->RefreshWindow();
    }

    // Puzzles of the corpus as quizzes 1, 2, ... of the open book (the board is the book).
    void FillBook(int quizzes) {
        for (int i = 0; i < quizzes; ++i) {
            Board().ClearAll();
            LoadPuzzle(CorpusLine("easy.txt", i));
            Board().QuizNumber = i + 1;
            Board().StoreQuiz();
        }
        Board().Path = Scratch(QStringLiteral("Puzzles-Weekly.npm")).toStdString();
    }

    static bool HavePoppler() {
        return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
    }
    static int PageCount(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(p.waitForFinished(30000));
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
        ADD_FAILURE() << "pdfinfo tells no page count for " << pdf.toStdString();
        return -1;
    }
    // A page at 96 dpi, the resolution the pages are laid out in.
    QImage PageImage(const QString& pdf, int page) const {
        const QString prefix = Scratch(QStringLiteral("page%1").arg(page));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                 QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    }

    // The darkest pixel around the centre of a cell: a glyph's full-coverage colour, or the
    // cell's fill when the cell holds no text there.
    static QColor DarkestNearCentre(const QImage& image, const QTransform& grid, int row, int col) {
        const QRectF cell = grid.mapRect(QRectF(GridCellRect(col, row)));
        const QRect inner =
            QRectF(cell.center() - QPointF(cell.width() / 4, cell.height() / 4), cell.size() / 2)
                .toAlignedRect();
        QColor darkest = Qt::white;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() + c.green() + c.blue() <
                    darkest.red() + darkest.green() + darkest.blue())
                    darkest = c;
            }
        return darkest;
    }
    static bool Near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
               std::abs(a.blue() - b.blue()) <= 12;
    }
    // The digits of the sample board in the colours of their origin, the candidates only when
    // asked for.
    void ExpectSampleColours(const QImage& image, const QTransform& grid, bool candidates) {
        struct TCase {
            int Row, Col;
            QColor Colour;
            const char* What;
        };
        for (const TCase& c :
             {TCase{0, 0, CellColours::GivenText, "given"},
              TCase{4, 4, CellColours::OpenText, "entered"},
              TCase{8, 7, CellColours::DeducedText, "deduced"},
              TCase{2, 6, candidates ? CellColours::OpenText : BoxColour(2, 6), "candidates"},
              TCase{5, 1, BoxColour(5, 1), "open cell"}}) {
            const QColor got = DarkestNearCentre(image, grid, c.Row, c.Col);
            EXPECT_TRUE(Near(got, c.Colour)) << c.What << ": " << got.name().toStdString()
                                             << " instead of " << c.Colour.name().toStdString();
        }
    }
    static QTransform PageGrid(const QRectF& boardRect) {
        const QRect paint = PaperLayout().paintRectPixels(96);
        return BoardTransform(boardRect) * QTransform::fromTranslate(paint.left(), paint.top());
    }
    static QRectF PaintArea() {
        const QRect paint = PaperLayout().paintRectPixels(96);
        return QRectF(0, 0, paint.width(), paint.height());
    }

    TDialogRecorder& Messages = Recorder;
    QString SavePath;
    QString PrintPath;
    int FileDialogs = 0;
};

TEST_F(BoardPrintTest, ThePictureIsTheWindowsGrid) {
    SetSampleBoard();
    TBoardLook look;
    look.DigitFont = Grid().font();
    look.CandidateFont = CandidateFont();
    const QImage window = Grid().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage paper = BoardImage(Board(), look, 1);
    ASSERT_EQ(paper.size(), window.size());
    // Inside the frame, the window's picture; the frame itself is dark all round on paper.
    const int b = GridGeometry::Border;
    const QRect inside = window.rect().adjusted(b, b, -b, -b);
    EXPECT_EQ(paper.copy(inside), window.copy(inside));
    for (const QPoint at : {QPoint(0, 200), QPoint(417, 200), QPoint(200, 0), QPoint(200, 399),
                            QPoint(1, 1), QPoint(416, 398)})
        EXPECT_EQ(paper.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
}

TEST_F(BoardPrintTest, TheBoardAsPngAndPdfShowsEachDigitInTheColourOfItsOrigin) {
    if (!HavePoppler()) GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are missing";
    SetSampleBoard();
    for (const bool candidates : {true, false}) {
        SCOPED_TRACE(candidates ? "with candidates" : "without candidates");
        Action("PrintCandidatesAction")->setChecked(candidates);

        SavePath = Scratch(QStringLiteral("board.png"));
        Action("SaveBoardPngAction")->trigger();
        EXPECT_EQ(Recorder.Suffixes.constLast(), QStringLiteral("png"));
        const QImage png(SavePath);
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), QSize(2 * GridGeometry::Width, 2 * GridGeometry::Height));
        ExpectSampleColours(png.convertToFormat(QImage::Format_RGB32),
                            BoardTransform(QRectF(png.rect())), candidates);

        SavePath = Scratch(QStringLiteral("board.pdf"));
        Action("SaveBoardPdfAction")->trigger();
        EXPECT_EQ(Recorder.Suffixes.constLast(), QStringLiteral("pdf"));
        ASSERT_EQ(PageCount(SavePath), 1);
        ExpectSampleColours(PageImage(SavePath, 1), PageGrid(BoardPageRect(PaintArea())),
                            candidates);
    }
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(BoardPrintTest, TheQuizBookHasSixQuizzesToAPageAndTheirSolutionsAfterThem) {
    if (!HavePoppler()) GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are missing";
    FillBook(10);
    Board().ClearAll();
    SetSampleBoard();
    const auto board = Board().Cells();
    const bool canUndo = Board().CanUndo();

    SavePath = Scratch(QStringLiteral("book.pdf"));
    Action("SaveBookPdfAction")->trigger();
    EXPECT_EQ(PageCount(SavePath), 2);

    Action("PrintSolutionsAction")->setChecked(true);
    Action("SaveBookPdfAction")->trigger();
    ASSERT_EQ(PageCount(SavePath), 4);
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(Board().Cells(), board) << "the user's board is left as it was";
    EXPECT_EQ(Board().CanUndo(), canUndo);

    // Quiz 8 is the second on page 2; its solution the second on page 4. An open cell of it
    // stays empty on the quiz page and holds the solution's digit in the deduced colour.
    const std::string quiz = CorpusLine("easy.txt", 7);
    const size_t open = quiz.find('.');
    ASSERT_NE(open, std::string::npos);
    const int row = int(open / 9), col = int(open % 9);
    const QTransform slot = PageGrid(BookBoardRect(PaintArea(), 1, 6));
    const size_t given = quiz.find_first_not_of('.');
    EXPECT_TRUE(
        Near(DarkestNearCentre(PageImage(SavePath, 2), slot, row, col), BoxColour(row, col)));
    EXPECT_TRUE(
        Near(DarkestNearCentre(PageImage(SavePath, 2), slot, int(given / 9), int(given % 9)),
             CellColours::GivenText));
    EXPECT_TRUE(
        Near(DarkestNearCentre(PageImage(SavePath, 4), slot, row, col), CellColours::DeducedText));
    EXPECT_TRUE(
        Near(DarkestNearCentre(PageImage(SavePath, 4), slot, int(given / 9), int(given % 9)),
             CellColours::GivenText));
}

TEST_F(BoardPrintTest, PrintingGoesThroughThePrintDialogAndStopsWhenItIsCancelled) {
    if (!HavePoppler()) GTEST_SKIP() << "pdfinfo (poppler-utils) is missing";
    FillBook(7);
    PrintPath = Scratch(QStringLiteral("printed-book.pdf"));
    Action("PrintBookAction")->trigger();
    EXPECT_EQ(PageCount(PrintPath), 2);

    PrintPath = Scratch(QStringLiteral("printed-board.pdf"));
    Action("PrintBoardAction")->trigger();
    EXPECT_EQ(PageCount(PrintPath), 1);

    ASSERT_TRUE(QFile::remove(PrintPath));
    PrintPath.clear(); // the dialog is cancelled
    Action("PrintBoardAction")->trigger();
    EXPECT_TRUE(QDir(Dir.path()).entryList({QStringLiteral("printed-board*")}).isEmpty());
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(BoardPrintTest, AFailedSaveSaysSoAndLeavesNoPartOfTheFile) {
    SetSampleBoard();
    // A folder that does not exist.
    SavePath = Scratch(QStringLiteral("missing/board.pdf"));
    Action("SaveBoardPdfAction")->trigger();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].first, TMessageKind::Warning);
    EXPECT_TRUE(Messages.Messages[0].second.contains(SavePath));
    EXPECT_FALSE(QFile::exists(SavePath));

    // A disk that fills up halfway: the earlier file stays whole, no temporary is left.
    SavePath = Scratch(QStringLiteral("board.png"));
    {
        QFile old(SavePath);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier picture");
    }
    const QStringList before = QDir(Dir.path()).entryList(QDir::Files);
    {
        TFileSizeLimit limit(512);
        if (!limit.Active()) GTEST_SKIP() << "no file-size limit";
        Action("SaveBoardPngAction")->trigger();
    }
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_TRUE(Messages.Messages[1].second.contains(SavePath));
    QFile kept(SavePath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier picture"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), before);
}

TEST_F(BoardPrintTest, TheBookCommandsWantQuizzesAndEveryCommandWaitsForTheRun) {
    GridMenu();
    QMenu* menu = Child<QMenu>("PrintMenu");
    emit menu->aboutToShow();
    EXPECT_FALSE(Action("SaveBookPdfAction")->isEnabled()) << "the book is empty";
    SavePath = Scratch(QStringLiteral("book.pdf"));
    Action("SaveBookPdfAction")->trigger(); // a disabled action does nothing
    EXPECT_EQ(FileDialogs, 0);

    FillBook(1);
    LoadPuzzle(CorpusLine("hard.txt", 0));
    std::vector<bool> during;
    QTimer::singleShot(0, [&] {
        emit menu->aboutToShow();
        for (const char* name : {"PrintBoardAction", "SaveBoardPdfAction", "SaveBoardPngAction",
                                 "PrintBookAction", "SaveBookPdfAction"})
            during.push_back(Action(name)->isEnabled());
    });
    RunBtn()->trigger();
    ASSERT_EQ(during.size(), 5u) << "the run handled events";
    EXPECT_EQ(during, std::vector<bool>(5, false));
    emit menu->aboutToShow();
    EXPECT_TRUE(Action("SaveBookPdfAction")->isEnabled());
    EXPECT_TRUE(Action("SaveBoardPdfAction")->isEnabled());
}

} // namespace
} // namespace ravelo

namespace ravelo {
namespace {

// Not a check: writes the page the README shows (run with --gtest_also_run_disabled_tests
// and RAVELO_PAGE_PDF naming the file, then pdftoppm it into docs/).
TEST_F(BoardPrintTest, DISABLED_WriteTheReadmePage) {
    const QString out = qEnvironmentVariable("RAVELO_PAGE_PDF");
    if (out.isEmpty()) GTEST_SKIP() << "RAVELO_PAGE_PDF names no file";
    LoadPuzzle(CorpusLine("hard.txt", 0));
    Click(RunBtn());
    SavePath = out;
    Action("SaveBoardPdfAction")->trigger();
    EXPECT_TRUE(Messages.Messages.empty());
}

} // namespace
} // namespace ravelo
