// The main window on a real X server with the desktop's real secret store: a user adds a site
// with its login through the site dialog, adds a book, types a puzzle, registers it and quits;
// at the next start the site, its book and the quiz are back, and the password is in the
// keyring only. The dialogs are the real modal ones, typed into with key presses.
#include "board/nummatrix.h"
#include "e2eprogram.h"
#include "files/datalist.h"
#include "files/initparam.h"
#include "files/nodelist.h"
#include "files/quizlist.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "valuespin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

bool WaitUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

// Closes whatever modal window is up, so that a step gone wrong fails instead of blocking.
void CloseModals() {
    for (int i = 0; i < 10; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        modal->close();
        QCoreApplication::processEvents();
    }
}

// Runs `step` on the next modal window titled `title` once it is shown and holds the keyboard
// focus. The window manager maps and activates a dialog some time after exec() starts; until
// then the focus widget is still the main window's, and keys sent "to the focus" land there.
// Every wait is bounded: a dialog that does not come up, or that the step leaves open (behind
// a refusal message, say), is closed and counted as a failure.
void WhenDialogOpens(const QString& title, std::function<void(QWidget*)> step) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    const QDeadlineTimer deadline(10000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, title, step] {
        QWidget* dialog = QApplication::activeModalWidget();
        const bool up = dialog && dialog->isVisible() && dialog->windowTitle() == title &&
                        dialog->isActiveWindow() && QApplication::focusWidget() &&
                        QApplication::focusWidget()->window() == dialog;
        if (!up && !deadline.hasExpired()) return;
        poll->stop();
        poll->deleteLater();
        if (!up) {
            ADD_FAILURE() << title.toStdString() << ": did not open with the keyboard focus";
            CloseModals();
            return;
        }
        // Bound to the dialog: it goes when the dialog is destroyed after its exec().
        QTimer::singleShot(20000, dialog, [title] {
            ADD_FAILURE() << title.toStdString() << ": still open after 20 s";
            CloseModals();
        });
        step(dialog);
    });
    poll->start();
}

// Types into the focused control, as key presses.
void Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
}

void Press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

class QuizBooksE2E : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
    }
    void Start() {
        Form = std::make_unique<TMainForm>(Settings, Paths);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    void Quit() {
        QTest::mouseClick(Bar("ToolBar")->widgetForAction(Act("ExitBtn")), Qt::LeftButton);
        EXPECT_FALSE(Form->isVisible());
        Form.reset();
    }
    template <class T> T* Child(const char* name) {
        T* c = Form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QToolBar* Bar(const char* name) { return Child<QToolBar>(name); }
    QAction* Act(const char* name) { return Child<QAction>(name); }
    void ClickCommand(const char* action) {
        QTest::mouseClick(Bar("BookCommandBar")->widgetForAction(Act(action)), Qt::LeftButton);
    }
    void ClickRow(const char* list, int row) {
        auto* l = Child<QListWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }

    QTemporaryDir Dir;
    TDataPaths Paths;
    TInitParam Settings;
    std::unique_ptr<TMainForm> Form;
};

// The desktop's default browser, replaced by a script that records the address it is given.
// xdg-open runs it detached, so the record is polled for.
class TFakeBrowser {
public:
    explicit TFakeBrowser(const QString& folder) : Record(folder + QStringLiteral("/opened")) {
        const QString script = folder + QStringLiteral("/fake-browser");
        WriteFile(script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '") + Record +
                              QStringLiteral("'\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(folder + QStringLiteral("/data/applications"));
        QDir().mkpath(folder + QStringLiteral("/config"));
        WriteFile(folder + QStringLiteral("/data/applications/fake-browser.desktop"),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Fake browser\n"
                                 "Exec=") +
                      script +
                      QStringLiteral(" %u\nMimeType=x-scheme-handler/http;"
                                     "x-scheme-handler/https;\n"));
        WriteFile(folder + QStringLiteral("/config/mimeapps.list"),
                  QStringLiteral("[Default Applications]\n"
                                 "x-scheme-handler/http=fake-browser.desktop\n"
                                 "x-scheme-handler/https=fake-browser.desktop\n"));
        // Only xdg-open and what it starts read these; the keyring is already running.
        qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toUtf8());
        // No desktop's own opener, and no real browser if the handler is not found.
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        qputenv("BROWSER", "true");
    }
    // The addresses opened so far, once at least one arrived (bounded).
    QStringList Opened() const {
        WaitUntil([this] { return QFile::exists(Record); }, 10000);
        QTest::qWait(100);
        QFile f(Record);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    static void WriteFile(const QString& path, const QString& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text.toUtf8());
    }
    QString Record;
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(QuizBooksE2E, ASiteBookAndQuizSurviveARestartAndThePasswordStaysInTheKeyring) {
    const QString password = QStringLiteral("pa55-word");
    const QString address = QStringLiteral("https://puzzles.example/login");
    Start();

    WhenDialogOpens(QStringLiteral("サイト登録"), [&](QWidget* dialog) {
        Type(QStringLiteral("Puzzles"));
        Press(Qt::Key_Tab);
        Type(address);
        Press(Qt::Key_Tab);
        Type(QStringLiteral("alice"));
        Press(Qt::Key_Tab);
        Type(password);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("EnterBtn")),
                          Qt::LeftButton);
    });
    ClickCommand("SiteAddAction");
    EXPECT_EQ(Child<QComboBox>("SiteList")->currentText(), QStringLiteral("Puzzles"));
    EXPECT_TRUE(Child<QWidget>("LoginBtn")->isEnabled());

    WhenDialogOpens(QStringLiteral("問題集ファイルの追加"), [](QWidget*) {
        Type(QStringLiteral("Weekly"));
        Press(Qt::Key_Return);
    });
    ClickCommand("BookAddAction");
    ASSERT_EQ(Child<QListWidget>("BookList")->count(), 1);

    auto* grid = Child<TNumGrid>("NumGrid");
    grid->setFocus();
    const QString keys = KeysInCursorOrder(QString::fromStdString(CorpusLine("easy.txt", 0)));
    ASSERT_FALSE(keys.isEmpty());
    QTest::keyClicks(grid, keys);
    Child<TValueSpin>("QNum")->SetValue(12);
    Child<TValueSpin>("SubNum")->SetValue(3);
    const auto cells = Form->Board().Cells();
    ASSERT_NE(cells, decltype(cells){}) << "the typed digits reached the board";
    ClickCommand("QuizAddAction");
    ASSERT_EQ(Child<QListWidget>("ListBox1")->count(), 1);
    EXPECT_EQ(Child<QListWidget>("ListBox1")->item(0)->text(), QStringLiteral("12-3"));
    Quit();

    const QByteArray catalogue = ReadAll(Paths.CatalogueFile);
    for (const char* text :
         {"Puzzles", "https://puzzles.example/login", "alice", "Weekly", "Puzzles-Weekly.npm"})
        EXPECT_TRUE(catalogue.contains(text)) << text << " is missing from the catalogue";
    TQuizList book;
    book.OpenBook((Paths.QuizFolder + QStringLiteral("Puzzles-Weekly.npm")).toStdString());
    ASSERT_EQ(book.Count(), 1);
    EXPECT_EQ(book.GetRecord(0).Key, 12 * 16 + 3);
    EXPECT_EQ(book.GetRecord(0).Text, CellsToText(cells));
    int files = 0;
    QDirIterator it(Paths.Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        EXPECT_FALSE(ReadAll(path).contains(password.toUtf8()))
            << "the password is written to " << path.toStdString();
    }
    EXPECT_GE(files, 2);

    Start();
    EXPECT_EQ(Child<QComboBox>("SiteList")->currentText(), QStringLiteral("Puzzles"));
    ASSERT_EQ(Child<QListWidget>("BookList")->count(), 1);
    EXPECT_EQ(Child<QListWidget>("BookList")->item(0)->text(), QStringLiteral("Weekly"));
    EXPECT_TRUE(Child<QWidget>("LoginBtn")->isEnabled()) << "the password came from the keyring";
    EXPECT_EQ(Form->Catalogue().Sites().Items(0)->Password, password.toStdString());
    ClickRow("BookList", 0);
    ASSERT_EQ(Child<QListWidget>("ListBox1")->count(), 1);
    ClickRow("ListBox1", 0);
    EXPECT_EQ(Form->Board().Cells(), cells);
    EXPECT_EQ(Child<TValueSpin>("QNum")->Value(), 12);
    EXPECT_EQ(Child<TValueSpin>("SubNum")->Value(), 3);

    // The README's picture of the panel, when asked for.
    if (const QString shot = qEnvironmentVariable("RAVELO_PANEL_SHOT"); !shot.isEmpty())
        Form->grab().save(shot);

    TFakeBrowser browser(Dir.path());
    QTest::mouseClick(Child<QToolButton>("WebBtn"), Qt::LeftButton);
    EXPECT_EQ(browser.Opened(), QStringList{address});
    Quit();
}

} // namespace
} // namespace ravelo
