#include "dialogrecorder.h"
#include "files/memorysecretstore.h"
#include "mainform_fixture.h"
#include "solving/solvetimer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QTimer>

namespace ravelo {
namespace {

using TState = TSolveTimer::TState;

// The real window with the timer on a clock the test turns.
class MainFormTimerTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Timer()->SetClock([this] { return Now; });
    }
    TSolveTimerLabel* Timer() const { return Child<TSolveTimerLabel>("SolveTimer"); }
    QTimer* Tick() const { return Timer()->findChild<QTimer*>(QStringLiteral("SolveTimerTick")); }
    const TSolveTimer& Time() const { return Timer()->Timer(); }
    void Trigger(const char* action) { Child<QAction>(action)->trigger(); }
    void PasteEasyPuzzle() {
        QGuiApplication::clipboard()->setText(QString::fromStdString(CorpusLine("easy.txt", 0)));
        Trigger("PastePuzzleAction");
    }
    void TypeAt(int row, int col, char digit) {
        Grid().SetCol(col);
        Grid().SetRow(row);
        const char keys[2] = {digit, 0};
        Type(keys);
    }

    int64_t Now = 1'000'000;
};

TEST_F(MainFormTimerTest, TheUsersLastDigitStopsTheTimeAndShowsIt) {
    // The solution with two cells open: the first digit typed starts the time.
    std::string nearly = CorpusLine("easy.sol.txt", 0);
    const char first = nearly[40], last = nearly[80];
    nearly[40] = nearly[80] = '.';
    LoadPuzzle(nearly);
    EXPECT_EQ(Time().State(), TState::Idle);
    TypeAt(4, 4, first);
    EXPECT_EQ(Time().State(), TState::Running);
    Now += 83'000;
    TypeAt(8, 8, last);
    ASSERT_TRUE(Form->Solved());
    EXPECT_EQ(Time().State(), TState::Finished);
    EXPECT_EQ(Timer()->text(), QStringLiteral("済 1:23"));
    EXPECT_EQ(Timer()->toolTip(), QStringLiteral("解けました 1:23"));

    // Taking the digit back and typing it once more do not start a finished time again.
    Now += 300'000;
    TypeAt(8, 8, '.');
    ASSERT_FALSE(Form->Solved());
    TypeAt(8, 8, last);
    EXPECT_EQ(Timer()->toolTip(), QStringLiteral("解けました 1:23"));

    Click(ClearBtn());
    EXPECT_EQ(Time().State(), TState::Idle);
    EXPECT_EQ(Timer()->text(), QStringLiteral("0:00"));
}

TEST_F(MainFormTimerTest, ThePastedPuzzleStartsItAndTheAnalysisRunMarksItAssisted) {
    PasteEasyPuzzle();
    EXPECT_EQ(Time().State(), TState::Running);
    Now += 754'000;

    // Clipboard text that is no puzzle changes nothing, the time included.
    TDialogRecorder& messages = Recorder;
    messages.Messages.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("no puzzle"));
    Trigger("PastePuzzleAction");
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(Time().ElapsedMs(), 754'000);

    Click(RunBtn());
    ASSERT_TRUE(Form->Solved());
    EXPECT_EQ(Time().State(), TState::Finished);
    EXPECT_EQ(Timer()->text(), QStringLiteral("補 12:34"));
    EXPECT_EQ(Timer()->toolTip(), QStringLiteral("12:34 (補助あり)"));
}

TEST_F(MainFormTimerTest, ANewPuzzleStartsItFromZero) {
    PasteEasyPuzzle();
    Trigger("HintAction");
    Now += 5000;
    Trigger("NewPuzzle1Action");
    EXPECT_EQ(Time().State(), TState::Running);
    EXPECT_EQ(Time().ElapsedMs(), 0);
    EXPECT_FALSE(Time().Assisted());
}

TEST_F(MainFormTimerTest, ChoosingAQuizStartsItFromZero) {
    // A catalogue with one site and one book of quizzes, there before the window starts.
    Form.reset();
    ASSERT_TRUE(QDir().mkpath(Paths.QuizFolder));
    QFile catalogue(Paths.CatalogueFile);
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("N00000100,0,Puzzles,,,,\r\nD:256,0,Weekly,Puzzles-Weekly.npm\r\n");
    catalogue.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(RAVELO_TEST_DATA_DIR "/books/sample.npm"),
                            Paths.QuizFolder + QStringLiteral("Puzzles-Weekly.npm")));
    Form = std::make_unique<TMainForm>(Settings, Paths, std::make_unique<TMemorySecretStore>(),
                                       &Recorder);
    Timer()->SetClock([this] { return Now; });

    auto* sites = Child<QComboBox>("SiteList");
    sites->setCurrentIndex(sites->findText(QStringLiteral("Puzzles")));
    auto* books = Child<QListWidget>("BookList");
    ASSERT_EQ(books->count(), 1);
    QTest::mouseClick(books->viewport(), Qt::LeftButton, {},
                      books->visualItemRect(books->item(0)).center());
    // The time of a puzzle pasted before, with help asked for.
    PasteEasyPuzzle();
    Trigger("HintAction");
    ASSERT_TRUE(Time().Assisted());
    Now += 10'000;
    auto* quizzes = Child<QListWidget>("ListBox1");
    ASSERT_GT(quizzes->count(), 0);
    QTest::mouseClick(quizzes->viewport(), Qt::LeftButton, {},
                      quizzes->visualItemRect(quizzes->item(0)).center());
    ASSERT_FALSE(Form->Solved());
    EXPECT_EQ(Time().State(), TState::Running);
    EXPECT_EQ(Time().ElapsedMs(), 0);
    EXPECT_FALSE(Time().Assisted());
}

TEST_F(MainFormTimerTest, EveryKindOfHelpMarksItAssisted) {
    for (const char* help : {"HintAction", "ShowSolutionAction", "CheckBtn", "RunBtn"}) {
        PasteEasyPuzzle();
        ASSERT_FALSE(Time().Assisted()) << help << ": a new puzzle starts without help";
        Trigger(help);
        EXPECT_TRUE(Time().Assisted()) << help;
    }
    // Help that found nothing to fix on the board is no help.
    Click(ClearBtn());
    Type("5");
    TDialogRecorder& messages = Recorder;
    messages.Messages.clear();
    for (const char* nothing : {"CheckBtn", "HintAction", "ShowSolutionAction"}) Trigger(nothing);
    EXPECT_EQ(messages.Messages.size(), 2u) << "no hint, no single solution";
    EXPECT_EQ(Time().State(), TState::Running);
    EXPECT_FALSE(Time().Assisted());
}

TEST_F(MainFormTimerTest, StandsStillWhileTheWindowIsMinimizedOrInactive) {
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    PasteEasyPuzzle();
    Now += 1000;

    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(Time().Paused());
    EXPECT_FALSE(Tick()->isActive()) << "no wake-ups while it stands";
    Now += 60'000;
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    EXPECT_FALSE(Time().Paused());
    Now += 1000;

    Form->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(Time().Paused());
    Now += 60'000;
    Form->setWindowState(Qt::WindowNoState);
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    EXPECT_EQ(Time().ElapsedMs(), 2000);
}

TEST_F(MainFormTimerTest, SitsRightOfTheButtonsAndItsHidingIsKept) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    const QRect last = ToolBar()->widgetForAction(VersionBtn())->geometry();
    const QRect place = Timer()->geometry();
    EXPECT_GT(place.left(), ToolBar()->mapTo(LeftPanel(), last.topRight()).x());
    EXPECT_LE(place.right(), LeftPanel()->width());
    EXPECT_LE(place.bottom(), ToolBar()->geometry().bottom());
    for (const char* text : {"補 59:59", "済 59:59", "9:59:59"})
        EXPECT_LE(Timer()->fontMetrics().horizontalAdvance(QString::fromUtf8(text)), place.width())
            << text;

    PasteEasyPuzzle();
    Trigger("ShowTimerAction");
    EXPECT_TRUE(Timer()->isHidden());
    EXPECT_FALSE(Tick()->isActive());
    EXPECT_FALSE(Settings.ShowSolveTimer);
    Now += 5000;
    EXPECT_EQ(Time().ElapsedMs(), 5000) << "hidden, it goes on measuring";

    ASSERT_TRUE(Settings.Save());
    Form = std::make_unique<TMainForm>(Settings, Paths, nullptr, &Recorder);
    EXPECT_TRUE(Timer()->isHidden()) << "the next start keeps it hidden";
    EXPECT_FALSE(Child<QAction>("ShowTimerAction")->isChecked());
    Trigger("ShowTimerAction");
    EXPECT_FALSE(Timer()->isHidden());
    EXPECT_TRUE(Settings.ShowSolveTimer);
}

} // namespace
} // namespace ravelo
