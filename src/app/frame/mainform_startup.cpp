// The main window's start-up and shutdown.
#include "aboutdialog.h"
#include "board/nummatrix.h"
#include "books/quizbookpanel.h"
#include "files/datalist.h"
#include "files/initparam.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "frame/windowsettings.h"
#include "shell/application.h"
#include "shell/programversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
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
    // A failure shows later, in the file operations that need the folder.
    QDir().mkpath(FPaths.QuizFolder);
    FCatalogue = std::make_unique<TDataList>(FSecrets.get(), &FModelMessages);
    FCatalogue->BookFolder = QFile::encodeName(FPaths.QuizFolder).toStdString();
    FCatalogue->LoadCatalogue(QFile::encodeName(FPaths.CatalogueFile).toStdString());
    BuildParts();
    FCrossCheck->setChecked(FBoard->Cross);
    FPanel->Start(Settings.LastQNum);
    FRun.StopRequested = true;
}

bool TMainForm::FormClose() {
    FCatalogue->SaveCatalogue();
    CollectFromWindow(Settings, *this);
    Settings.LastQNum = FPanel->SelectedSite();
    // The quizzes stay in the window once when their book cannot be written; closing again
    // tries once more and then keeps them in a recovery copy, or stays open when even that
    // fails.
    if (!WriteOpenBook(*FBoard)) {
        if (!FKeptOpenOnce) {
            FKeptOpenOnce = true;
            FPanel->TellCloseKeptOpen();
            return false;
        }
        if (!FPanel->SaveRecoveryCopy(FPaths.RecoveryFolder)) return false;
    }
    emit Closing();
    return true;
}

void TMainForm::VersionBtnClick() {
    TAboutDialog about(ProgramVersion(), this);
    about.SetCaption(ApplicationTitle());
    about.Execute(this);
}

} // namespace ravelo
