#include "bevellabel.h"
#include "books/bookdialog.h"
#include "books/quizbookpanel.h"
#include "books/webdlg.h"
#include "dialogrecorder.h"
#include "editbutton.h"
#include "files/datalist.h"
#include "files/memorysecretstore.h"
#include "files/sjis.h"
#include "mactionlist.h"
#include "mainform_fixture.h"
#include "shell/application.h"
#include "solving/solvetimer.h"
#include "valuespin.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>

namespace ravelo {

// Receives what the window asks the desktop to open.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened.append(url); }
};

namespace {

struct TSiteValues {
    const char* Name;
    const char* Url = "";
    const char* Login = "";
    const char* Password = "";
    const char* Mail = "";
};

// A window over a scratch data folder whose passwords stay in memory, with the panel's
// questions and dialogs answered by the test.
class QuizBookPanelTest : public MainFormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        Paths.RecoveryFolder = Dir.path() + "/recovered/";
        Recorder.Dialog = [this](QDialog& shown) {
            if (auto* dialog = qobject_cast<TBookDialog*>(&shown)) {
                BookDialogTitle = dialog->windowTitle();
                BookDialogName = dialog->BookNameEdit->text();
                BookDialogInfo = dialog->InfoLabel->text();
                if (!AcceptDialog) return false;
                dialog->BookNameEdit->setText(QString::fromUtf8(NextBookName));
                dialog->OkBtnClick();
                return dialog->result() == QDialog::Accepted;
            }
            auto* dialog = qobject_cast<TWebDlg*>(&shown);
            EXPECT_NE(dialog, nullptr) << "an unexpected dialog";
            if (!dialog) return false;
            if (EditSiteDialog) EditSiteDialog(*dialog);
            if (!AcceptDialog) return false;
            dialog->EnterBtnClick();
            return dialog->result() == QDialog::Accepted;
        };
        Start();
    }
    void Start() {
        Form = std::make_unique<TMainForm>(Settings, Paths, std::make_unique<TMemorySecretStore>(),
                                           &Recorder);
    }
    // As the program ends and starts again: the settings are written after the window went.
    void Restart() {
        Form->close();
        Form.reset();
        Settings.Save();
        Start();
    }

    QAction* Action(const char* name) const { return Child<QAction>(name); }
    QComboBox* SiteList() const { return Child<QComboBox>("SiteList"); }
    QListWidget* BookList() const { return Child<QListWidget>("BookList"); }
    QListWidget* QuizList() const { return Child<QListWidget>("ListBox1"); }
    QToolButton* WebBtn() const { return Child<QToolButton>("WebBtn"); }
    QToolButton* LoginBtn() const { return Child<QToolButton>("LoginBtn"); }
    TValueSpin* QNum() const { return Child<TValueSpin>("QNum"); }
    TValueSpin* SubNum() const { return Child<TValueSpin>("SubNum"); }

    void AddSite(const TSiteValues& v) {
        EditSiteDialog = [v](TWebDlg& d) {
            d.Name->setEditText(QString::fromUtf8(v.Name));
            d.URL->setEditText(QString::fromUtf8(v.Url));
            d.UserName->SetText(QString::fromUtf8(v.Login));
            d.Passwd->SetText(QString::fromUtf8(v.Password));
            d.Mailto->SetText(QString::fromUtf8(v.Mail));
        };
        Action("SiteAddAction")->trigger();
        EditSiteDialog = nullptr;
    }
    void AddBook(const char* name) {
        NextBookName = name;
        Action("BookAddAction")->trigger();
    }
    void Register(int quiz, int sub) {
        QNum()->SetValue(quiz);
        SubNum()->SetValue(sub);
        Action("QuizAddAction")->trigger();
    }
    void ChooseBook(int row) {
        QTest::mouseClick(BookList()->viewport(), Qt::LeftButton, {},
                          BookList()->visualItemRect(BookList()->item(row)).center());
    }
    void ChooseQuiz(int row) {
        QTest::mouseClick(QuizList()->viewport(), Qt::LeftButton, {},
                          QuizList()->visualItemRect(QuizList()->item(row)).center());
    }
    static QStringList Texts(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    static int Selected(const QListWidget* list) {
        const auto items = list->selectedItems();
        return items.isEmpty() ? -1 : list->row(items.first());
    }
    QString BookFile(const char* name) const { return Paths.QuizFolder + QString::fromUtf8(name); }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The enabled state of the book and quiz commands, in the table's order.
    std::vector<bool> Commands() const {
        std::vector<bool> on;
        for (const char* name : {"SiteProp", "SiteDelAction", "BookAddAction", "BookProp",
                                 "BookDelAction", "QuizAddAction", "QuizDelAction"})
            on.push_back(Action(name)->isEnabled());
        return on;
    }

    TDialogRecorder& Messages = Recorder;
    QStringList& Questions = Recorder.Questions;
    bool& Answer = Recorder.Answer;
    bool AcceptDialog = true;
    const char* NextBookName = "";
    QString BookDialogTitle, BookDialogName, BookDialogInfo;
    std::function<void(TWebDlg&)> EditSiteDialog;
};

TEST_F(QuizBookPanelTest, ThePanelIsLaidOutWithItsCommandsAndHints) {
    QWidget* panel = Child<QWidget>("BookPanel");
    EXPECT_EQ(panel->width(), 161);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    auto* title = Child<TBevelLabel>("BookPanelTitle");
    EXPECT_EQ(title->Caption(), QStringLiteral("クイズブック管理"));
    EXPECT_EQ(title->height(), 20);

    struct TRow {
        const char* Name;
        const char* Category;
        const char* Caption;
        const char* Hint;
        const char* ButtonHint;
        bool Enabled;
    };
    const TRow rows[] = {
        {"SiteAddAction", "Site", "サイト追加", "サイトの追加", "サイトの追加", true},
        {"SiteDelAction", "Site", "サイト削除", "サイトを削除", "サイトを削除", false},
        {"SiteProp", "Site", "サイトプロパティ", "サイト属性", "サイト属性", false},
        {"BookAddAction", "Tree", "ブック追加", "ブックを追加", "ブックを追加", false},
        {"BookProp", "Tree", "ブック属性", "ブック属性", "ブック名変更", false},
        {"BookDelAction", "Tree", "ブック削除", "ブックの削除", "ブックの削除", false},
        {"QuizAddAction", "Tree", "", "現在のボードを登録", "現在のクイズを登録", false},
        {"QuizDelAction", "Tree", "", "クイズ番号を削除", "クイズ番号を削除", false},
    };
    auto* bar = Child<QToolBar>("BookCommandBar");
    QList<QAction*> onBar;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) onBar << a;
    ASSERT_EQ(onBar.size(), 8);
    // Every button has room on the bar: none is left to the bar's overflow menu.
    Form->show();
    QApplication::processEvents();
    for (QAction* a : onBar) {
        QWidget* w = bar->widgetForAction(a);
        ASSERT_NE(w, nullptr);
        EXPECT_LE(w->geometry().right(), bar->width() - 1) << a->objectName().toStdString();
        EXPECT_TRUE(w->isVisibleTo(bar)) << a->objectName().toStdString();
    }
    EXPECT_TRUE(bar->actions()[3]->isSeparator()) << "between the site and the book commands";
    const auto* list = Form->findChild<TMActionList*>(QStringLiteral("ActionList"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(rows[i].Name);
        QAction* a = onBar[i];
        EXPECT_EQ(a->objectName(), QLatin1String(rows[i].Name));
        EXPECT_EQ(list->Category(a), QLatin1String(rows[i].Category));
        EXPECT_EQ(a->text(), QString::fromUtf8(rows[i].Caption));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(rows[i].Hint));
        EXPECT_EQ(bar->widgetForAction(a)->toolTip(), QString::fromUtf8(rows[i].ButtonHint));
        EXPECT_EQ(a->isEnabled(), rows[i].Enabled);
        EXPECT_FALSE(a->icon().isNull());
    }

    EXPECT_FALSE(SiteList()->isEditable()) << "the site list only offers its entries";
    EXPECT_EQ(SiteList()->width(), 111);
    EXPECT_EQ(SiteList()->toolTip(), QStringLiteral("サイト名"));
    EXPECT_EQ(WebBtn()->toolTip(), QStringLiteral("ブラウザで開く"));
    EXPECT_EQ(LoginBtn()->toolTip(), QStringLiteral("ログイン自動入力"));
    EXPECT_FALSE(WebBtn()->isEnabled());
    EXPECT_FALSE(LoginBtn()->isEnabled());
    EXPECT_EQ(BookList()->height(), 96);
    EXPECT_EQ(QuizList()->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(QuizList()->font().pixelSize(), 16);
    EXPECT_EQ(QuizList()->palette().color(QPalette::Base), QColor(0xEE, 0xFF, 0xEE));
    EXPECT_EQ(QuizList()->geometry().bottom(), panel->height() - 1) << "fills the rest";

    EXPECT_EQ(QNum()->Min(), 0);
    EXPECT_EQ(QNum()->Max(), 999);
    EXPECT_EQ(QNum()->toolTip(), QStringLiteral("クイズ番号"));
    EXPECT_EQ(SubNum()->Max(), 15);
    EXPECT_EQ(SubNum()->toolTip(), QStringLiteral("枝番"));
    EXPECT_EQ(QNum()->parentWidget(), SelectorRow());
}

TEST_F(QuizBookPanelTest, CommandsFollowTheSelection) {
    using V = std::vector<bool>;
    EXPECT_EQ(Commands(), V({false, false, false, false, false, false, false})) << "no site";
    AddSite({"Puzzles"});
    EXPECT_EQ(SiteList()->currentIndex(), 0);
    EXPECT_EQ(Commands(), V({true, true, true, false, false, false, false})) << "no book";
    AddBook("Weekly");
    EXPECT_EQ(Commands(), V({true, true, true, true, true, true, false})) << "a book";
    Register(1, 0);
    EXPECT_EQ(Commands(), V({true, true, true, true, true, true, true})) << "a quiz";
    ChooseBook(0);
    EXPECT_EQ(Selected(QuizList()), -1) << "choosing a book selects no quiz";
    EXPECT_FALSE(Action("QuizDelAction")->isEnabled());
    ChooseQuiz(0);
    EXPECT_TRUE(Action("QuizDelAction")->isEnabled());

    // Choosing another site keeps the open book but selects none of its own.
    AddSite({"Other"});
    EXPECT_EQ(Commands(), V({true, true, true, false, false, false, true}))
        << "the quiz command keeps its state over an empty list";
    EXPECT_EQ(BookList()->count(), 0);
    EXPECT_EQ(QuizList()->count(), 0);
    EXPECT_FALSE(Board().Path.empty());
}

TEST_F(QuizBookPanelTest, QuizEntriesAreListedInKeyOrderWithTheRegisteredOneSelected) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(12, 3);
    EXPECT_EQ(Texts(QuizList()), QStringList({QStringLiteral("12-3")}));
    EXPECT_EQ(Selected(QuizList()), 0);
    Register(12, 0);
    EXPECT_EQ(Texts(QuizList()), QStringList({QStringLiteral("12"), QStringLiteral("12-3")}));
    EXPECT_EQ(Selected(QuizList()), 0) << "12 stands before 12-3 and is selected";
    Register(999, 15);
    Register(1, 1);
    Register(1, 0);
    EXPECT_EQ(Texts(QuizList()),
              QStringList({QStringLiteral("1"), QStringLiteral("1-1"), QStringLiteral("12"),
                           QStringLiteral("12-3"), QStringLiteral("999-15")}));
    Register(999, 15);
    EXPECT_EQ(QuizList()->count(), 5);
    EXPECT_EQ(Selected(QuizList()), 4);
}

TEST_F(QuizBookPanelTest, RegisteringUnderTheSameNumbersReplacesTheQuiz) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    LoadPuzzle(CorpusLine("easy.txt", 0));
    Register(7, 0);
    const std::string first = Board().GetRecord(0).Text;
    Board().ClearAll();
    LoadPuzzle(CorpusLine("easy.txt", 1));
    Register(7, 0);
    ASSERT_EQ(Board().Count(), 1);
    EXPECT_NE(Board().GetRecord(0).Text, first);
    EXPECT_EQ(Texts(QuizList()), QStringList({QStringLiteral("7")}));
    EXPECT_EQ(Selected(QuizList()), 0);
}

TEST_F(QuizBookPanelTest, ChoosingAQuizLoadsItAndADoubleClickChecksIt) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    CrossCheck()->setChecked(true);
    LoadPuzzle(CorpusLine("easy.txt", 0));
    Register(3, 2);
    CrossCheck()->setChecked(false);
    Register(4, 0);
    const auto stored = Board().Cells();
    ResetBtn()->trigger();
    Board().ClearAll();
    Grid().SetCol(5);
    Grid().SetRow(6);
    QNum()->SetValue(9);

    ChooseQuiz(0);
    EXPECT_EQ(Board().Cells(), stored);
    EXPECT_EQ(QNum()->Value(), 3);
    EXPECT_EQ(SubNum()->Value(), 2);
    EXPECT_TRUE(CrossCheck()->isChecked());
    EXPECT_TRUE(Board().Cross);
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().Row(), 0);

    ChooseQuiz(1); // a double click's first click
    QTest::mouseDClick(QuizList()->viewport(), Qt::LeftButton, {},
                       QuizList()->visualItemRect(QuizList()->item(1)).center());
    EXPECT_EQ(QNum()->Value(), 4);
    EXPECT_NE(Board().Cells(), stored) << "Check narrowed the candidates of the loaded quiz";
}

TEST_F(QuizBookPanelTest, ADamagedQuizIsShownAsFarAsItIsReadBeforeItIsReported) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    {
        QFile f(BookFile("Puzzles-Weekly.npm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("33,1,\"256,x,\",,\r\n"); // quiz 2-1, cross; its second cell is no number
    }
    ChooseBook(0);
    ASSERT_EQ(QuizList()->count(), 1);
    auto* answer = Child<QLineEdit>("Answer");
    answer->setText(QStringLiteral("7 3"));
    QNum()->SetValue(9);
    Grid().SetCol(5);
    Grid().SetRow(6);

    bool refreshedFirst = false;
    Messages.Messages.clear();
    Recorder.Shown = [&] {
        refreshedFirst = CrossCheck()->isChecked() && Grid().Cell(0, 0) == QStringLiteral("1");
    };
    ChooseQuiz(0);
    Recorder.Shown = nullptr;
    const QStringList reports = Messages.Texts();

    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("'x' は整数ではありません")))
        << reports[0].toStdString();
    EXPECT_TRUE(refreshedFirst) << "the window shows the quiz before the report";
    EXPECT_TRUE(CrossCheck()->isChecked());
    EXPECT_EQ(QNum()->Value(), 2);
    EXPECT_EQ(SubNum()->Value(), 1);
    EXPECT_EQ(Grid().Cell(0, 0), QStringLiteral("1")) << "the cell before the damage";
    EXPECT_EQ(answer->text(), QString());
    EXPECT_EQ(Child<TSolveTimerLabel>("SolveTimer")->Timer().State(), TSolveTimer::TState::Running);
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().Row(), 0);
}

TEST_F(QuizBookPanelTest, DeletingAQuizAsksFirst) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(12, 3);
    Register(13, 0);
    Answer = false;
    Action("QuizDelAction")->trigger();
    EXPECT_EQ(Questions,
              QStringList({QStringLiteral("問題「13」を削除します！\nよろしいですか？")}));
    EXPECT_EQ(QuizList()->count(), 2);
    Answer = true;
    Action("QuizDelAction")->trigger();
    EXPECT_EQ(Texts(QuizList()), QStringList({QStringLiteral("12-3")}));
    EXPECT_EQ(Selected(QuizList()), -1);
    EXPECT_FALSE(Action("QuizDelAction")->isEnabled());
}

TEST_F(QuizBookPanelTest, BooksAreAddedOncePerSiteAndWrittenOnlyWithQuizzes) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    EXPECT_EQ(BookDialogTitle, QStringLiteral("問題集ファイルの追加"));
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Weekly")}));
    EXPECT_EQ(Selected(BookList()), 0);
    EXPECT_EQ(Board().Path, BookFile("Puzzles-Weekly.npm").toStdString());

    AddBook("WEEKLY");
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].first, TMessageKind::Warning);
    EXPECT_EQ(Messages.Messages[0].second, QStringLiteral("WEEKLY は既に登録済みです！"));
    EXPECT_EQ(BookList()->count(), 1);

    AddSite({"Other"});
    AddBook("Weekly");
    EXPECT_EQ(BookList()->count(), 1) << "another site may have a book of the same name";
    EXPECT_EQ(Form->Catalogue().Count(), 2u);

    Restart();
    EXPECT_FALSE(QFile::exists(BookFile("Puzzles-Weekly.npm")));
    EXPECT_FALSE(QFile::exists(BookFile("Other-Weekly.npm")));
    EXPECT_EQ(Form->Catalogue().Count(), 2u) << "the catalogue keeps the books";
}

TEST_F(QuizBookPanelTest, RenamingTheOpenBookMovesItsFileAndItsNextWrite) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(1, 0);
    ChooseBook(0); // writes the book
    ASSERT_TRUE(QFile::exists(BookFile("Puzzles-Weekly.npm")));
    Register(2, 0);

    NextBookName = "Daily";
    Action("BookProp")->trigger();
    EXPECT_EQ(BookDialogTitle, QStringLiteral("問題集属性の変更"));
    EXPECT_EQ(BookDialogName, QStringLiteral("Weekly"));
    EXPECT_EQ(BookDialogInfo, QStringLiteral("ファイル名： Puzzles-Weekly.npm"));
    EXPECT_FALSE(QFile::exists(BookFile("Puzzles-Weekly.npm")));
    EXPECT_TRUE(QFile::exists(BookFile("Puzzles-Daily.npm")));
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Daily")}));

    Restart();
    EXPECT_FALSE(QFile::exists(BookFile("Puzzles-Weekly.npm")));
    ChooseBook(0);
    EXPECT_EQ(Texts(QuizList()), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(QuizBookPanelTest, RenamingOntoAnExistingFileChangesNothing) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(1, 0);
    ChooseBook(0);
    const QByteArray weekly = Read(BookFile("Puzzles-Weekly.npm"));
    QFile other(BookFile("Puzzles-Daily.npm"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's quizzes\r\n");
    other.close();

    NextBookName = "Daily";
    Action("BookProp")->trigger();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].first, TMessageKind::Error);
    EXPECT_EQ(Messages.Messages[0].second,
              QStringLiteral("問題集「Weekly」のファイル名を変更できませんでした！\n") +
                  BookFile("Puzzles-Daily.npm") +
                  QStringLiteral("\n同じ名前のファイルが既にあります"));
    EXPECT_EQ(Read(BookFile("Puzzles-Daily.npm")), QByteArray("someone else's quizzes\r\n"));
    EXPECT_EQ(Read(BookFile("Puzzles-Weekly.npm")), weekly);
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Weekly")}));
    EXPECT_EQ(Board().Path, BookFile("Puzzles-Weekly.npm").toStdString());
}

TEST_F(QuizBookPanelTest, RenamingABookWithoutAFileRenamesItsFutureFile) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    NextBookName = "Daily";
    Action("BookProp")->trigger();
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Daily")}));
    Register(5, 0);
    Restart();
    EXPECT_FALSE(QFile::exists(BookFile("Puzzles-Weekly.npm")));
    EXPECT_TRUE(QFile::exists(BookFile("Puzzles-Daily.npm")));

    // Without a file of its own, the new name still may not take over another file.
    AddBook("Spare");
    QFile taken(BookFile("Puzzles-Taken.npm"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    NextBookName = "Taken";
    Action("BookProp")->trigger();
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Daily"), QStringLiteral("Spare")}));
}

// Two books on one file would write over each other's quizzes.
TEST_F(QuizBookPanelTest, RenamingOntoAnotherBooksNameOrFileIsRefusedAndSaysWhy) {
    AddSite({"P"});
    AddBook("Q-Daily");
    AddSite({"P-Q"});
    AddBook("Weekly");
    AddBook("Sunday");
    NextBookName = "WEEKLY";
    Action("BookProp")->trigger();
    NextBookName = "Daily"; // P-Q-Daily.npm, the file of P's book
    Action("BookProp")->trigger();
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Messages.Messages[0].first, TMessageKind::Warning);
    EXPECT_EQ(Messages.Messages[0].second, QStringLiteral("WEEKLY は既に登録済みです！"));
    EXPECT_EQ(Messages.Messages[1].first, TMessageKind::Warning);
    EXPECT_EQ(Messages.Messages[1].second, QStringLiteral("P-Q-Daily.npm は既に登録済みです！"));
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Weekly"), QStringLiteral("Sunday")}));
    EXPECT_EQ(Board().Path, BookFile("P-Q-Sunday.npm").toStdString());
}

TEST_F(QuizBookPanelTest, DeletingTheOpenBookRemovesItsFileForGood) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    AddBook("Daily");
    Register(1, 0);
    ChooseBook(0);
    ChooseBook(1); // Daily is written
    ASSERT_TRUE(QFile::exists(BookFile("Puzzles-Daily.npm")));
    Register(2, 0);

    Answer = false;
    Action("BookDelAction")->trigger();
    EXPECT_EQ(BookList()->count(), 2);
    Answer = true;
    Action("BookDelAction")->trigger();
    EXPECT_EQ(Questions.last(), QStringLiteral("問題集「Daily」を削除します！\nよろしいですか？"));
    EXPECT_FALSE(QFile::exists(BookFile("Puzzles-Daily.npm")));
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Weekly")}));
    EXPECT_EQ(Selected(BookList()), 0) << "the first book left opens";
    EXPECT_EQ(Board().Path, BookFile("Puzzles-Weekly.npm").toStdString());

    Action("BookDelAction")->trigger();
    EXPECT_EQ(BookList()->count(), 0);
    EXPECT_EQ(QuizList()->count(), 0);
    EXPECT_FALSE(Action("BookProp")->isEnabled());
    EXPECT_FALSE(Action("BookDelAction")->isEnabled());
    EXPECT_FALSE(Action("QuizAddAction")->isEnabled());
    Restart();
    EXPECT_EQ(QDir(Paths.QuizFolder).entryList({QStringLiteral("*.npm")}), QStringList());
}

// Pasted line breaks would end the site's catalogue line and add a book line of their own.
TEST_F(QuizBookPanelTest, ASiteWithControlCharactersIsRefusedAndNothingIsStored) {
    AddSite({"SecShop"});
    AddBook("Weekly");
    Register(1, 0);
    Restart();
    const QByteArray catalogue = Read(Paths.CatalogueFile);
    Messages.Messages.clear();

    AddSite({"Mine", "", "bob\r\nD:257,0,X,SecShop-Weekly.npm", "pa\tss\x01word\r\n"});
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Messages.Messages[0].second.contains(QStringLiteral("U+000D")));
    EXPECT_EQ(SiteList()->count(), 1);
    EXPECT_EQ(Form->Catalogue().Sites().Count(), 1u);
    Restart();
    EXPECT_EQ(Read(Paths.CatalogueFile), catalogue);
    EXPECT_EQ(Form->Catalogue().Count(), 1u);
}

TEST_F(QuizBookPanelTest, PickingAnotherSitesNameInTheEditDialogCopiesItsValues) {
    AddSite({"Alpha", "https://a.example/", "al", "pw-a", "a@example.org"});
    AddSite({"Beta", "http://b.example/"});
    EditSiteDialog = [](TWebDlg& d) {
        d.Name->setCurrentIndex(0);
        d.NameChange();
    };
    Action("SiteProp")->trigger();
    EXPECT_EQ(SiteList()->currentIndex(), 1);
    EXPECT_EQ(SiteList()->itemText(1), QStringLiteral("Alpha"));
    const TNodeInfo& beta = *Form->Catalogue().Sites().Items(1);
    EXPECT_EQ(beta.SiteUrl, "https://a.example/");
    EXPECT_EQ(beta.LoginName, "al");
    EXPECT_EQ(beta.Password, "pw-a");
    EXPECT_TRUE(LoginBtn()->isEnabled());
    EXPECT_EQ(Form->Catalogue().Sites().Items(0)->SiteName, "Alpha");

    AcceptDialog = false;
    Form->Catalogue().Dirty = false;
    EditSiteDialog = [](TWebDlg& d) { d.ClearBtnClick(); };
    Action("SiteProp")->trigger();
    EXPECT_EQ(beta.SiteUrl, "https://a.example/") << "cancel changes nothing";
    EXPECT_FALSE(Form->Catalogue().Dirty);
}

TEST_F(QuizBookPanelTest, DeletingASiteDeletesItsBooksAndReleasesTheOpenOne) {
    AddSite({"Keep", "https://k.example/"});
    AddBook("Stays");
    Register(1, 0);
    AddSite({"Gone", "https://g.example/", "me", "secret"});
    AddBook("One");
    Register(1, 0);
    AddBook("Two");
    Register(2, 0);
    ChooseBook(0);
    ChooseBook(1);
    ASSERT_TRUE(QFile::exists(BookFile("Gone-One.npm")));
    Register(3, 0); // unsaved quizzes of the open book Gone-Two

    Answer = false;
    Action("SiteDelAction")->trigger();
    EXPECT_EQ(Questions.last(), QStringLiteral("サイト「Gone」を削除します！\nよろしいですか？"));
    EXPECT_EQ(SiteList()->count(), 2);
    Answer = true;
    Action("SiteDelAction")->trigger();
    EXPECT_FALSE(QFile::exists(BookFile("Gone-One.npm")));
    EXPECT_EQ(Board().Path, "") << "the open book went with its site";
    EXPECT_EQ(SiteList()->count(), 1);
    EXPECT_EQ(SiteList()->currentIndex(), -1);
    EXPECT_EQ(BookList()->count(), 0);
    EXPECT_FALSE(WebBtn()->isEnabled());
    EXPECT_FALSE(LoginBtn()->isEnabled());
    EXPECT_FALSE(Action("SiteDelAction")->isEnabled());

    Restart();
    EXPECT_FALSE(QFile::exists(BookFile("Gone-Two.npm")));
    EXPECT_TRUE(QFile::exists(BookFile("Keep-Stays.npm")));
    EXPECT_EQ(Form->Catalogue().Count(), 1u);
}

TEST_F(QuizBookPanelTest, TheBrowserButtonsFollowTheSitesAddressAndLogin) {
    struct TCase {
        TSiteValues Site;
        bool Web, Login;
    };
    const TCase cases[] = {
        {{"s1", "https://a.example/", "u", "p"}, true, true},
        {{"s2", "http://a.example/", "u", ""}, true, false},
        {{"s3", "http://a.example/", "", "p"}, true, false},
        {{"s4", "HTTP://A.EXAMPLE/", "u", "p"}, false, false},
        {{"s5", "ftp://a.example/", "u", "p"}, false, false},
        {{"s6", " http://a.example/", "u", "p"}, false, false},
        {{"s7", "", "u", "p"}, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Site.Name);
        AddSite(c.Site);
        EXPECT_EQ(WebBtn()->isEnabled(), c.Web);
        EXPECT_EQ(LoginBtn()->isEnabled(), c.Login);
    }
}

TEST_F(QuizBookPanelTest, TheBrowserOpensOnlyWebAddressesWithAHost) {
    TUrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    AddSite({"Good", "https://a.example/login?next=/x;y"});
    QTest::mouseClick(WebBtn(), Qt::LeftButton);
    EXPECT_TRUE(Messages.Messages.empty());
    for (const char* bad : {"http:/etc/passwd", "httpexample.org"}) {
        AddSite({bad, bad});
        EXPECT_TRUE(WebBtn()->isEnabled());
        Messages.Messages.clear();
        QTest::mouseClick(WebBtn(), Qt::LeftButton);
        ASSERT_EQ(Messages.Messages.size(), 1u) << "a click that opens nothing says why";
        EXPECT_TRUE(Messages.Texts()[0].contains(QString::fromUtf8(bad)));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened[0].toString(), QStringLiteral("https://a.example/login?next=/x;y"));

    for (const char* bad : {"file:///etc/passwd", "https://", "javascript:alert(1)", "http//x"})
        EXPECT_FALSE(IsBrowsableUrl(QString::fromUtf8(bad))) << bad;
}

TEST_F(QuizBookPanelTest, TheSelectedSiteAndTheBooksComeBackAfterARestart) {
    AddSite({"One"});
    AddSite({"Two"});
    AddSite({"Three"});
    AddBook("B");
    LoadPuzzle(CorpusLine("easy.txt", 0));
    Register(12, 3);
    const auto cells = Board().Cells();
    Restart();
    EXPECT_EQ(Settings.LastSiteIndex, 2);
    EXPECT_TRUE(QFile::exists(Paths.CatalogueFile));
    EXPECT_EQ(SiteList()->currentIndex(), 2);
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("B")}));
    EXPECT_EQ(Selected(BookList()), -1) << "no book is opened at start-up";
    EXPECT_EQ(QuizList()->count(), 0);
    ChooseBook(0);
    ChooseQuiz(0);
    EXPECT_EQ(Board().Cells(), cells);

    Form->close();
    Form.reset();
    Settings.LastSiteIndex = 5;
    Settings.Save();
    Start();
    EXPECT_EQ(SiteList()->currentIndex(), -1);
    EXPECT_FALSE(Action("BookAddAction")->isEnabled());
    Form->close();
    EXPECT_EQ(Settings.LastSiteIndex, -1);
}

// A new site takes a deleted one's id and is listed last, but the catalogue is written in id
// order: the site selected at the end is the one selected at the next start.
TEST_F(QuizBookPanelTest, ANewSiteOnAFreedIdIsSelectedAgainAfterARestart) {
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) AddSite({name});
    Restart();
    SiteList()->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(SiteList(), Qt::Key_Up); // from F to B
    ASSERT_EQ(SiteList()->currentText(), QStringLiteral("B"));
    Action("SiteDelAction")->trigger();
    AddSite({"New"});
    ASSERT_EQ(Form->Catalogue().CurrentSite->SiteId, 257) << "B's id";
    ASSERT_EQ(SiteList()->currentIndex(), 5);

    Restart();
    EXPECT_EQ(Settings.LastSiteIndex, 1);
    EXPECT_EQ(SiteList()->currentText(), QStringLiteral("New"));
    EXPECT_EQ(Form->Catalogue().CurrentSite->SiteId, 257);
}

TEST_F(QuizBookPanelTest, DamagedFilesAreReportedAndLeftAloneUntilSomethingChanges) {
    Form->close();
    Form.reset();
    // A site and a book, then damage (a NUL) before the rest of the catalogue; the book's
    // second line is no quiz record.
    const QByteArray catalogue = QByteArrayLiteral("N00000100,0,Puzzles,,,,\r\n"
                                                   "D:256,0,Weekly,Puzzles-Weekly.npm\r\n"
                                                   "N00000101,0,Lost") +
                                 QByteArray(1, '\0') + QByteArrayLiteral(",,,,\r\n");
    const QByteArray book = QByteArrayLiteral("16,0,\"1...\",\r\nnot a record\r\n");
    ASSERT_TRUE(QDir().mkpath(Paths.QuizFolder));
    for (const auto& [path, bytes] : {std::pair{Paths.CatalogueFile, catalogue},
                                      std::pair{BookFile("Puzzles-Weekly.npm"), book}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Messages.Messages.clear();
    Start();
    EXPECT_TRUE(Messages.Messages.empty()) << "no message before the window is on the screen";
    Form->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Messages.Messages.empty(); }, 2000));
    ASSERT_FALSE(Messages.Messages.empty()) << "the damaged catalogue is reported";
    EXPECT_TRUE(Messages.Texts()[0].contains(QStringLiteral("データが読込めません!")))
        << Messages.Texts()[0].toStdString();
    // The window goes on with what was read.
    SiteList()->setCurrentIndex(SiteList()->findText(QStringLiteral("Puzzles")));
    ASSERT_EQ(BookList()->count(), 1);
    Messages.Messages.clear();
    QTest::mouseClick(BookList()->viewport(), Qt::LeftButton, {},
                      BookList()->visualItemRect(BookList()->item(0)).center());
    EXPECT_FALSE(Messages.Messages.empty()) << "the damaged book is reported";

    // Nothing changed: closing writes over neither file.
    EXPECT_TRUE(Form->close());
    for (const auto& [path, bytes] : {std::pair{Paths.CatalogueFile, catalogue},
                                      std::pair{BookFile("Puzzles-Weekly.npm"), book}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << path.toStdString();
    }
}

TEST_F(QuizBookPanelTest, ABookThatCannotBeWrittenKeepsTheWindowOpenOnce) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(1, 0);
    // A folder where the file should go: no write can replace it.
    ASSERT_TRUE(QDir().mkpath(BookFile("Puzzles-Weekly.npm")));
    Form->show();
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Board().Changed) << "the quizzes are still there to be saved";
    EXPECT_EQ(Board().Count(), 1);
    EXPECT_FALSE(Messages.Messages.empty());
    EXPECT_TRUE(QFile::exists(Paths.CatalogueFile)) << "the catalogue was written before";

    // Choosing another book does not drop them either.
    AddBook("Daily");
    EXPECT_EQ(Board().Path, BookFile("Puzzles-Weekly.npm").toStdString());
    EXPECT_EQ(Board().Count(), 1);

    ASSERT_TRUE(QDir().rmdir(BookFile("Puzzles-Weekly.npm")));
    EXPECT_TRUE(Form->close()) << "the second attempt succeeds now";
    EXPECT_TRUE(QFile::exists(BookFile("Puzzles-Weekly.npm")));
}

// Quizzes that their book's file never takes are lost when the window closes.
TEST_F(QuizBookPanelTest, ANameTooLongForAFileIsRefusedForSitesAndBooks) {
    const QByteArray kanji100 = QString(100, QChar(0x6F22)).toUtf8();
    AddSite({kanji100.constData()});
    EXPECT_EQ(SiteList()->count(), 0);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].first, TMessageKind::Error);
    EXPECT_TRUE(Messages.Messages[0].second.contains(QStringLiteral("長すぎて")))
        << Messages.Messages[0].second.toStdString();

    // Such a site from an old catalogue still loads and can be edited, but takes no book.
    Form->close();
    Form.reset();
    ASSERT_TRUE(QDir().mkpath(Paths.QuizFolder));
    {
        QFile f(Paths.CatalogueFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString("N00000100,0," + Utf8ToSjis(kanji100.toStdString()) +
                                          ",,,,\r\n"));
    }
    Settings.LastSiteIndex = 0;
    Start();
    ASSERT_EQ(SiteList()->currentIndex(), 0);
    EditSiteDialog = [](TWebDlg& d) { d.URL->setEditText(QStringLiteral("https://a.example/")); };
    Action("SiteProp")->trigger();
    EXPECT_EQ(Form->Catalogue().Sites().Items(0)->SiteUrl, "https://a.example/");
    Messages.Messages.clear();
    AddBook("Weekly");
    EXPECT_EQ(BookList()->count(), 0);
    EXPECT_EQ(Form->Catalogue().Count(), 0u);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].first, TMessageKind::Error);
    EXPECT_EQ(Messages.Messages[0].second,
              QStringLiteral("問題集名「Weekly」は長すぎて、ファイル名にできません！\n"
                             "ファイル名（サイト名-問題集名.npm）は UTF-8 で 255 バイトまでですが、"
                             "311 バイトになります。\n問題集名かサイト名を短くしてください。"));

    AddSite({"P"});
    AddBook("Weekly");
    const std::string longName(250, 'x');
    NextBookName = longName.c_str();
    Action("BookProp")->trigger();
    EXPECT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Texts(BookList()), QStringList({QStringLiteral("Weekly")}));
}

TEST_F(QuizBookPanelTest, ABookStillUnwritableAtTheSecondCloseGoesToARecoveryCopy) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(1, 0);
    Register(2, 0);
    ASSERT_TRUE(QDir().mkpath(BookFile("Puzzles-Weekly.npm")));
    Form->show();
    EXPECT_FALSE(Form->close());
    ASSERT_FALSE(Messages.Messages.empty());
    EXPECT_TRUE(Messages.Texts().last().contains(QStringLiteral("もう一度閉じると")))
        << Messages.Texts().last().toStdString();

    Messages.Messages.clear();
    EXPECT_TRUE(Form->close());
    const QStringList copies = QDir(Paths.RecoveryFolder).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Puzzles-Weekly-\\d{8}-\\d{6}\\.npm$"))
                    .match(copies[0])
                    .hasMatch())
        << copies[0].toStdString();
    const QByteArray copy = Read(Paths.RecoveryFolder + copies[0]);
    EXPECT_EQ(copy.count("\r\n"), 2);
    EXPECT_TRUE(copy.startsWith("16,0,")) << "quiz 1 in the book's own format";
    ASSERT_FALSE(Messages.Messages.empty());
    const QString told = Messages.Texts().last();
    for (const QString& part :
         {QStringLiteral("問題集「Weekly」"), QStringLiteral("ファイルではなくフォルダです"),
          Paths.RecoveryFolder + copies[0]})
        EXPECT_TRUE(told.contains(part)) << told.toStdString();
}

TEST_F(QuizBookPanelTest, WhenEvenTheRecoveryCopyFailsTheWindowStaysOpen) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    Register(1, 0);
    ASSERT_TRUE(QDir().mkpath(BookFile("Puzzles-Weekly.npm")));
    // A file where the recovery folder should be.
    const QString blocked = Paths.RecoveryFolder.chopped(1);
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Form->show();
    EXPECT_FALSE(Form->close());
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    ASSERT_FALSE(Messages.Messages.empty());
    EXPECT_EQ(Messages.Messages.back().first, TMessageKind::Error);
    EXPECT_TRUE(Messages.Texts().last().contains(QStringLiteral("ウィンドウを閉じません")))
        << Messages.Texts().last().toStdString();
    EXPECT_EQ(Board().Count(), 1);
    EXPECT_TRUE(Board().Changed);

    ASSERT_TRUE(QFile::remove(blocked));
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(QDir(Paths.RecoveryFolder).entryList(QDir::Files).size(), 1);
}

TEST_F(QuizBookPanelTest, ACatalogueStillUnwritableAtTheSecondCloseGoesToARecoveryCopy) {
    AddSite({"Kept"});
    // A folder where the catalogue's file should be.
    QFile::remove(Paths.CatalogueFile);
    ASSERT_TRUE(QDir().mkpath(Paths.CatalogueFile));
    Form->show();
    Messages.Messages.clear();
    EXPECT_FALSE(Form->close()) << "the new site is not dropped on the first close";
    ASSERT_FALSE(Messages.Messages.empty());
    EXPECT_TRUE(Messages.Texts().last().contains(QStringLiteral("もう一度閉じると")))
        << Messages.Texts().last().toStdString();

    Messages.Messages.clear();
    EXPECT_TRUE(Form->close());
    const QStringList copies = QDir(Paths.RecoveryFolder).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(Read(Paths.RecoveryFolder + copies[0]).contains("Kept"));
    ASSERT_FALSE(Messages.Messages.empty());
    EXPECT_TRUE(Messages.Texts().last().contains(Paths.RecoveryFolder + copies[0]))
        << Messages.Texts().last().toStdString();
}

// The book list shows the book that registering goes into, also when a switch failed.
TEST_F(QuizBookPanelTest, AFailedSwitchKeepsTheOpenBookHighlighted) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    AddBook("Daily");
    Register(1, 0);
    ASSERT_TRUE(QDir().mkpath(BookFile("Puzzles-Daily.npm")));
    ChooseBook(0); // Daily cannot be written and stays open
    EXPECT_EQ(Board().Path, BookFile("Puzzles-Daily.npm").toStdString());
    EXPECT_EQ(Selected(BookList()), 1);
    EXPECT_TRUE(Action("BookDelAction")->isEnabled());
    BookList()->setCurrentRow(0); // the same by the keyboard
    EXPECT_EQ(Selected(BookList()), 1);

    Register(2, 0);
    EXPECT_EQ(Texts(QuizList()), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    Answer = false;
    Action("BookDelAction")->trigger();
    EXPECT_EQ(Questions.last(), QStringLiteral("問題集「Daily」を削除します！\nよろしいですか？"))
        << "the command acts on the book the list shows";

    ASSERT_TRUE(QDir().rmdir(BookFile("Puzzles-Daily.npm")));
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Read(BookFile("Puzzles-Daily.npm")).count("\r\n"), 2);
}

TEST_F(QuizBookPanelTest, TheAnalysisRunSwitchesTheQuizCommandsOff) {
    AddSite({"Puzzles"});
    AddBook("Weekly");
    LoadPuzzle(CorpusLine("hard.txt", 0));
    Register(1, 0);
    std::vector<bool> during;
    QTimer::singleShot(0, [&] {
        during = {Action("QuizAddAction")->isEnabled(), Action("QuizDelAction")->isEnabled(),
                  QuizList()->isEnabled()};
    });
    RunBtn()->trigger();
    ASSERT_EQ(during.size(), 3u) << "the run handled events";
    EXPECT_EQ(during, std::vector<bool>({false, false, false}));
    EXPECT_TRUE(Action("QuizAddAction")->isEnabled());
    EXPECT_TRUE(Action("QuizDelAction")->isEnabled());
    EXPECT_TRUE(QuizList()->isEnabled());
}

// The keys go where a user of a desktop program expects them: to the grid once a quiz is
// chosen, along every control with Tab, and to the grid's commands from anywhere but a text
// box.
class KeyboardTest : public QuizBookPanelTest {
protected:
    void SetUp() override {
        QuizBookPanelTest::SetUp();
        AddSite({"Puzzles", "https://a.example/", "alice", "secret"});
        AddBook("Weekly");
        Type("5");
        Register(7, 0);
        Form->show();
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    // The focused control's own name, or that of the control it is part of.
    static QString FocusName() {
        for (QWidget* w = Focus(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        return {};
    }
};

TEST_F(KeyboardTest, AQuizChosenWithTheMouseHandsTheKeysToTheGrid) {
    Board().ClearAll();
    Form->RefreshWindow();
    ChooseQuiz(0);
    EXPECT_EQ(Focus(), NumGrid());
    Grid().SetCol(1);
    QTest::keyClick(Focus(), Qt::Key_1);
    EXPECT_EQ(Grid().Cell(1, 0), QStringLiteral("1")) << "the digit reached the board";
    EXPECT_EQ(QuizList()->count(), 1) << "and did not choose a quiz";
}

TEST_F(KeyboardTest, ArrowsKeepTheFocusInTheListAndReturnMovesItToTheGrid) {
    Register(8, 0);
    QuizList()->setFocus();
    QuizList()->setCurrentRow(0);
    QTest::keyClick(QuizList(), Qt::Key_Down);
    EXPECT_EQ(Focus(), QuizList());
    EXPECT_EQ(QNum()->Value(), 8) << "the arrow chose the next quiz";
    QTest::keyClick(QuizList(), Qt::Key_Return);
    EXPECT_EQ(Focus(), NumGrid());
}

TEST_F(KeyboardTest, TheGridsCommandsWorkFromTheWholeWindowButNotInATextBox) {
    QGuiApplication::clipboard()->clear();
    QuizList()->setFocus();
    ASSERT_EQ(Focus(), QuizList());
    QTest::keyClick(Focus(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), 81) << "the puzzle, not the entry";

    auto* answer = Child<QLineEdit>("Answer");
    answer->setText(QStringLiteral(" 9 6"));
    answer->setFocus();
    answer->selectAll();
    QTest::keyClick(answer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 9 6"));
    const auto cells = Board().Cells();
    QTest::keyClick(answer, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Board().Cells(), cells) << "Ctrl+L in a text box shows no solution";
}

TEST_F(KeyboardTest, TabVisitsEveryControlAndComesBackToTheGrid) {
    ChooseBook(0);
    NumGrid()->setFocus();
    QStringList visited;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        if (Focus() == NumGrid()) break;
        visited << FocusName();
    }
    EXPECT_EQ(Focus(), NumGrid()) << visited.join(QLatin1Char(' ')).toStdString();
    for (const char* name :
         {"Answer", "SiteList", "WebBtn", "LoginBtn", "SiteAddActionButton", "BookAddActionButton",
          "BookList", "ListBox1", "CrossCheck", "QNum", "SubNum"})
        EXPECT_TRUE(visited.contains(QLatin1String(name)))
            << name << " in " << visited.join(QLatin1Char(' ')).toStdString();
    const QStringList order{
        visited.indexOf(QStringLiteral("Answer")) < visited.indexOf(QStringLiteral("SiteList"))
            ? QStringLiteral("bars before panel")
            : QStringLiteral("panel first"),
        visited.indexOf(QStringLiteral("CrossCheck")) < visited.indexOf(QStringLiteral("QNum"))
            ? QStringLiteral("cross before numbers")
            : QStringLiteral("numbers first")};
    EXPECT_EQ(order, (QStringList{QStringLiteral("bars before panel"),
                                  QStringLiteral("cross before numbers")}));
}

} // namespace
} // namespace ravelo

#include "quizbookpanel_test.moc"
