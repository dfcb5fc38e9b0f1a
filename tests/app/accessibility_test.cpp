#include "books/bookdialog.h"
#include "books/webdlg.h"
#include "mainform_fixture.h"
#include "relay/charform.h"
#include "relay/namedialog.h"
#include "shell/helpwindow.h"

#include <QAccessible>
#include <QDialog>
#include <functional>

namespace ravelo {
namespace {

// The focusable controls of a window that a screen reader could only call by their kind.
QStringList UnnamedControls(QWidget& window) {
    QStringList unnamed;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&window)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->objectName() + "/" + w->metaObject()->className() + "/" +
                           (w->parentWidget() ? w->parentWidget()->objectName() : QString());
    }
    return unnamed;
}

class A11yNames : public MainFormTest {
protected:
    void SetUp() override {
        QAccessible::setActive(true);
        MainFormTest::SetUp();
    }
};

TEST_F(A11yNames, EveryFocusableControlOfEachWindowHasAName) {
    TDialogRecorder messages;
    struct TWindowCase {
        const char* Name;
        std::function<std::unique_ptr<QWidget>()> Make;
    };
    const TWindowCase windows[] = {
        {"main window", [] { return std::unique_ptr<QWidget>(); }},
        {"site dialog", [&] { return std::make_unique<TWebDlg>(messages); }},
        {"book dialog", [&] { return std::make_unique<TBookDialog>(messages); }},
        {"naming dialog", [&] { return std::make_unique<TNameDialog>(messages); }},
        {"help window", [&] { return std::make_unique<THelpWindow>(Form.get()); }},
    };
    for (const TWindowCase& c : windows) {
        std::unique_ptr<QWidget> made = c.Make();
        QWidget& window = made ? *made : *Form;
        EXPECT_EQ(UnnamedControls(window), QStringList()) << c.Name;
    }
    // The picker deletes itself when it closes, so it lives on the heap unowned.
    auto* picker = new TCharForm(Form.get());
    EXPECT_EQ(UnnamedControls(*picker), QStringList()) << "character picker";
    delete picker;
}

} // namespace
} // namespace ravelo

namespace ravelo {
namespace {

class A11yGrid : public A11yNames {
protected:
    QAccessibleInterface* GridInterface() {
        return QAccessible::queryAccessibleInterface(NumGrid());
    }
    QString CellName(int row, int col) {
        QAccessibleInterface* cell = GridInterface()->tableInterface()->cellAt(row, col);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    }
};

TEST_F(A11yGrid, IsATableOfEightyOneCellsThatSayWhatTheBoardHolds) {
    QAccessibleInterface* grid = GridInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 9);
    EXPECT_EQ(table->columnCount(), 9);
    EXPECT_EQ(grid->childCount(), 81);

    Board().EnterDigit(0, 0, "7");
    Board().EntryMode = TEntryMode::Answers;
    Board().EnterDigit(2, 4, "3");
    Board().SetCell(8 * 9 + 8, DigitBit(5) | kDeducedOrigin);
    Board().SetCandidates(4, 4, DigitBit(1) | DigitBit(4) | DigitBit(9));
    Board().Names.SetCellName(6, 1, TNameAttr::Answer, "A");
    Form->RefreshWindow();

    const struct {
        int Row, Col;
        const char* Name;
    } cells[] = {
        {0, 0, "1行1列 7 初期配置"},
        {2, 4, "3行5列 3 入力"},
        {8, 8, "9行9列 5 解析"},
        {4, 4, "5行5列 空き 候補 1 4 9"},
        {6, 1, "7行2列 空き 名前 A 解答欄"},
        {0, 1, "1行2列 空き"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(CellName(c.Row, c.Col), QString::fromUtf8(c.Name)) << c.Row << "," << c.Col;
        QAccessibleInterface* cell = table->cellAt(c.Row, c.Col);
        EXPECT_EQ(grid->indexOfChild(cell), c.Row * 9 + c.Col);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.Row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.Col);
    }
}

TEST_F(A11yGrid, TheFocusedCellFollowsTheCursor) {
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    NumGrid()->setFocus();
    QAccessibleInterface* grid = GridInterface();
    QTest::keyClick(NumGrid(), Qt::Key_Right);
    QTest::keyClick(NumGrid(), Qt::Key_Down);
    QAccessibleInterface* focused = grid->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, grid->tableInterface()->cellAt(1, 1));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
    EXPECT_FALSE(grid->tableInterface()->cellAt(0, 0)->state().selected);
    EXPECT_EQ(grid->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{focused});
    Type("6");
    EXPECT_EQ(focused->text(QAccessible::Name), "2行2列 6 初期配置");
}

TEST_F(A11yGrid, TheGridAndTheDigitSelectorSayWhenTheBoardIsSolved) {
    QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(DigitSelector());
    ASSERT_EQ(selector->childCount(), 9);
    EXPECT_EQ(selector->child(4)->role(), QAccessible::Button);
    EXPECT_EQ(selector->child(4)->text(QAccessible::Name), "5");
    EXPECT_TRUE(NumGrid()->accessibleDescription().isEmpty());

    LoadPuzzle(CorpusLine("easy.sol.txt", 0));
    EXPECT_EQ(NumGrid()->accessibleDescription(), "解けました");
    EXPECT_EQ(selector->child(4)->text(QAccessible::Name), "5 完成");
    EXPECT_TRUE(selector->child(4)->state().checked);
}

} // namespace
} // namespace ravelo
