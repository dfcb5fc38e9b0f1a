#include "aboutdialog.h"
#include "files/memorysecretstore.h"
#include "frame/windowsettings.h"
#include "mainform_fixture.h"
#include "shell/application.h"
#include "shell/programversion.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace ravelo {
namespace {

TEST(WindowSettingsTest, FontRecordsRoundTripThroughQFont) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    const TFontSpec record = FontSpecFromQFont(f, QColor(255, 0, 0));
    EXPECT_EQ(record.Name, "Liberation Sans");
    EXPECT_EQ(record.Style, TFontSpec::Bold | TFontSpec::Italic);
    EXPECT_EQ(record.Size, 12);
    EXPECT_EQ(record.Color, 0x0000FFu) << "red in the low byte";
    EXPECT_EQ(FontSpecColour(record), QColor(255, 0, 0));

    const QFont back = QFontFromFontSpec(record);
    EXPECT_EQ(back.family(), f.family());
    EXPECT_TRUE(back.bold());
    EXPECT_TRUE(back.italic());
    EXPECT_FALSE(back.underline());
    EXPECT_EQ(back.pointSize(), 12);

    // Japanese face names are kept in CP932; pixel sizes become points at 96 dpi.
    QFont gothic(QStringLiteral("ＭＳ Ｐゴシック"));
    gothic.setPixelSize(16);
    const TFontSpec g = FontSpecFromQFont(gothic);
    EXPECT_EQ(g.Size, 12);
    EXPECT_EQ(g.Color, TFontSpec::WindowTextColor);
    EXPECT_EQ(QFontFromFontSpec(g).family(), gothic.family());
    const QPalette palette;
    EXPECT_EQ(FontSpecColour(g, palette), palette.color(QPalette::WindowText));
}

// A main window started over a settings file written beforehand.
class StartupTest : public MainFormTest {
protected:
    void SetUp() override {}
    void Start(const QByteArray& settingsText) {
        ASSERT_TRUE(Dir.isValid());
        Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, "");
        QFile ini(Paths.SettingsFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settingsText);
        ini.close();
        Form = std::make_unique<TMainForm>(Settings, Paths, nullptr, &Recorder);
    }
};

TEST_F(StartupTest, TheStoredPositionIsRestoredAndCollectedAgain) {
    Start("WINDOWINFO=0,100,120,700,600\r\nLASTQNUM=1\r\n");
    EXPECT_EQ(Form->frameGeometry().topLeft(), QPoint(100, 120));
    EXPECT_EQ(Form->size(), QSize(579, 505)) << "a fixed border keeps the designed size";
    EXPECT_EQ(Settings.LastSiteIndex, 1);

    Form->show();
    Form->move(33, 44);
    Form->close();
    const QRect f = Form->frameGeometry();
    EXPECT_EQ(Settings.WindowRect,
              (TWindowRect{f.left(), f.top(), f.left() + f.width(), f.top() + f.height()}));
    EXPECT_EQ(Settings.WindowState, TWindowState::Normal);
}

TEST_F(StartupTest, AStoredPositionOffTheScreenIsPulledBack) {
    Start("WINDOWINFO=0,5000,5000,5400,5300\r\n");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(Form->frameGeometry().right() + 1, screen.width());
    EXPECT_EQ(Form->frameGeometry().bottom() + 1, screen.height());
}

TEST_F(StartupTest, NoStoredPositionLeavesThePlatformsChoice) {
    Start("WINDOWINFO=0,100,100,100,400\r\n");
    EXPECT_EQ(Form->pos(), QPoint(0, 0));
}

TEST_F(StartupTest, ASettingsFileDamagedByANulIsReportedAtStart) {
    Start(QByteArrayLiteral("LASTQNUM=1\r\nLOGDIR=a\0b\r\nOTHER=x\r\n"));
    // Shown over the window, once it is on the screen.
    EXPECT_TRUE(Recorder.Messages.empty());
    Form->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Recorder.Messages.empty(); }, 2000));
    ASSERT_EQ(Recorder.Messages.size(), 1u);
    EXPECT_TRUE(Recorder.Messages[0].second.startsWith(
        QStringLiteral("データが読込めません!\n") + Paths.SettingsFile +
        QStringLiteral("\n2 行目に NUL 文字があります\n")))
        << Recorder.Messages[0].second.toStdString();
    EXPECT_EQ(Settings.LastSiteIndex, 1) << "what was read is used";
}

// The program's own start: the catalogue and the quiz-book panel wait for the first paint.
class DeferredStartupTest : public StartupTest {
protected:
    void StartDeferred() {
        ASSERT_TRUE(QDir().mkpath(Paths.QuizFolder));
        QFile catalogue(Paths.CatalogueFile);
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(Catalogue);
        catalogue.close();
        QFile ini(Paths.SettingsFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("LASTQNUM=1\r\n");
        ini.close();
        Form = std::make_unique<TMainForm>(Settings, Paths, std::make_unique<TMemorySecretStore>(),
                                           &Recorder, TMainForm::TBuild::RestAfterFirstPaint);
        ASSERT_FALSE(Form->StartupComplete());
        ASSERT_EQ(Form->findChild<QComboBox*>(QStringLiteral("SiteList")), nullptr);
    }
    void SetUp() override { Paths = TDataPaths::ForExecutable(Dir.path() + "/ravelo", true, ""); }
    const QByteArray Catalogue = "N00000100,0,Alpha,,,,\r\nN00000200,0,Beta,,,,\r\n"
                                 "D:512,0,Weekly,Beta-Weekly.npm\r\n";
};

TEST_F(DeferredStartupTest, ThePanelFollowsTheFirstPaintShownAndFilled) {
    StartDeferred();
    Form->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Form->StartupComplete(); }, 3000));
    auto* sites = Child<QComboBox>("SiteList");
    ASSERT_NE(sites, nullptr);
    EXPECT_TRUE(sites->isVisible()) << "made after the window was shown, yet shown";
    EXPECT_EQ(sites->currentText(), QStringLiteral("Beta")) << "the site chosen last";
    EXPECT_EQ(Child<QListWidget>("BookList")->count(), 1);
    EXPECT_TRUE(Child<QListWidget>("ListBox1")->isVisible());
    EXPECT_FALSE(Form->windowIcon().isNull());
}

// Closing before the panel is there builds it first: what closing saves was loaded.
TEST_F(DeferredStartupTest, ClosingBeforeThePanelIsBuiltKeepsCatalogueAndChoice) {
    StartDeferred();
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Form->StartupComplete());
    QFile catalogue(Paths.CatalogueFile);
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    EXPECT_EQ(catalogue.readAll(), Catalogue);
    EXPECT_EQ(Settings.LastSiteIndex, 1);
}

TEST(AboutTest, TheVersionBlockComesFromTheProjectVersion) {
    const TVersionInfo v = ProgramVersion();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(v.FileVersion).hasMatch())
        << v.FileVersion.toStdString();
    EXPECT_TRUE(v.FileVersion.startsWith(v.ProductVersion + "."));
    EXPECT_EQ(v.ProductName, QStringLiteral("Ravelo 9×9"));
    EXPECT_FALSE(v.LegalCopyright.isEmpty());
    EXPECT_TRUE(v.Comments.contains("\\n")) << "a line break in the version block's form";
    const QString text = AboutVersionText(v.ProductName, v.FileVersion);
    EXPECT_TRUE(QRegularExpression("^Ravelo 9×9\nVersion\\. \\d+\\.\\d+\\.\\d+ \\(Build \\d+\\)$")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(MainFormTest, TheVersionButtonShowsTheAboutBox) {
    SetApplicationTitle(QStringLiteral("Ravelo 9×9"));
    QString caption;
    QStringList labels;
    bool iconShown = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        const auto* icon = box->findChild<QLabel*>(QStringLiteral("ProgramIcon"));
        iconShown = icon && !icon->pixmap().isNull();
        for (const QLabel* l : box->findChildren<QLabel*>()) labels << l->text();
        box->close();
    });
    Click(VersionBtn());
    EXPECT_EQ(caption, QStringLiteral("Ravelo 9×9 の情報"));
    EXPECT_TRUE(iconShown) << "the about box shows the program's icon";
    const QString all = labels.join('|');
    EXPECT_TRUE(all.contains(QStringLiteral("Version. "))) << all.toStdString();
    EXPECT_TRUE(all.contains(ProgramVersion().LegalCopyright)) << all.toStdString();
}

} // namespace
} // namespace ravelo
