#include "board/cellstack.h"
#include "dialogrecorder.h"
#include "files/memorysecretstore.h"
#include "files/sjis.h"
#include "mactionlist.h"
#include "mainform_fixture.h"
#include "relay/charform.h"
#include "relay/namedialog.h"
#include "relaybook.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace ravelo {
namespace {

// What the naming dialog offered when it opened.
struct TOffered {
    bool Shown = false;
    QString Name;
    int AttrIndex = -2;
    bool AttrEnabled = true;
};

// A user's answer to the naming dialog; nothing in Name cancels.
struct TReply {
    std::optional<QString> Name;
    int AttrIndex = -1; // -1 keeps what the dialog offered
};

class RelayBarsTest : public MainFormTest {
protected:
    TNameList& Names() { return Board().Names; }
    QAction* Action(const char* name) { return Child<QAction>(name); }
    QLineEdit* Answer() { return Child<QLineEdit>("Answer"); }
    QAction* CopyBtn() { return Child<QAction>("CopyBtn"); }

    // Clicks the button that carries the action on either bar.
    void Press(QAction* action) {
        for (QToolBar* bar : {AnswerBar(), NameBar()})
            if (QWidget* b = bar->widgetForAction(action)) {
                ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        action->trigger(); // a command of the grid's menu only
    }

    // Runs command, answering the naming dialog it opens the way reply says.
    TOffered WithDialog(const std::function<void()>& command, const TReply& reply) {
        TOffered offered;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<TNameDialog*>(w);
                if (!d || !d->isVisible()) continue;
                poll.stop();
                offered = {true, d->NameText(), d->AttrIndex(),
                           d->findChild<QWidget*>(QStringLiteral("NameAttr"))->isEnabled()};
                if (d->Picker()) d->Picker()->close();
                if (!reply.Name) {
                    d->reject();
                    return;
                }
                d->SetNameText(*reply.Name);
                if (reply.AttrIndex >= 0) d->SetAttrIndex(reply.AttrIndex);
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Button1")),
                                  Qt::LeftButton);
            }
        });
        poll.start();
        command();
        return offered;
    }
    TOffered Define(const TReply& reply) {
        return WithDialog([this] { Press(Action("NameAction")); }, reply);
    }
    TOffered NameBlock(const TReply& reply) {
        return WithDialog([this] { Press(Action("ConnectAction")); }, reply);
    }
    void GoTo(int row, int col) {
        Grid().SetCol(col);
        Grid().SetRow(row);
    }
    std::string NameAt(int row, int col) { return Names().NameAt(row, col); }
    uint16_t Word(int row, int col) { return Board().Cell(TNumMatrix::Index(row, col)); }
    // A solved board from the corpus, given digit by digit.
    void LoadSolved() {
        const std::string line = CorpusLine("easy.sol.txt", 0);
        LoadPuzzle(line);
    }
};

const QString TakenA = QStringLiteral("名前[ A ]は定義済みです！");

TEST_F(RelayBarsTest, TheBarsAndTheMenuCarryTheCommandsInOrder) {
    struct TCase {
        const char* Name;
        const char* Category;
        QString Caption;
        bool Enabled;
    };
    const TCase cases[] = {
        {"CopyAction", "Exec", QStringLiteral("値のコピー"), false},
        {"PasteAction", "Exec", QStringLiteral("コピー元からの値を貼付け"), false},
        {"NameAction", "Name", QStringLiteral("定義"), true},
        {"DeleteAction", "Name", QStringLiteral("削除"), false},
        {"ClearAction", "Name", QStringLiteral("全消去"), false},
        {"ConnectAction", "Name", QStringLiteral("連結ブロック名"), true},
        {"SaveCopyName", "Name", QStringLiteral("コピー元保存"), false},
        {"SavePasteName", "Name", QStringLiteral("貼付先保存"), false},
        {"PasteName", "Name", QStringLiteral("保存名を復元"), false},
    };
    auto* list = Child<TMActionList>("RelayActions");
    ASSERT_NE(list, nullptr);
    for (const TCase& c : cases) {
        QAction* a = Action(c.Name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), c.Caption) << c.Name;
        EXPECT_EQ(a->isEnabled(), c.Enabled) << c.Name;
        EXPECT_EQ(list->Category(a), QLatin1String(c.Category)) << c.Name;
    }

    auto captions = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions)
            out << (a->isSeparator() ? QStringLiteral("|")
                    : a->text().isEmpty() && qobject_cast<QWidgetAction*>(a)
                        ? QStringLiteral("[widget]")
                        : a->text());
        return out;
    };
    EXPECT_EQ(captions(AnswerBar()->actions()),
              (QStringList{QStringLiteral("コピー元からの値を貼付け"), QStringLiteral("[widget]"),
                           QStringLiteral("[widget]"), QStringLiteral("コピー")}));
    EXPECT_EQ(
        captions(NameBar()->actions()),
        (QStringList{QStringLiteral("[widget]"), QStringLiteral("定義"), QStringLiteral("削除"),
                     QStringLiteral("全消去"), QStringLiteral("|"), QStringLiteral("コピー元保存"),
                     QStringLiteral("貼付先保存"), QStringLiteral("保存名を復元")}));
    // The naming commands come first; the window adds the solver's below a separator. The
    // menu is made when first asked for.
    EXPECT_EQ(Form->findChild<QMenu*>(QStringLiteral("NamePopup")), nullptr);
    EXPECT_EQ(captions(GridMenu()->actions()),
              (QStringList{QStringLiteral("定義"), QStringLiteral("削除"), QStringLiteral("|"),
                           QStringLiteral("全消去"), QStringLiteral("連結ブロック名"),
                           QStringLiteral("|"), QStringLiteral("問題をコピー"),
                           QStringLiteral("初期配置をコピー"), QStringLiteral("問題を貼付け"),
                           QStringLiteral("画面から読取"), QStringLiteral("解の個数"),
                           QStringLiteral("解答を表示"), QStringLiteral("ヒント"),
                           QStringLiteral("新規問題"), QStringLiteral("難易度を選んで新規問題"),
                           QStringLiteral("難易度"), QStringLiteral("印刷"), QStringLiteral("|"),
                           QStringLiteral("ヘルプ")}));
    EXPECT_FALSE(CopyBtn()->isEnabled());

    auto* label = Child<QLabel>("Label2");
    EXPECT_EQ(label->text(), QStringLiteral("解答欄：　"));
    EXPECT_EQ(label->width(), 144);
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    QLineEdit* answer = Answer();
    EXPECT_TRUE(answer->isReadOnly());
    EXPECT_FALSE(answer->hasFrame());
    EXPECT_EQ(answer->width(), 80);
    EXPECT_EQ(answer->palette().color(QPalette::Base), QColor(255, 221, 170));
    EXPECT_EQ(answer->palette().color(QPalette::Text), QColor(0, 0, 128));
    // Arial, as the face that stands for it here.
    EXPECT_EQ(QFontInfo(answer->font()).family(),
              QFontInfo(QFont(QStringLiteral("Arial"))).family());
    EXPECT_TRUE(answer->font().bold());
    EXPECT_EQ(answer->font().pixelSize(), 21);
    // Every button has room on its bar: none is left to the bar's overflow menu.
    Form->show();
    QApplication::processEvents();
    for (QToolBar* bar : {AnswerBar(), NameBar()})
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            ASSERT_NE(w, nullptr);
            EXPECT_LE(w->geometry().right(), bar->width() - 1) << a->text().toStdString();
            EXPECT_TRUE(w->isVisibleTo(bar)) << a->text().toStdString();
        }
    // Both bars lie under the grid, the answer bar first.
    EXPECT_EQ(AnswerBar()->geometry(), QRect(0, 461, 418, 22));
    EXPECT_EQ(NameBar()->geometry(), QRect(0, 483, 418, 22));
}

TEST_F(RelayBarsTest, ARightClickOpensTheNameMenuWithoutMovingTheCursor) {
    Form->show();
    GoTo(2, 3);
    const QPoint at = Grid().CellRect(7, 6).center();
    QTest::mouseClick(NumGrid(), Qt::RightButton, {}, at);
    // The platform follows a right click with a menu request; QTest's click does not.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, NumGrid()->mapToGlobal(at));
    QApplication::sendEvent(NumGrid(), &request);
    auto* menu = Child<QMenu>("NamePopup");
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().Col(), 3);
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));

    // From the keyboard: Shift+F10 opens it at the current cell.
    QTest::keyClick(NumGrid(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    EXPECT_TRUE(menu->geometry().contains(NumGrid()->mapToGlobal(Grid().CellRect(3, 2).center())) ||
                menu->pos() == NumGrid()->mapToGlobal(Grid().CellRect(3, 2).center()));
    menu->close();
}

TEST_F(RelayBarsTest, ACapitalLetterMakesAnAnswerCellUnlessTheNameIsTaken) {
    Form->show();
    GoTo(0, 0);
    Type("A");
    EXPECT_EQ(NameAt(0, 0), "A");
    EXPECT_EQ(Names().AttrAt(0, 0), TNameAttr::Answer);
    EXPECT_TRUE(Grid().Cell(0, 0).isEmpty()) << "the letter is no digit of the cell";
    EXPECT_TRUE(Action("DeleteAction")->isEnabled()) << "the current cell now bears a name";

    GoTo(0, 1);
    Type("A");
    ASSERT_EQ(Recorder.Messages.size(), 1u);
    EXPECT_EQ(Recorder.Messages[0].first, TMessageKind::Warning);
    EXPECT_EQ(Recorder.Messages[0].second, TakenA);
    EXPECT_EQ(NameAt(0, 1), "");

    GoTo(0, 0);
    Type("A");
    EXPECT_EQ(Recorder.Messages.size(), 1u) << "the cell may keep its own letter";
    EXPECT_EQ(NameAt(0, 0), "A");

    Names().SetCellName(4, 4, TNameAttr::CopySource, "C");
    GoTo(4, 4);
    Type("B");
    EXPECT_EQ(NameAt(4, 4), "B");
    EXPECT_EQ(Names().AttrAt(4, 4), TNameAttr::Answer);
    Type("c");
    EXPECT_EQ(NameAt(4, 4), "B") << "small letters are no names";

    // A block name takes the letter too, wherever the block lies.
    Names().SetBlockName(8, "Q");
    GoTo(0, 8);
    Type("Q");
    EXPECT_EQ(NameAt(0, 8), "");
    EXPECT_EQ(Recorder.Messages.size(), 2u);
}

TEST_F(RelayBarsTest, DefineOffersTheCellsAttributeOrTheLastChosen) {
    GoTo(1, 1);
    TOffered o = Define({QStringLiteral("X"), 1});
    ASSERT_TRUE(o.Shown);
    EXPECT_EQ(o.Name, QString());
    EXPECT_EQ(o.AttrIndex, 0) << "copy source at first";
    EXPECT_TRUE(o.AttrEnabled);
    EXPECT_EQ(NameAt(1, 1), "X");
    EXPECT_EQ(Names().AttrAt(1, 1), TNameAttr::PasteDest);
    EXPECT_TRUE(Action("SavePasteName")->isEnabled());
    EXPECT_FALSE(Action("SaveCopyName")->isEnabled());
    EXPECT_TRUE(Action("ClearAction")->isEnabled());

    GoTo(5, 5);
    EXPECT_EQ(Define({}).AttrIndex, 1) << "an unnamed cell: the attribute chosen last";
    Names().SetCellName(5, 5, TNameAttr::Answer, "K");
    o = Define({});
    EXPECT_EQ(o.Name, QStringLiteral("K"));
    EXPECT_EQ(o.AttrIndex, 3) << "a named cell: its own";
    EXPECT_EQ(NameAt(5, 5), "K") << "cancel changes nothing";

    GoTo(1, 1);
    Define({QString()});
    EXPECT_EQ(NameAt(1, 1), "") << "an empty name removes the cell's name";
}

TEST_F(RelayBarsTest, DefineRefusesANameThatACopyOrPasteCellElsewhereHolds) {
    Names().SetCellName(0, 0, TNameAttr::CopySource, "A");
    Names().SetCellName(0, 1, TNameAttr::Answer, "N");
    Names().SetBlockName(4, "B");
    GoTo(3, 3);
    struct TCase {
        QString Name;
        int AttrIndex;
        bool Refused;
    };
    // A copy source's name is refused whatever attribute is chosen; names that only answer
    // cells or blocks hold may be used again.
    const TCase cases[] = {{QStringLiteral("A"), 3, true},
                           {QStringLiteral("A"), 1, true},
                           {QStringLiteral("N"), 0, false},
                           {QStringLiteral("B"), 2, false}};
    for (const TCase& c : cases) {
        Recorder.Messages.clear();
        Names().SetCellName(3, 3, TNameAttr::None, std::string());
        Define({c.Name, c.AttrIndex});
        const std::string name = c.Name.toStdString();
        EXPECT_EQ(NameAt(3, 3), c.Refused ? "" : name) << name;
        EXPECT_EQ(Recorder.Messages.size(), c.Refused ? 1u : 0u) << name;
    }
    EXPECT_EQ(Names().AttrAt(3, 3), TNameAttr::CopyPaste);

    // The cell's own name passes, with a new attribute.
    GoTo(0, 0);
    Recorder.Messages.clear();
    Define({QStringLiteral("A"), 3});
    EXPECT_TRUE(Recorder.Messages.empty());
    EXPECT_EQ(Names().AttrAt(0, 0), TNameAttr::Answer);
}

TEST_F(RelayBarsTest, ABlockNameCoversTheBlockAndIsItsOwn) {
    GoTo(4, 5);
    const TOffered o = NameBlock({QStringLiteral("P")});
    EXPECT_FALSE(o.AttrEnabled);
    EXPECT_EQ(o.AttrIndex, -1);
    for (int row = 3; row < 6; ++row)
        for (int col = 3; col < 6; ++col) EXPECT_EQ(Names().BlockNameAt(row, col), "P");
    EXPECT_EQ(Names().BlockNameAt(2, 3), "");
    EXPECT_EQ(NameAt(4, 5), "") << "no cell name";

    GoTo(0, 0);
    NameBlock({QStringLiteral("P")});
    EXPECT_EQ(Names().BlockNameAt(0, 0), "");
    ASSERT_EQ(Recorder.Messages.size(), 1u);
    EXPECT_EQ(Recorder.Messages[0].second, QStringLiteral("名前[ P ]は定義済みです！"));

    GoTo(3, 3);
    EXPECT_EQ(NameBlock({QStringLiteral("P")}).Name, QStringLiteral("P"));
    EXPECT_EQ(Recorder.Messages.size(), 1u) << "the block keeps its own name";
    NameBlock({QString()});
    EXPECT_EQ(Names().BlockNameAt(4, 4), "") << "an empty name removes it";
}

TEST_F(RelayBarsTest, DeleteFollowsTheCurrentCellAndKeepsTheBlockName) {
    Names().SetBlockName(0, "P");
    Names().SetCellName(1, 1, TNameAttr::CopySource, "A");
    GoTo(0, 1);
    EXPECT_FALSE(Action("DeleteAction")->isEnabled());
    GoTo(1, 1);
    ASSERT_TRUE(Action("DeleteAction")->isEnabled());
    Press(Action("DeleteAction"));
    EXPECT_EQ(NameAt(1, 1), "");
    EXPECT_EQ(Names().BlockNameAt(1, 1), "P");
}

TEST_F(RelayBarsTest, SaveAndRestoreFollowTheListAndClearAllEmptiesTheSavedNames) {
    struct TCase {
        TNameAttr Attr;
        bool SaveCopy;
        bool SavePaste;
    };
    for (const TCase c :
         {TCase{TNameAttr::CopySource, true, false}, TCase{TNameAttr::PasteDest, false, true},
          TCase{TNameAttr::CopyPaste, true, true}, TCase{TNameAttr::Answer, false, false}}) {
        Board().ClearAll();
        Names().SetCellName(2, 7, c.Attr, "A");
        Form->RefreshWindow();
        EXPECT_EQ(Action("SaveCopyName")->isEnabled(), c.SaveCopy) << int(c.Attr);
        EXPECT_EQ(Action("SavePasteName")->isEnabled(), c.SavePaste) << int(c.Attr);
        EXPECT_TRUE(Action("ClearAction")->isEnabled()) << int(c.Attr);
    }

    Board().ClearAll();
    Names().SetCellName(2, 7, TNameAttr::CopySource, "A");
    Form->RefreshWindow();
    EXPECT_FALSE(Action("PasteName")->isEnabled());
    Press(Action("SaveCopyName"));
    EXPECT_TRUE(Action("PasteName")->isEnabled());

    // The next quiz: the copy source comes back as a paste destination.
    Board().ClearAll();
    Form->RefreshWindow();
    EXPECT_FALSE(Action("ClearAction")->isEnabled());
    Press(Action("PasteName"));
    EXPECT_EQ(NameAt(2, 7), "A");
    EXPECT_EQ(Names().AttrAt(2, 7), TNameAttr::PasteDest);
    EXPECT_TRUE(Action("ClearAction")->isEnabled());

    Press(Action("ClearAction"));
    EXPECT_EQ(Names().Count(), 0);
    EXPECT_FALSE(Names().HasSavedNames());
    EXPECT_FALSE(Action("PasteName")->isEnabled());
    EXPECT_FALSE(Action("ClearAction")->isEnabled());
    EXPECT_FALSE(Action("SaveCopyName")->isEnabled());
}

TEST_F(RelayBarsTest, ASolvedBoardGivesItsValuesAndAnswerAndTheNextQuizTakesThem) {
    Names().SetCellName(0, 0, TNameAttr::CopySource, "A");
    Names().SetCellName(8, 8, TNameAttr::CopySource, "B");
    Names().SetCellName(4, 4, TNameAttr::PasteDest, "A");
    Names().SetCellName(0, 1, TNameAttr::Answer, "C");
    Names().SetCellName(0, 2, TNameAttr::Answer, "D");
    LoadSolved();
    ASSERT_TRUE(Form->Solved());
    const uint16_t a = Board().Candidates(0, 0);
    const uint16_t b = Board().Candidates(8, 8);
    const std::string held = "A=" + std::to_string(a) + ",B=" + std::to_string(b) + ",";
    const QString answer =
        QStringLiteral(" ") + QString::fromStdString(Board().CandidateText(0, 1)) +
        QStringLiteral(" ") + QString::fromStdString(Board().CandidateText(0, 2));
    EXPECT_EQ(Answer()->text(), answer);
    EXPECT_TRUE(CopyBtn()->isEnabled());
    EXPECT_TRUE(Action("CopyAction")->isEnabled());
    EXPECT_FALSE(Action("PasteAction")->isEnabled()) << "not on the board that gave the values";

    QGuiApplication::clipboard()->clear();
    Press(CopyBtn());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), answer) << "the leading blank included";

    // The next quiz: its names make A and B paste destinations; the answer waits.
    Board().ClearAll();
    Board().SetCell(TNumMatrix::Index(2, 2), 0x8000 | DigitBit(1)); // a given digit is overwritten
    Names().SetCellName(2, 2, TNameAttr::PasteDest, "A");
    Names().SetCellName(6, 6, TNameAttr::PasteDest, "B");
    Names().SetCellName(7, 7, TNameAttr::PasteDest, "Z");
    Names().SetCellName(3, 3, TNameAttr::Answer, "C");
    Form->RefreshWindow();
    const uint16_t unmatched = Word(7, 7);
    EXPECT_EQ(Answer()->text(), QString());
    EXPECT_FALSE(CopyBtn()->isEnabled());
    EXPECT_FALSE(Action("CopyAction")->isEnabled());
    ASSERT_TRUE(Action("PasteAction")->isEnabled());

    Press(Action("PasteAction"));
    EXPECT_EQ(Word(2, 2), 0x4000 | a);
    EXPECT_EQ(Word(6, 6), 0x4000 | b);
    EXPECT_EQ(Word(7, 7), unmatched) << "no value for Z";
    EXPECT_EQ(Grid().Cell(2, 2), QString::fromStdString(Board().CandidateText(2, 2)));
    Click(UndoBtn());
    EXPECT_EQ(Word(2, 2), 0x8000 | DigitBit(1)) << "undo brings the board back";

    // A solved board without copy sources keeps the values held.
    Board().ClearAll();
    Names().SetCellName(0, 0, TNameAttr::Answer, "C");
    LoadSolved();
    EXPECT_TRUE(CopyBtn()->isEnabled());
    EXPECT_FALSE(Action("CopyAction")->isEnabled());
    Board().ClearAll();
    Names().SetCellName(5, 5, TNameAttr::PasteDest, "A");
    Form->RefreshWindow();
    Press(Action("PasteAction"));
    EXPECT_EQ(Word(5, 5), 0x4000 | a) << "still the first quiz's values";
}

// The next quiz of a book: its answer is not known yet, while the saved names and the held
// values go over to it.
TEST_F(RelayBarsTest, ChoosingTheNextQuizOfABookEmptiesTheAnswerAndKeepsWhatWasSaved) {
    Form.reset();
    WriteRelayBook(Paths, {CorpusLine("easy.txt", 0), CorpusLine("easy.txt", 1)});
    Form = std::make_unique<TMainForm>(Settings, Paths, std::make_unique<TMemorySecretStore>(),
                                       &Recorder);
    auto choose = [](QListWidget* list, int row) {
        ASSERT_LT(row, list->count());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    auto* quizzes = Child<QListWidget>("ListBox1");
    choose(Child<QListWidget>("BookList"), 0);
    choose(quizzes, 0);
    ASSERT_EQ(Board().QuizNumber, 1);

    Names().SetCellName(0, 1, TNameAttr::CopySource, "B");
    Names().SetCellName(4, 4, TNameAttr::Answer, "A");
    Click(RunBtn());
    ASSERT_TRUE(Form->Solved());
    EXPECT_FALSE(Answer()->text().isEmpty());
    EXPECT_TRUE(CopyBtn()->isEnabled());
    const uint16_t b = Board().Candidates(0, 1);
    Press(Action("SaveCopyName"));

    choose(quizzes, 1);
    ASSERT_EQ(Board().QuizNumber, 2);
    EXPECT_EQ(Answer()->text(), QString());
    EXPECT_FALSE(CopyBtn()->isEnabled());
    EXPECT_EQ(Names().Count(), 0) << "the first quiz's names stay with it";
    EXPECT_FALSE(Action("PasteAction")->isEnabled()) << "no paste destination yet";

    // Naming a paste destination by hand makes the values usable at once.
    GoTo(0, 1);
    Define({QStringLiteral("B"), 1});
    EXPECT_EQ(Names().AttrAt(0, 1), TNameAttr::PasteDest);
    EXPECT_TRUE(Action("PasteAction")->isEnabled());
    Press(Action("DeleteAction"));
    ASSERT_FALSE(Action("PasteAction")->isEnabled());

    Press(Action("PasteName"));
    EXPECT_EQ(Names().AttrAt(0, 1), TNameAttr::PasteDest);
    EXPECT_TRUE(Action("PasteAction")->isEnabled());
    Press(Action("PasteAction"));
    EXPECT_EQ(Word(0, 1), 0x4000 | b);
}

} // namespace
} // namespace ravelo
