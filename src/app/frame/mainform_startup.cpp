// The main window's start-up and shutdown.
#include "aboutdialog.h"
#include "board/nummatrix.h"
#include "books/quizbookpanel.h"
#include "files/datalist.h"
#include "files/initparam.h"
#include "files/messages.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "frame/programicon.h"
#include "frame/windowsettings.h"
#include "shell/application.h"
#include "shell/dialogtext.h"
#include "shell/programversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>

namespace ravelo {

void TMainForm::FormCreate() {
    // The fonts start as the toolkit's default font; the file overrides what it holds.
    Settings.NumFont = FontSpecFromQFont(QApplication::font());
    Settings.FixeFont = Settings.NumFont;
    Settings.Load(QFile::encodeName(FPaths.SettingsFile).toStdString());
    if (!Settings.LoadProblem.empty())
        FModelMessages.ShowMessage(TMessageKind::Plain, Settings.LoadProblem);
    ApplyToWindow(Settings, *this);
    FCheckListLabel->setText(QStringLiteral("Check\nList"));
    FBoard = std::make_unique<TNumMatrix>();
    FBoard->MessageSink = &FModelMessages;
    BuildParts();
    FCrossCheck->setChecked(FBoard->Cross);
    FRun.StopRequested = true;
}

void TMainForm::CompleteStartup() {
    if (!FRestPending) return;
    FRestPending = false;
    // The application's icon is also the one the about box shows.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowIcon(QApplication::windowIcon());
    BuildCatalogueParts();
    FStartupMessages.StartupDone();
    emit StartupCompleted();
    // Built after the first paint, the window is on the screen and the messages stand over it.
    if (isVisible()) FStartupMessages.Release();
}

void TMainForm::BuildCatalogueParts() {
    // A failure shows later, in the file operations that need the folder.
    QDir().mkpath(FPaths.QuizFolder);
    // Kept only once they are whole: a window without them closes without saving them.
    auto catalogue = std::make_unique<TDataList>(FSecrets.get(), &FModelMessages);
    catalogue->BookFolder = QFile::encodeName(FPaths.QuizFolder).toStdString();
    catalogue->LoadCatalogue(QFile::encodeName(FPaths.CatalogueFile).toStdString());
    auto panel =
        std::make_unique<TQuizBookPanel>(*this, *FBoard, *catalogue, FRightPanel, FSelectorRow);
    FCatalogue = std::move(catalogue);
    FPanel = std::move(panel);
    connect(FPanel.get(), &TQuizBookPanel::QuizChosen, this, &TMainForm::QuizChosen);
    connect(FPanel.get(), &TQuizBookPanel::CheckWanted, this, &TMainForm::CheckBtnClick);
    connect(FPanel.get(), &TQuizBookPanel::GridWanted, this, [this] { FNumGrid->setFocus(); });
    connect(FPanel.get(), &TQuizBookPanel::QuizChosen, this, &TMainForm::SolveTimerPuzzleStarted);
    SetTabOrder();
    // Children made after their window was shown are not shown with it.
    if (isVisible())
        for (QWidget* area : {FRightPanel, static_cast<QWidget*>(FSelectorRow)})
            for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
    FPanel->Start(Settings.LastSiteIndex);
}

bool TMainForm::FormClose() {
    if (!FPanel) {
        // The catalogue parts failed to build: nothing of theirs was loaded, nothing is saved.
        CollectFromWindow(Settings, *this);
        emit Closing();
        return true;
    }
    FCatalogue->SaveCatalogue();
    const bool catalogueWritten = !FCatalogue->Dirty;
    CollectFromWindow(Settings, *this);
    Settings.LastSiteIndex = FPanel->SelectedSite();
    // The quizzes, sites and books stay in the window once when their file cannot be written;
    // closing again tries once more and then keeps them in a recovery copy, or stays open when
    // even that fails.
    const bool bookWritten = WriteOpenBook(*FBoard);
    if (bookWritten && catalogueWritten) {
        emit Closing();
        return true;
    }
    if (!FKeptOpenOnce) {
        FKeptOpenOnce = true;
        if (!bookWritten) FPanel->TellCloseKeptOpen();
        if (!catalogueWritten)
            Messages().Show(TMessageKind::Warning,
                            QStringLiteral("サイトと問題集の一覧を保存できなかったため、終了を"
                                           "取りやめました。\nもう一度閉じると、一覧を復旧用の"
                                           "ファイルに書き出してから終了します。"));
        return false;
    }
    if (!bookWritten && !FPanel->SaveRecoveryCopy(FPaths.RecoveryFolder)) return false;
    if (!catalogueWritten && !SaveCatalogueRecoveryCopy()) return false;
    emit Closing();
    return true;
}

bool TMainForm::SaveCatalogueRecoveryCopy() {
    std::string copy, error;
    const bool saved = FCatalogue->WriteRecoveryCopy(
        QFile::encodeName(FPaths.RecoveryFolder).toStdString(), copy, error);
    const QString path = SjisToQString(PathForMessage(copy));
    if (saved)
        Messages().Show(TMessageKind::Warning,
                        QStringLiteral("サイトと問題集の一覧を書込めませんでした。\n"
                                       "一覧を次の復旧用ファイルに書き出しました:\n") +
                            path);
    else
        Messages().Show(TMessageKind::Error,
                        QStringLiteral("サイトと問題集の一覧を書込めず、復旧用のファイルにも"
                                       "書き出せませんでした。\n%1\n理由: %2\n"
                                       "一覧を失わないよう、ウィンドウを閉じません。")
                            .arg(path, SjisToQString(error)));
    return saved;
}

void TMainForm::VersionBtnClick() {
    TAboutDialog about(ProgramVersion(), this);
    about.SetCaption(ApplicationTitle());
    about.Execute(this);
}

} // namespace ravelo
