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
    CheckListLabel->setText(QStringLiteral("Check\nList"));
    FBoard = std::make_unique<TNumMatrix>();
    FBoard->MessageSink = &Messages();
    // A failure shows later, in the file operations that need the folder.
    QDir().mkpath(FPaths.QuizFolder);
    CrossCheck->setChecked(FBoard->Cross);
    FRun.StopRequested = true;
    FHighlightMask = 0;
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
