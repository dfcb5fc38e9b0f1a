// The main window's start-up and shutdown.
#include "aboutdialog.h"
#include "application.h"
#include "board/nummatrix.h"
#include "files/initparam.h"
#include "mainform.h"
#include "numgrid.h"
#include "programversion.h"
#include "windowsettings.h"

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
    ApplyToWindow(Settings, *this);
    FCheckListLabel->setText(QStringLiteral("Check\nList"));
    FBoard = std::make_unique<TNumMatrix>();
    FBoard->MessageSink = &Messages();
    BuildParts();
    // A failure shows later, in the file operations that need the folder.
    QDir().mkpath(FPaths.QuizFolder);
    FCrossCheck->setChecked(FBoard->Cross);
    FRun.StopRequested = true;
}

void TMainForm::FormClose() {
    CollectFromWindow(Settings, *this);
    emit Closing();
}

void TMainForm::VersionBtnClick() {
    TAboutDialog about(ProgramVersion(), this);
    about.SetCaption(ApplicationTitle());
    about.Execute(this);
}

} // namespace ravelo
