// The main window's start-up and shutdown.
#include "aboutdialog.h"
#include "board/nummatrix.h"
#include "books/quizbookpanel.h"
#include "files/datalist.h"
#include "files/initparam.h"
#include "files/messages.h"
#include "frame/mainform.h"
#include "frame/numgrid.h"
#include "frame/windowsettings.h"
#include "shell/application.h"
#include "shell/dialogtext.h"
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
    FPanel->Start(Settings.LastSiteIndex);
    FRun.StopRequested = true;
}

bool TMainForm::FormClose() {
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
