#pragma once
#include "beep.h"
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "files/initparam.h"
#include "mainform.h"
#include "numgrid.h"
#include "selectgrid.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ravelo {

// A main window over a fresh temporary data folder, with the beep recorded.
class MainFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        OldBeep = SetBeepHook([this] { ++Beeps; });
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        Form = std::make_unique<TMainForm>(Settings, Paths);
    }
    void TearDown() override {
        Form.reset();
        SetBeepHook(OldBeep);
    }

    TNumMatrix& Board() { return Form->Board(); }
    TNumGrid& Grid() { return *Form->NumGrid; }

    void Type(const char* keys) { QTest::keyClicks(Form->NumGrid, keys); }
    void Click(QAction* action) {
        QTest::mouseClick(Form->ToolBar->widgetForAction(action), Qt::LeftButton);
    }
    void ClickDigit(int digit) {
        QTest::mouseClick(Form->DigitSelector, Qt::LeftButton, {},
                          Form->DigitSelector->CellRect(digit - 1, 0).center());
    }
    // Types a puzzle line of the corpus into the board as given digits and refreshes.
    void LoadPuzzle(const std::string& line) {
        TPuzzleLine puzzle;
        std::string error;
        ASSERT_EQ(TPuzzleLine::Parse(line, puzzle, error), TPuzzleLine::TKind::Puzzle) << error;
        puzzle.TypeInto(Board());
        Form->RefreshWindow();
    }
    static std::string CorpusLine(const char* file, int index) {
        QFile f(QStringLiteral(RAVELO_PUZZLES_DIR "/") + file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        const QList<QByteArray> lines = f.readAll().split('\n');
        return lines.value(index).trimmed().toStdString();
    }

    QTemporaryDir Dir;
    TDataPaths Paths;
    TInitParam Settings;
    std::unique_ptr<TMainForm> Form;
    int Beeps = 0;
    TBeepHook OldBeep;
};

} // namespace ravelo
