// The main window on a real X server with the desktop's real secret store: a user adds a site
// with its login through the site dialog, adds a book, types a puzzle, registers it and quits;
// at the next start the site, its book and the quiz are back, and the password is in the
// keyring only. The dialogs are the real modal ones, typed into with key presses.
// Disabled until the typing into the real site dialog is made to work under the window manager.
#include "board/nummatrix.h"
#include "files/datalist.h"
#include "files/initparam.h"
#include "files/nodelist.h"
#include "libsecretstore.h"
#include "mainform.h"
#include "numgrid.h"
#include "valuespin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

// Runs `step` on the next modal dialog as soon as it is up.
void WhenDialogOpens(std::function<void(QWidget*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
    });
    timer->start();
}

// Types into the focused control of the dialog, as keys; Tab moves on.
void TypeInto(QWidget* dialog, const QString& text) {
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, text, {},
                     5);
}

void Tab(QWidget* dialog) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                    Qt::Key_Tab);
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

TEST_F(QuizBooksE2E, DISABLED_ASiteBookAndQuizSurviveARestartAndThePasswordStaysInTheKeyring) {
    const QString password = QStringLiteral("pa55-word");
    Start();

    WhenDialogOpens([&](QWidget* dialog) {
        TypeInto(dialog, QStringLiteral("Puzzles"));
        Tab(dialog);
        TypeInto(dialog, QStringLiteral("https://puzzles.example/login"));
        Tab(dialog);
        TypeInto(dialog, QStringLiteral("alice"));
        Tab(dialog);
        TypeInto(dialog, password);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("EnterBtn")),
                          Qt::LeftButton);
    });
    ClickCommand("SiteAddAction");
    EXPECT_EQ(Child<QComboBox>("SiteList")->currentText(), QStringLiteral("Puzzles"));
    EXPECT_TRUE(Child<QWidget>("LoginBtn")->isEnabled());

    WhenDialogOpens([](QWidget* dialog) {
        TypeInto(dialog, QStringLiteral("Weekly"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    ClickCommand("BookAddAction");
    ASSERT_EQ(Child<QListWidget>("BookList")->count(), 1);

    auto* grid = Child<TNumGrid>("NumGrid");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("53007"));
    Child<TValueSpin>("QNum")->SetValue(12);
    Child<TValueSpin>("SubNum")->SetValue(3);
    const auto cells = Form->Board().Cells();
    ClickCommand("QuizAddAction");
    EXPECT_EQ(Child<QListWidget>("ListBox1")->item(0)->text(), QStringLiteral("12-3"));
    Quit();

    EXPECT_TRUE(QFile::exists(Paths.CatalogueFile));
    EXPECT_TRUE(QFile::exists(Paths.QuizFolder + QStringLiteral("Puzzles-Weekly.npm")));
    QDirIterator files(Paths.Folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_FALSE(f.readAll().contains(password.toUtf8()))
            << "the password is written to " << f.fileName().toStdString();
    }

    Start();
    auto* sites = Child<QComboBox>("SiteList");
    EXPECT_EQ(sites->currentText(), QStringLiteral("Puzzles"));
    ASSERT_EQ(Child<QListWidget>("BookList")->count(), 1);
    EXPECT_EQ(Child<QListWidget>("BookList")->item(0)->text(), QStringLiteral("Weekly"));
    EXPECT_TRUE(Child<QWidget>("LoginBtn")->isEnabled()) << "the password came from the keyring";
    EXPECT_EQ(Form->Catalogue().Sites().Items(0)->Password, password.toStdString());
    ClickRow("BookList", 0);
    ClickRow("ListBox1", 0);
    EXPECT_EQ(Form->Board().Cells(), cells);
    EXPECT_EQ(Child<TValueSpin>("QNum")->Value(), 12);
    EXPECT_EQ(Child<TValueSpin>("SubNum")->Value(), 3);
    Quit();
}

} // namespace
} // namespace ravelo
