#include "dialogrecorder.h"
#include "files/sjis.h"
#include "frame/programicon.h"
#include "shell/application.h"
#include "shell/dialogframe.h"
#include "shell/programstyle.h"
#include "shell/usermessages.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace ravelo {
namespace {

TEST(ErrorReportTest, AnEscapingErrorIsShownAndTheProgramGoesOn) {
    TDialogRecorder recorder;
    const bool r =
        RunReportingErrors(recorder, []() -> bool { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(r);
    EXPECT_TRUE(RunReportingErrors(recorder, [] { return true; }));
    // A model message in CP932 reaches the user as readable text.
    RunReportingErrors(recorder,
                       []() -> bool { throw std::runtime_error(Sjis("データが書込めません!")); });
    RunReportingErrors(recorder, []() -> bool { throw 42; });
    const QStringList shown = recorder.Texts();
    ASSERT_EQ(shown.size(), 3);
    for (const auto& m : recorder.Messages) EXPECT_EQ(m.first, TMessageKind::Error);
    EXPECT_EQ(shown[0], QStringLiteral("disk full"));
    EXPECT_EQ(shown[1], QStringLiteral("データが書込めません!"));
    EXPECT_FALSE(shown[2].isEmpty());
}

TEST(ErrorReportTest, AnErrorWhileAReportIsOpenGoesToStandardErrorNotASecondBox) {
    // The open box handles events; a paint handler throws again meanwhile.
    struct TReentering : TDialogRecorder {
        void Show(TMessageKind kind, const QString& text) override {
            TDialogRecorder::Show(kind, text);
            RunReportingErrors(*this, []() -> bool { throw std::runtime_error("paint failed"); });
        }
    } recorder;
    testing::internal::CaptureStderr();
    RunReportingErrors(recorder, []() -> bool { throw std::runtime_error("first"); });
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(recorder.Messages.size(), 1u);
    EXPECT_NE(logged.find("paint failed"), std::string::npos) << logged;
    RunReportingErrors(recorder, []() -> bool { throw std::runtime_error("later"); });
    EXPECT_EQ(recorder.Messages.size(), 2u)
        << "once the box is closed, the next error gets its own";
}

TEST(MessageBoxesTest, ModelMessagesAppearInBoxesWithTheApplicationTitle) {
    SetApplicationTitle(QStringLiteral("Ravelo 9×9"));
    const struct {
        TMessageKind Kind;
        QMessageBox::Icon Icon;
    } kinds[] = {{TMessageKind::Plain, QMessageBox::Information},
                 {TMessageKind::Warning, QMessageBox::Warning},
                 {TMessageKind::Error, QMessageBox::Critical}};
    for (const auto& k : kinds) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Question;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
        TMessageBoxes boxes;
        TModelMessages sink(boxes);
        sink.ShowMessage(k.Kind, Sjis("データが読込めません!\n/tmp/x.npm"));
        EXPECT_EQ(title, QStringLiteral("Ravelo 9×9"));
        EXPECT_EQ(text, QStringLiteral("データが読込めません!\n/tmp/x.npm"));
        EXPECT_EQ(icon, k.Icon);
    }
}

TEST(MessageBoxesTest, QtsOwnButtonsSpeakJapanese) {
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translations (qt6-translations-l10n)";
    QString yes, no;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    TMessageBoxes boxes;
    EXPECT_FALSE(boxes.Ask(QStringLiteral("削除しますか？")));
    QCoreApplication::removeTranslator(translator);
    delete translator;
    // With their access keys: "はい(&Y)".
    EXPECT_TRUE(yes.startsWith(QStringLiteral("はい"))) << yes.toStdString();
    EXPECT_TRUE(no.startsWith(QStringLiteral("いいえ"))) << no.toStdString();
}

// The print dialog lives in a module that the program opens when first asked to print.
TEST(MessageBoxesTest, ThePrintDialogOpensFromItsModuleInJapanese) {
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no print dialog";
        title = dialog->windowTitle();
        dialog->reject();
    });
    QPrinter printer;
    TMessageBoxes boxes;
    EXPECT_FALSE(boxes.ChoosePrinter(printer)) << "cancelled";
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(title, QStringLiteral("印刷"));
}

TEST(DialogFrameTest, ADialogNotYetShownIsMeasuredWithTheMainWindowsFrame) {
    QWidget main;
    main.resize(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QSize frame = main.frameGeometry().size() - main.size();
    QDialog dialog(&main);
    dialog.resize(100, 50);
    EXPECT_EQ(FramedSize(dialog, &main), QSize(100, 50) + frame);
    EXPECT_EQ(FramedSize(dialog, nullptr), QSize(100, 50));
    dialog.show();
    EXPECT_EQ(FramedSize(dialog, &main), dialog.frameGeometry().size());
}

// A name typed without its suffix is the file that will be written: replacing that file is
// asked about like replacing the typed one, and nothing is chosen until the user agrees.
TEST(MessageBoxesTest, ASaveNameWithoutItsSuffixAsksBeforeReplacingTheFile) {
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/board.pdf");
    QFile(existing).open(QIODevice::WriteOnly);
    for (const bool replace : {false, true}) {
        QString question;
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->setDirectory(dir.path());
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("board"));
            QTimer::singleShot(0, [&, files] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr) << "no question before replacing board.pdf";
                question = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                if (!replace) QTimer::singleShot(0, files, &QDialog::reject);
            });
            QMetaObject::invokeMethod(files, "accept");
        });
        TMessageBoxes boxes;
        const QString chosen =
            boxes.SaveFileName(QStringLiteral("盤面をPDFで保存"), QStringLiteral("PDF (*.pdf)"),
                               QStringLiteral("pdf"));
        EXPECT_TRUE(question.contains(QStringLiteral("board.pdf"))) << question.toStdString();
        EXPECT_EQ(chosen, replace ? existing : QString());
    }
}

// The program's style reads some pictures itself, to spare the start-up the image-format
// plugins: what it draws must be what the toolkit draws.
TEST(ProgramStyleTest, DrawsWhatItsBaseStyleDraws) {
    TProgramStyle ours(QStringLiteral("fusion"));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(fusion);
    auto render = [](QStyle& style, const QString& title) {
        QGroupBox box(title);
        box.setStyle(&style);
        box.resize(120, 60);
        QImage image(box.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        box.render(&image);
        return image;
    };
    for (const QString& title : {QString(), QStringLiteral("属性")})
        EXPECT_EQ(render(ours, title), render(*fusion, title)) << title.toStdString();
    for (const auto icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (const int side : {8, 16, 32})
            EXPECT_EQ(ours.standardIcon(icon).pixmap(side).toImage(),
                      fusion->standardIcon(icon).pixmap(side).toImage())
                << icon << " at " << side;
    // An icon of the program's files is a QIcon of the file, with its double-density drawing
    // wherever the screen has twice the pixels.
    const QString file = QStringLiteral(":/icons/site-add.png");
    const QIcon mine = PngIcon({file});
    EXPECT_EQ(mine.pixmap(QSize(12, 12)).toImage(), QIcon(file).pixmap(QSize(12, 12)).toImage());
    const QImage dense = mine.pixmap(QSize(12, 12), 2.0).toImage();
    EXPECT_EQ(dense.size(), QSize(24, 24));
    EXPECT_EQ(dense, ReadPng(QStringLiteral(":/icons/site-add@2x.png")).toImage());
}

} // namespace
} // namespace ravelo
