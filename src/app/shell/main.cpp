#include "files/initparam.h"
#include "frame/mainform.h"
#include "ravelo_version.h"
#include "shell/application.h"
#include "shell/datapaths.h"
#include "shell/instancelock.h"
#include "shell/testhook.h"
#include "shell/usermessages.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstring>

namespace {

// The id of the desktop entry, the metainfo and the icons: the desktop matches windows to it.
constexpr char kAppId[] = "io.github.ravelo.Ravelo";

constexpr char kHelp[] = R"(Usage: ravelo [OPTION]

Solves 9x9 number-place puzzles (sudoku and the cross variant) in a window: type a
puzzle into the grid, run the step-wise analysis, keep puzzles in quiz books.

Options:
  --help       show this text and exit
  --version    show the version and exit
Qt's own options (-platform, -display, ...) are accepted as well.

Files: the settings file ravelo.ini and the quiz folder QA/ (the catalogue
QA/ravelo.def and the quiz books) are kept beside the executable; when that
folder is not writable, as for an installed program, under
$XDG_DATA_HOME/ravelo (normally ~/.local/share/ravelo). Site passwords are kept
in the desktop's secret store. One Ravelo runs on a data folder at a time
(ravelo.lock there): a second start shows the open window and ends.

Batch analysis without a window: ravelo-analyse --help.
)";

// --help and --version answer on standard output before Qt starts, so they need no display.
// Returns true when one of them was asked for.
bool AnswerInfoOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ravelo %s\n%s\n", ravelo::version::FileVersion,
                        ravelo::version::LegalCopyright);
            return true;
        }
    }
    return false;
}

// In a Wayland session the program is a Wayland client unless told otherwise (-platform or
// QT_QPA_PLATFORM); X11 stays the fallback where Qt's Wayland plugin is missing.
void PreferWaylandInItsSession() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland) qputenv("QT_QPA_PLATFORM", "wayland;xcb");
}

} // namespace

int main(int argc, char** argv) {
    if (AnswerInfoOption(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    PreferWaylandInItsSession();
    QGuiApplication::setDesktopFileName(QLatin1String(kAppId));
    QElapsedTimer started;
    started.start();
    {
        ravelo::TApplication app(argc, argv);
        ravelo::SetApplicationTitle(QStringLiteral("Ravelo 9×9"));
        const ravelo::TDataPaths paths = ravelo::TDataPaths::ForThisProgram();
        ravelo::TInstanceLock lock(paths.Folder);
        if (lock.State() == ravelo::TInstanceLock::TState::HeldElsewhere) {
            // Before any window and without the settings loaded: nothing is written.
            lock.AskHolderToShow();
            ravelo::TTestHook::Report(QStringLiteral("already-open"));
            ravelo::InstallQtTranslations(app);
            ravelo::TMessageBoxes().Show(ravelo::TMessageKind::Plain,
                                         ravelo::AlreadyOpenText(paths.Folder));
            return 0;
        }
        // The settings outlive the window (destroying them writes the file) and the lock
        // outlives them.
        ravelo::TInitParam InitParam;
        // The catalogue and the quiz-book panel follow right after the first paint.
        ravelo::TMainForm form(InitParam, paths, nullptr, nullptr,
                               ravelo::TMainForm::TBuild::RestAfterFirstPaint);
        // Qt's own texts appear in dialogs and menus only, none of which the first paint shows;
        // they are in place before the start-up's messages.
        QObject::connect(&form, &ravelo::TMainForm::StartupCompleted, &app,
                         [&app] { ravelo::InstallQtTranslations(app); });
        QObject::connect(&lock, &ravelo::TInstanceLock::ShowWanted, &form, [&form] {
            ravelo::BringToFront(form);
            ravelo::TTestHook::Report(QStringLiteral("shown-on-request"));
        });
        const auto hook = ravelo::TTestHook::InstallIfRequested(form, started);
        form.show();
        app.exec();
    }
    return 0;
}
