#pragma once
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "dialogrecorder.h"
#include "files/initparam.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "puzzlecorpus.h"
#include "selectgrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ravelo {

// A main window over a fresh temporary data folder, with its messages and beeps recorded.
class MainFormTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        Paths.RecoveryFolder = Dir.path() + "/recovered/";
        Form = std::make_unique<TMainForm>(Settings, Paths, nullptr, &Recorder);
    }
    void TearDown() override { Form.reset(); }

    TNumMatrix& Board() { return Form->Board(); }
    TNumGrid& Grid() { return *NumGrid(); }
    // The window's controls, found by object name as a user's tools would find them.
    template <class T> T* Child(const char* name) const {
        T* child = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    TNumGrid* NumGrid() const { return Child<TNumGrid>("NumGrid"); }
    // The grid's context menu, made as the keyboard's menu request makes it, then closed.
    QMenu* GridMenu() const {
        const QPoint at(1, 1);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, NumGrid()->mapToGlobal(at));
        QApplication::sendEvent(NumGrid(), &request);
        auto* menu = Child<QMenu>("NamePopup");
        if (menu) menu->hide();
        return menu;
    }
    TSelectGrid* DigitSelector() const { return Child<TSelectGrid>("DigitSelector"); }
    QCheckBox* CrossCheck() const { return Child<QCheckBox>("CrossCheck"); }
    QLabel* CheckListLabel() const { return Child<QLabel>("CheckListLabel"); }
    QToolBar* ToolBar() const { return Child<QToolBar>("ToolBar"); }
    QToolBar* AnswerBar() const { return Child<QToolBar>("AnswerBar"); }
    QToolBar* NameBar() const { return Child<QToolBar>("NameBar"); }
    QGroupBox* SelectorRow() const { return Child<QGroupBox>("SelectorRow"); }
    QWidget* LeftPanel() const { return Child<QWidget>("LeftPanel"); }
    QWidget* RightPanel() const { return Child<QWidget>("RightPanel"); }
    QAction* ExitBtn() const { return Child<QAction>("ExitBtn"); }
    QAction* StopBtn() const { return Child<QAction>("StopBtn"); }
    QAction* RunBtn() const { return Child<QAction>("RunBtn"); }
    QAction* CheckBtn() const { return Child<QAction>("CheckBtn"); }
    QAction* UndoBtn() const { return Child<QAction>("UndoBtn"); }
    QAction* ResetBtn() const { return Child<QAction>("ResetBtn"); }
    QAction* ClearBtn() const { return Child<QAction>("ClearBtn"); }
    QAction* VersionBtn() const { return Child<QAction>("VersionBtn"); }

    void Type(const char* keys) { QTest::keyClicks(NumGrid(), keys); }
    void Click(QAction* action) {
        QTest::mouseClick(ToolBar()->widgetForAction(action), Qt::LeftButton);
    }
    void ClickDigit(int digit) {
        QTest::mouseClick(DigitSelector(), Qt::LeftButton, {},
                          DigitSelector()->CellRect(digit - 1, 0).center());
    }
    // Types a puzzle line of the corpus into the board as given digits and refreshes.
    void LoadPuzzle(const std::string& line) {
        TPuzzleLine puzzle;
        std::string error;
        ASSERT_EQ(TPuzzleLine::Parse(line, puzzle, error), TPuzzleLine::TKind::Puzzle) << error;
        puzzle.TypeInto(Board());
        Form->RefreshWindow();
    }

    QTemporaryDir Dir;
    TDataPaths Paths;
    TInitParam Settings;
    TDialogRecorder Recorder;
    std::unique_ptr<TMainForm> Form;
};

// The window shown and active with the grid focused, so that the grid's keys reach its commands.
class ActiveMainFormTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        NumGrid()->setFocus();
    }
};

} // namespace ravelo
