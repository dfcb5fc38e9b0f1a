// Puzzles read from pictures: a pasted picture, a dropped picture or PDF file, and the window
// below the program. The reader is the test's own, so that these tests hold whatever the real
// reader can read; the ones at the end use the real one.
#include "board/puzzletext.h"
#include "dialogrecorder.h"
#include "frame/programfonts.h"
#include "mainform_fixture.h"
#include "picturefile.h"
#include "print/boardprint.h"
#include "solving/solvercommands.h"
#include "solving/solvetimer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <sys/stat.h>

namespace ravelo {
namespace {

std::array<uint8_t, 81> DigitsOf(const std::string& line) {
    std::array<uint8_t, 81> digits{};
    for (size_t i = 0; i < 81; ++i) digits[i] = line[i] == '.' ? 0 : uint8_t(line[i] - '0');
    return digits;
}

// A reader that answers what the test says and keeps the pictures it was shown.
struct TFakeReader {
    TPictureRead Answer;
    // When set, only pictures with a dark pixel hold a grid (a blank PDF page does not).
    bool NeedsInk = false;
    std::vector<TGrayPicture> Seen;

    TPictureRead operator()(const TGrayPicture& picture) {
        Seen.push_back(picture);
        if (NeedsInk && std::none_of(picture.Pixels.begin(), picture.Pixels.end(),
                                     [](uint8_t p) { return p < 64; })) {
            TPictureRead none;
            none.Error = "画像の中に9×9の盤が見つかりません。";
            return none;
        }
        return Answer;
    }
};

TPictureRead FoundRead(const std::string& line) {
    TPictureRead read;
    read.Found = true;
    read.Digits = DigitsOf(line);
    return read;
}

class PicturePasteTest : public ActiveMainFormTest {
protected:
    void SetUp() override {
        ActiveMainFormTest::SetUp();
        Form->findChild<TSolverCommands*>()->SetPictureReader(
            [this](const TGrayPicture& p) { return Reader(p); });
        Reader.Answer = FoundRead(Line);
    }

    void PasteImage(const QImage& image, const QString& text = {}) {
        auto* data = new QMimeData;
        data->setImageData(image);
        if (!text.isEmpty()) data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(NumGrid(), Qt::Key_V, Qt::ControlModifier);
    }
    // Drags the file over the grid and drops it there, as a file manager would.
    bool Drop(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = Grid().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(NumGrid(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(NumGrid(), &drop);
        QApplication::processEvents();
        return true;
    }
    QString File(const QString& name, const QByteArray& bytes) {
        const QString path = Dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString Fifo() {
        const QString path = Dir.path() + QStringLiteral("/fifo.png");
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    QImage PuzzleImage() {
        TNumMatrix board;
        TPuzzleLine puzzle;
        std::string error;
        TPuzzleLine::Parse(Line, puzzle, error);
        puzzle.TypeInto(board);
        return BoardImage(board, TBoardLook{nullptr, GridFont(), CandidateFont(), false});
    }
    // Says whether the board holds Line as its givens, the window shows it and the timer runs.
    void ExpectEntered() {
        ASSERT_TRUE(Recorder.Messages.empty()) << Recorder.Messages[0].second.toStdString();
        EXPECT_EQ(BoardLine(Board(), true), Line);
        const size_t given = Line.find_first_not_of('.');
        EXPECT_EQ(Grid().Cell(int(given % 9), int(given / 9)),
                  QString::fromStdString(Line.substr(given, 1)));
        EXPECT_EQ(Child<TSolveTimerLabel>("SolveTimer")->Timer().State(),
                  TSolveTimer::TState::Running);
    }
    void ExpectRefused(const QString& headline, const QString& why,
                       const std::array<uint16_t, 81>& before) {
        ASSERT_EQ(Recorder.Messages.size(), 1u);
        EXPECT_EQ(Recorder.Messages[0].first, TMessageKind::Warning);
        const QString text = Recorder.Messages[0].second;
        EXPECT_TRUE(text.startsWith(headline) && text.contains(why)) << text.toStdString();
        EXPECT_EQ(Board().Cells(), before) << "nothing changes";
        Recorder.Messages.clear();
    }

    const std::string Line = CorpusLine("easy.txt", 0);
    TFakeReader Reader;
};

TEST_F(PicturePasteTest, APastedPictureIsReadInGrayAndEnteredAsAPastedLine) {
    Type("5");
    const auto before = Board().Cells();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    image.setPixelColor(1, 2, Qt::white);
    PasteImage(image);
    ExpectEntered();
    ASSERT_EQ(Reader.Seen.size(), 1u);
    const TGrayPicture& seen = Reader.Seen[0];
    ASSERT_EQ(seen.Width, 40);
    ASSERT_EQ(seen.Height, 30);
    EXPECT_EQ(seen.Pixels[0], (299 * 200 + 587 * 100 + 114 * 50) / 1000);
    EXPECT_EQ(seen.Pixels[2 * 40 + 1], 255);
    Click(UndoBtn());
    EXPECT_EQ(Board().Cells(), before) << "one step back";

    // Text that reads as a puzzle wins over a picture beside it.
    const std::string other = CorpusLine("easy.txt", 1);
    PasteImage(image, QString::fromStdString(other));
    EXPECT_EQ(BoardLine(Board(), true), other);
    EXPECT_EQ(Reader.Seen.size(), 1u) << "the picture was not read";
}

TEST_F(PicturePasteTest, APictureWithoutAPuzzleWithClashingGivensOrTooLargeChangesNothing) {
    const QString headline = QStringLiteral("クリップボードの画像から問題を読めません。");
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::string rowClash(81, '.'), diagonalClash(81, '.');
    rowClash[0] = rowClash[1] = '3';
    diagonalClash[0] = diagonalClash[80] = '3';
    TPictureRead unread;
    unread.Error = "4行目7列目のマスを読み取れません。";
    for (const bool cross : {false, true}) {
        SCOPED_TRACE(cross ? "cross" : "plain");
        if (CrossCheck()->isChecked() != cross) QTest::mouseClick(CrossCheck(), Qt::LeftButton);
        Type("5");
        const auto before = Board().Cells();
        Reader.Answer = unread;
        PasteImage(image);
        ExpectRefused(headline, QStringLiteral("4行目7列目のマスを読み取れません。"), before);
        // In the same words as a pasted line with the same givens.
        for (const std::string& clash : {rowClash, diagonalClash}) {
            std::array<uint8_t, 81> digits{};
            std::string error;
            if (ReadPuzzleText(clash, cross, digits, error)) continue; // no clash without cross
            Reader.Answer = FoundRead(clash);
            PasteImage(image);
            ExpectRefused(headline, QString::fromStdString(error), before);
        }
        Reader.Answer = FoundRead(Line);
        const size_t seen = Reader.Seen.size();
        PasteImage(QImage(8000, 7000, QImage::Format_Mono));
        ExpectRefused(headline, QStringLiteral("画像が大きすぎます"), before);
        EXPECT_EQ(Reader.Seen.size(), seen) << "not read at all";
    }
    // A diagonal pair is no clash without the cross rule.
    QTest::mouseClick(CrossCheck(), Qt::LeftButton);
    Reader.Answer = FoundRead(diagonalClash);
    PasteImage(image);
    EXPECT_TRUE(Recorder.Messages.empty());
    EXPECT_EQ(BoardLine(Board(), true), diagonalClash);
}

TEST_F(PicturePasteTest, ADroppedPictureOrPdfFileIsReadFromItsFirstPageWithAGrid) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(PuzzleImage().save(&buffer, "PNG"));
    }
    const QString picture = File(QStringLiteral("puzzle.png"), png);
    const auto before = Board().Cells();
    ASSERT_TRUE(Drop(picture)) << "the grid takes a dragged file";
    ExpectEntered();
    ASSERT_EQ(Reader.Seen.size(), 1u);
    EXPECT_EQ(Reader.Seen[0].Width, PuzzleImage().width());
    Click(UndoBtn());
    EXPECT_EQ(Board().Cells(), before);

    // The grid on the second page: the blank first page is passed over.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(PaperLayout());
        writer.setResolution(96);
        QPainter painter(&writer);
        writer.newPage();
        TNumMatrix board;
        TPuzzleLine puzzle;
        std::string error;
        TPuzzleLine::Parse(Line, puzzle, error);
        puzzle.TypeInto(board);
        PaintBoard(painter, BoardPageRect(writer.pageLayout().paintRectPixels(96)), board,
                   TBoardLook{nullptr, GridFont(), CandidateFont(), false});
    }
    Reader.Seen.clear();
    Reader.NeedsInk = true;
    ASSERT_TRUE(Drop(File(QStringLiteral("puzzle.pdf"), pdf)));
    ExpectEntered();
    ASSERT_EQ(Reader.Seen.size(), 2u) << "one picture a page, up to the grid";
    // A4 drawn at the helper's 200 dpi.
    EXPECT_NEAR(Reader.Seen[1].Width, 1654, 2);
    EXPECT_NEAR(Reader.Seen[1].Height, 2339, 2);
}

TEST_F(PicturePasteTest, ADroppedFileThatCannotBeReadSaysWhy) {
    Type("5");
    const auto before = Board().Cells();
    Reader.NeedsInk = true;
    const std::vector<std::pair<QString, QString>> cases{
        {File(QStringLiteral("notes.txt"), "not a picture\n"),
         QStringLiteral("画像ファイルでも PDF ファイルでもありません")},
        {File(QStringLiteral("broken.pdf"), "%PDF-1.4\nrubbish\n"),
         QStringLiteral("ファイルが壊れているか")},
        {File(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + "rubbish"),
         QStringLiteral("ファイルが壊れているか")},
        // Its header claims 9 * 10^8 pixels: refused before any is read.
        {File(QStringLiteral("huge.pgm"), "P5\n30000 30000\n255\n\0\0\0"),
         QStringLiteral("画像が大きすぎます")},
        {File(QStringLiteral("empty.pdf"), QByteArray()),
         QStringLiteral("画像ファイルでも PDF ファイルでもありません")},
        {Dir.path() + QStringLiteral("/missing.png"), QStringLiteral("ファイルを開けません")},
        // Opening a FIFO would wait for a writer.
        {Fifo(), QStringLiteral("画像ファイルでも PDF ファイルでもありません")},
        {Dir.path(), QStringLiteral("画像ファイルでも PDF ファイルでもありません")},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(Drop(path));
        ExpectRefused(
            QStringLiteral("ファイル「%1」から問題を読めません。").arg(QFileInfo(path).fileName()),
            why, before);
    }
    // A page with no grid: the reader's own words.
    ASSERT_TRUE(Drop(File(QStringLiteral("blank.png"), [] {
        QImage white(50, 50, QImage::Format_RGB32);
        white.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        white.save(&buffer, "PNG");
        return bytes;
    }())));
    ExpectRefused(QStringLiteral("ファイル「blank.png」から"),
                  QStringLiteral("画像の中に9×9の盤が見つかりません"), before);

    // A long PDF file without a grid is looked through only so far.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int page = 1; page < MaxPdfPages + 5; ++page) writer.newPage();
    }
    Reader.Seen.clear();
    ASSERT_TRUE(Drop(File(QStringLiteral("long.pdf"), pdf)));
    ExpectRefused(QStringLiteral("ファイル「long.pdf」から"),
                  QStringLiteral("画像の中に9×9の盤が見つかりません"), before);
    EXPECT_EQ(Reader.Seen.size(), size_t(MaxPdfPages));
}

TEST_F(PicturePasteTest, ReadingTheScreenIsOnTheMenuAndSaysWhereItCannotWork) {
    QAction* read = Child<QAction>("ReadScreenAction");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(), QStringLiteral("画面から読取"));
    EXPECT_EQ(read->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    const QList<QAction*> menu = GridMenu()->actions();
    EXPECT_EQ(menu.indexOf(read), menu.indexOf(Child<QAction>("PastePuzzleAction")) + 1)
        << "right after the paste";
    // This test runs on Qt's offscreen platform; a Wayland session is refused the same way.
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    qputenv("XDG_SESSION_TYPE", "wayland");
    const auto before = Board().Cells();
    QTest::keyClick(NumGrid(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    qputenv("XDG_SESSION_TYPE", session);
    ASSERT_EQ(Recorder.Messages.size(), 1u);
    EXPECT_TRUE(Recorder.Messages[0].second.contains(QStringLiteral("X11 のデスクトップでだけ")));
    EXPECT_EQ(Board().Cells(), before);
    EXPECT_TRUE(Reader.Seen.empty());
}

// The real reader, on pictures the program draws itself. These fail until the reader can read
// the program's own board.
TEST(PictureReader, ReadsTheProgramsOwnBoardAsPictureAndAsPdfPage) {
    const std::string line = CorpusLine("hard.txt", 1);
    TNumMatrix board;
    TPuzzleLine puzzle;
    std::string error;
    ASSERT_EQ(TPuzzleLine::Parse(line, puzzle, error), TPuzzleLine::TKind::Puzzle);
    puzzle.TypeInto(board);
    const TBoardLook look{nullptr, GridFont(), CandidateFont(), false};
    const TPictureFileRead picture = ReadPicture(BoardImage(board, look), ReadPuzzlePicture);
    ASSERT_EQ(picture.Problem, TPictureProblem::None) << PictureProblemText(picture).toStdString();
    EXPECT_EQ(picture.Read.Digits, DigitsOf(line));

    QTemporaryDir dir;
    QFile pdf(dir.path() + QStringLiteral("/board.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(BoardPdf(board, look));
    pdf.close();
    const TPictureFileRead page = ReadPictureFile(pdf.fileName(), ReadPuzzlePicture);
    ASSERT_EQ(page.Problem, TPictureProblem::None) << PictureProblemText(page).toStdString();
    EXPECT_EQ(page.Page, 1);
    EXPECT_EQ(page.Read.Digits, DigitsOf(line));
}

} // namespace
} // namespace ravelo
