// A relay in the built program on a real X server, as a user runs it: the site, the book and
// the first quiz chosen in the panel, cells named through real key presses, the grid's menu
// and the naming dialog, the board solved by the analysis and the answer line read back from
// the clipboard by another process; then the copy sources saved, the next quiz chosen, the
// names restored there and the held digits pasted into it.
#include "e2eprogram.h"
#include "files/datalist.h"
#include "relaybook.h"
#include "shell/datapaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace ravelo {
namespace {

constexpr int GridTop = 61; // the upper tool bar and the selector row

QPoint Cell(int row, int col) {
    return GridCellRect(col, row).center() + QPoint(0, GridTop);
}

// A site listed before the relay's, so that the relay's has to be chosen.
void WriteOtherSite(const TDataPaths& paths) {
    ASSERT_TRUE(QDir().mkpath(paths.QuizFolder));
    TDataList catalogue;
    catalogue.LoadCatalogue(paths.CatalogueFile.toStdString());
    TNodeInfo* site = catalogue.Sites().NewSite(0, "Archive");
    ASSERT_NE(site, nullptr);
    catalogue.StoreBook({site->SiteId, 0, "Old", "Archive-Old.npm"});
    catalogue.Dirty = true;
    catalogue.SaveCatalogue();
}

QString Clipboard() {
    return ProgramOutput(
        QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
}

QString FocusWindow() {
    return ProgramOutput(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed();
}

QString FocusWindowName() {
    return ProgramOutput(QStringLiteral("xdotool"),
                         {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
        .trimmed();
}

// The number of colours inside `r` of a picture.
int ColoursIn(const QImage& shot, const QRect& r) {
    std::set<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) colours.insert(shot.pixel(x, y));
    return int(colours.size());
}

TEST(RelayE2E, TheAnswerGoesToTheClipboardAndTheCopiedDigitsIntoTheNextQuiz) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAVELO_BIN_DIR "/ravelo"),
                            dir.path() + QStringLiteral("/ravelo")));
    const QString first = QString::fromStdString(CorpusLine("easy.txt", 0));
    const QString next = QString::fromStdString(CorpusLine("easy.txt", 1));
    const QString solution = QString::fromStdString(CorpusLine("easy.sol.txt", 0));
    ASSERT_EQ(first.size(), 81);
    ASSERT_EQ(next.size(), 81);
    ASSERT_EQ(solution.size(), 81);
    // The cells that carry digits over are open in the next quiz.
    ASSERT_EQ(next[0 * 9 + 1], QLatin1Char('.'));
    ASSERT_EQ(next[8 * 9 + 7], QLatin1Char('.'));

    const TDataPaths paths =
        TDataPaths::ForExecutable(dir.path() + QStringLiteral("/ravelo"), true, QString());
    ASSERT_NO_FATAL_FAILURE(WriteOtherSite(paths));
    ASSERT_NO_FATAL_FAILURE(WriteRelayBook(paths, {first.toStdString(), next.toStdString()}));

    TProgram program(dir.path());
    ASSERT_TRUE(program.Started()) << program.Log();
    ASSERT_EQ(program.Places.size(), 4u) << program.Log();
    ASSERT_TRUE(program.Activate());
    const QRect sites = program.Places.at(QStringLiteral("SiteList"));
    const QRect books = program.Places.at(QStringLiteral("BookList"));
    const QRect quizzes = program.Places.at(QStringLiteral("ListBox1"));
    const QRect answer = program.Places.at(QStringLiteral("Answer"));
    // Below the rows of a list: the click gives it the focus without choosing a row, and the
    // keys choose from there.
    auto belowTheRows = [](const QRect& list) {
        return QPoint(list.center().x(), list.bottom() - 8);
    };

    // The site list opens on a click; End and Return take the relay's site, the last one.
    // An open list or menu takes the keys inside the program, whichever window has the focus.
    ASSERT_TRUE(program.ClickAt(sites.center()));
    ASSERT_TRUE(program.Keys({QStringLiteral("End"), QStringLiteral("Return")}));
    ASSERT_TRUE(program.ClickAt(belowTheRows(books)));
    ASSERT_TRUE(program.Keys({QStringLiteral("Home")}));
    ASSERT_TRUE(program.ClickAt(belowTheRows(quizzes)));
    ASSERT_TRUE(program.Keys({QStringLiteral("Home")}));

    // (4, 4): the answer cell A, by its letter.
    ASSERT_TRUE(program.ClickAt(Cell(4, 4)));
    ASSERT_TRUE(program.Keys({QStringLiteral("shift+a")}));

    // Two copy sources through the grid's menu and the naming dialog: the dialog opens on the
    // copy source item; three Tabs reach the name box, which opens the picker; Right and Return
    // pick "B" and give the name box back.
    const QString dialogTitle = QStringLiteral("名前を付ける");
    auto nameCell = [&](int row, int col, const QStringList& afterPick) {
        const QPoint at = Cell(row, col);
        ASSERT_TRUE(program.ClickAt(at));
        ASSERT_TRUE(program.ClickAt(at, 3));
        ASSERT_TRUE(program.Keys({QStringLiteral("Down"), QStringLiteral("Return")}));
        ASSERT_TRUE(PollUntil([&] { return FocusWindowName() == dialogTitle; }))
            << "the dialog holds the focus";
        const QString dialog = FocusWindow();
        ASSERT_TRUE(
            program.Keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}));
        ASSERT_TRUE(PollUntil([&] {
            const QString active = FocusWindow();
            return !active.isEmpty() && active != dialog;
        })) << "the picker holds the focus";
        ASSERT_TRUE(program.Keys({QStringLiteral("Right"), QStringLiteral("Return")}));
        ASSERT_TRUE(PollUntil([&] { return FocusWindow() == dialog; }))
            << "the dialog has the focus back";
        ASSERT_TRUE(program.Keys(afterPick + QStringList{QStringLiteral("Return")}));
        ASSERT_TRUE(PollUntil([&] { return FocusWindow() == program.Window; }))
            << "the dialog closed";
    };
    ASSERT_NO_FATAL_FAILURE(nameCell(0, 1, {}));
    ASSERT_NO_FATAL_FAILURE(
        nameCell(8, 7, {QStringLiteral("BackSpace"), QStringLiteral("shift+c")}));

    ASSERT_TRUE(program.Click(QStringLiteral("解析")));
    const QString finished = program.WaitFor(QStringLiteral("run-finished"));
    ASSERT_FALSE(finished.isEmpty()) << program.Log();
    EXPECT_EQ(DigitsOfResult(finished.mid(13)), solution) << "the book's first quiz, solved";

    // The copy sources bear their grey frame one pixel in, the answer cell its orange fill,
    // and the answer box shows the answer.
    const QImage solved(program.HookFolder() + QStringLiteral("/window.png"));
    ASSERT_FALSE(solved.isNull());
    for (const auto& [row, col] : {std::pair{0, 1}, std::pair{8, 7}}) {
        const QRect r = GridCellRect(col, row).translated(0, GridTop);
        EXPECT_EQ(solved.pixelColor(r.right() - 1, r.center().y()), QColor(128, 128, 128))
            << row << "," << col;
    }
    const QRect answerCell = GridCellRect(4, 4).translated(0, GridTop);
    EXPECT_EQ(solved.pixelColor(answerCell.left() + 3, answerCell.bottom() - 3),
              QColor(255, 221, 170));
    EXPECT_GT(ColoursIn(solved, answer), 1) << "the answer is drawn in its box";

    ASSERT_TRUE(program.Click(QStringLiteral("コピー")));
    const QString expectedAnswer = QStringLiteral(" ") + solution[4 * 9 + 4];
    EXPECT_TRUE(PollUntil([&] { return Clipboard() == expectedAnswer; }))
        << "clipboard: " << Clipboard().toStdString() << "\n"
        << program.Log();

    // The next quiz: the copy sources' names saved, quiz 2 chosen with the keys, the names
    // given back as paste destinations and the held digits pasted.
    ASSERT_TRUE(program.Click(QStringLiteral("コピー元保存")));
    ASSERT_TRUE(program.ClickAt(belowTheRows(quizzes)));
    ASSERT_TRUE(program.Keys({QStringLiteral("Down")}));
    ASSERT_TRUE(program.Click(QStringLiteral("保存名を復元")));
    ASSERT_TRUE(program.Click(QStringLiteral("コピー元からの値を貼付け")));
    ASSERT_TRUE(program.Click(QStringLiteral("終了")));
    const QString closed = program.WaitFor(QStringLiteral("closed"));
    ASSERT_FALSE(closed.isEmpty()) << program.Log();
    ASSERT_TRUE(program.Process.waitForFinished(10000));

    QFile boardFile(program.HookFolder() + QStringLiteral("/board.txt"));
    ASSERT_TRUE(boardFile.open(QIODevice::ReadOnly));
    const QString board = QString::fromLatin1(boardFile.readAll()).trimmed();
    constexpr uint16_t Entered = 0x4000;
    auto digitBit = [](QChar digit) { return uint16_t(0x200u >> digit.digitValue()); };
    EXPECT_EQ(ResultWord(board, 0, 1), Entered | digitBit(solution[0 * 9 + 1])) << "B";
    EXPECT_EQ(ResultWord(board, 8, 7), Entered | digitBit(solution[8 * 9 + 7])) << "C";
    QString expectedDigits = next;
    expectedDigits[0 * 9 + 1] = solution[0 * 9 + 1];
    expectedDigits[8 * 9 + 7] = solution[8 * 9 + 7];
    EXPECT_EQ(DigitsOfResult(board), expectedDigits) << "quiz 2 with the two digits only";

    const QImage last(program.HookFolder() + QStringLiteral("/window.png"));
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(ColoursIn(last, answer), 1) << "the answer box was emptied";
}

// A quiz clicked in the list hands the keys to the grid: the digit typed next is on the board,
// not a jump in the list.
TEST(RelayE2E, ADigitTypedAfterClickingAQuizGoesOntoTheBoard) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAVELO_BIN_DIR "/ravelo"),
                            dir.path() + QStringLiteral("/ravelo")));
    const QString first = QString::fromStdString(CorpusLine("easy.txt", 0));
    const QString solution = QString::fromStdString(CorpusLine("easy.sol.txt", 0));
    ASSERT_EQ(first[0], QLatin1Char('.'));
    const TDataPaths paths =
        TDataPaths::ForExecutable(dir.path() + QStringLiteral("/ravelo"), true, QString());
    ASSERT_NO_FATAL_FAILURE(WriteRelayBook(paths, {first.toStdString()}));

    TProgram program(dir.path());
    ASSERT_TRUE(program.Started()) << program.Log();
    ASSERT_TRUE(program.Activate());
    const QRect books = program.Places.at(QStringLiteral("BookList"));
    const QRect quizzes = program.Places.at(QStringLiteral("ListBox1"));
    ASSERT_TRUE(program.ClickAt(QPoint(books.center().x(), books.top() + 8)));
    ASSERT_TRUE(program.ClickAt(QPoint(quizzes.center().x(), quizzes.top() + 9)));
    ASSERT_TRUE(program.Keys({QString(solution[0])}));
    ASSERT_TRUE(program.Click(QStringLiteral("終了")));
    const QString closed = program.WaitFor(QStringLiteral("closed"));
    ASSERT_FALSE(closed.isEmpty()) << program.Log();
    ASSERT_TRUE(program.Process.waitForFinished(10000));
    QString expected = first;
    expected[0] = solution[0];
    EXPECT_EQ(DigitsOfResult(closed.mid(QStringLiteral("closed ").size())), expected);
}

} // namespace
} // namespace ravelo
