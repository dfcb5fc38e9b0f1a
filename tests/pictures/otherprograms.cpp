// Other number-place programs' windows on the test's X server, each showing a puzzle typed
// into it through its own "enter a puzzle" mode, as a user would copy one from a newspaper:
// what was typed is what the window shows.
#include "pictureset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <fstream>
#include <stdexcept>

namespace ravelo {

namespace {

QByteArray Capture(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// A session bus that starts no services: no portal or accessibility daemon outlives the run.
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// One program in a home and session bus of its own.
class TOtherProgram {
public:
    TOtherProgram(const std::string& home, const QString& program, const QStringList& args)
        : Home(QString::fromStdString(home)) {
        QDir().mkpath(Home + "/run");
        QFile::setPermissions(Home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        std::ofstream(home + "/bus.conf") << kBusConfig;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", Home);
        env.insert("XDG_CONFIG_HOME", Home + "/.config");
        env.insert("XDG_DATA_HOME", Home + "/.local/share");
        env.insert("XDG_CACHE_HOME", Home + "/.cache");
        env.insert("XDG_RUNTIME_DIR", Home + "/run");
        env.insert("NO_AT_BRIDGE", "1");
        env.insert("GTK_USE_PORTAL", "0");
        env.insert("LANG", "C.UTF-8");
        env.insert("LANGUAGE", "C");
        Process.setProcessEnvironment(env);
        Process.setStandardOutputFile(QProcess::nullDevice());
        Process.setStandardErrorFile(QProcess::nullDevice());
        Process.start(QStringLiteral("dbus-run-session"),
                      QStringList{"--config-file=" + Home + "/bus.conf", "--", program} + args);
    }
    // Stopped, not quit: a program asking whether to keep the game would hold the test up.
    ~TOtherProgram() {
        const int pid =
            Window.isEmpty() ? 0 : Capture("xdotool", {"getwindowpid", Window}).trimmed().toInt();
        if (pid > 0) ::kill(pid, SIGTERM);
        if (Process.waitForFinished(5000)) return;
        Process.terminate();
        if (!Process.waitForFinished(5000)) Process.kill();
        Process.waitForFinished();
    }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;

    // The visible window that xdotool's search finds, waited for; it becomes the focus.
    bool Wait(const QStringList& search, int milliseconds = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds && Process.state() != QProcess::NotRunning) {
            const QByteArray found =
                Capture("xdotool", QStringList{"search", "--onlyvisible"} + search);
            if (!found.isEmpty()) {
                Window = QString::fromLatin1(found.split('\n').first());
                Xdo({"windowfocus", "--sync", Window});
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    void Keys(const QStringList& keys) {
        Xdo(QStringList{"windowfocus", "--sync", Window, "key", "--delay", "4"} + keys);
    }
    void Resize(int width, int height) {
        Xdo({"windowmove", "--sync", Window, "0", "0"});
        Xdo({"windowsize", "--sync", Window, QString::number(width), QString::number(height)});
    }

private:
    static void Xdo(const QStringList& args) { Capture("xdotool", args); }

    QString Home;
    QProcess Process;
    QString Window;
};

// The keys that type the puzzle's givens from the top left cell; home first walks there
// from wherever the cursor is, for a grid whose cursor stops at its edges.
QStringList TypingKeys(const std::string& truth, bool home) {
    QStringList keys;
    for (int i = 0; i < (home ? 10 : 0); ++i)
        keys << "Up"
             << "Left";
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const char d = truth[static_cast<size_t>(r * 9 + c)];
            if (d != '.') keys << QString(QChar::fromLatin1(d));
            if (c < 8) keys << "Right";
        }
        if (r < 8) {
            keys << "Down";
            for (int c = 0; c < 8; ++c) keys << "Left";
        }
    }
    return keys;
}

QImage Grab() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The whole screen once the window has painted what was typed.
QImage Screen() {
    QThread::msleep(700);
    return Grab();
}

// Whether a tenth of the screen comes to differ from before within the time: a new page,
// not a repainted button.
bool ScreenChanges(const QImage& before, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QThread::msleep(150);
        const QImage now = Grab();
        if (now.size() != before.size()) return true;
        qint64 changed = 0;
        for (int y = 0; y < now.height(); y += 2) {
            const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
            for (int x = 0; x < now.width(); x += 2) changed += a[x] != b[x];
        }
        if (changed * 40 > qint64(now.width()) * now.height()) return true;
    }
    return false;
}

} // namespace

std::string AddOtherProgramPictures(std::vector<TBasePicture>& bases, const std::string& scratch) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return "GNOME Sudoku and KSudoku need an X server (scripts/with-xvfb)";
    std::vector<std::string> plain;
    for (const TSamplePuzzle& p : SamplePuzzles())
        if (!p.Cross) plain.push_back(TruthOf(p.Line));
    std::string missing;
    int run = 0;

    const QString gnome = QStandardPaths::findExecutable("gnome-sudoku", {"/usr/games"});
    if (gnome.isEmpty()) missing += "gnome-sudoku is missing. ";
    // Its own new-game chooser offers "Create your own puzzle" last; -s shows every open
    // cell's possible digits.
    for (const bool candidates : {false, true}) {
        if (gnome.isEmpty()) break;
        const std::string truth = plain[candidates ? 2 : 5];
        TOtherProgram program(scratch + "/gnome" + std::to_string(run++), gnome,
                              candidates ? QStringList{"-s"} : QStringList{});
        if (!program.Wait({"--name", "Select Difficulty"}))
            throw std::runtime_error("GNOME Sudoku showed no difficulty chooser");
        // A window that has just been mapped may not take keys yet.
        bool created = false;
        for (int i = 0; i < 3 && !created; ++i) {
            program.Keys({"Down", "Down", "Down", "Down", "Return"});
            created = program.Wait({"--name", "Create Puzzle"}, 4000);
        }
        if (!created) throw std::runtime_error("GNOME Sudoku showed no puzzle to create");
        program.Resize(740, 700);
        program.Keys(TypingKeys(truth, true));
        bases.push_back({"gnome-sudoku", std::string("gnome_sudoku") + (candidates ? "_cand" : ""),
                         truth, Screen(), 64});
    }

    const QString kde = QStandardPaths::findExecutable("ksudoku", {"/usr/games"});
    if (kde.isEmpty()) missing += "ksudoku is missing. ";
    // Its theme (two dark ones and a paper one) is a setting of its own configuration file; "Enter
    // In A Puzzle" (Alt+E) on its start page opens an empty board with the cursor in the top left
    // cell.
    const std::pair<const char*, size_t> themes[] = {
        {"default", 3}, {"ksudoku_scrible", 6}, {"abstraction", 1}};
    for (const auto& [theme, puzzle] : themes) {
        if (kde.isEmpty()) break;
        const std::string truth = plain[puzzle];
        const std::string home = scratch + "/ksudoku" + std::to_string(run++);
        QDir().mkpath(QString::fromStdString(home + "/.config"));
        std::ofstream(home + "/.config/ksudokurc")
            << "[Themes]\ntheme=themes/" << theme << ".desktop\n";
        TOtherProgram program(home, kde, {});
        if (!program.Wait({"--class", "ksudoku"}))
            throw std::runtime_error("KSudoku showed no window");
        program.Resize(760, 720);
        QThread::msleep(300);
        const QImage start = Grab();
        bool board = false;
        for (int i = 0; i < 3 && !board; ++i) {
            program.Keys({"alt+e"});
            board = ScreenChanges(start, 3000);
        }
        if (!board) throw std::runtime_error("KSudoku opened no board to enter a puzzle on");
        QThread::msleep(300);
        program.Keys(TypingKeys(truth, false));
        bases.push_back({"ksudoku", std::string("ksudoku_") + theme, truth, Screen(), 60});
    }
    return missing;
}

} // namespace ravelo
