// The built program in a real X server with a window manager, driven as a user would: real
// key presses and clicks through the XTest extension (xdotool), the window moved by the window
// manager, and the program's own test hook reporting its state on standard output.
#include "numgridgeometry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

namespace ravelo {
namespace {

QString CorpusLine(const QString& file, int index) {
    QFile f(QStringLiteral(RAVELO_TEST_DATA_DIR "/puzzles/") + file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll().split('\n').value(index).trimmed());
}

// The keys that type a puzzle: the cursor walks box by box, "0" skips an open cell.
QString KeysInCursorOrder(const QString& puzzle) {
    QString keys;
    TGridPos p{0, 0};
    for (int i = 0; i < 81; ++i) {
        const QChar c = puzzle[p.Row * 9 + p.Col];
        keys += (c == QLatin1Char('.')) ? QChar(u'0') : c;
        p = NextCursor(p);
    }
    return keys;
}

// Runs xdotool, bounded: a "--sync" that the window manager never satisfies must not hang.
bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One run of the program, copied into a folder of its own so that its settings file and quiz
// folder land there.
class TProgram {
public:
    explicit TProgram(const QString& folder) : Folder(folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RAVELO_TEST_HOOK", folder + "/hook");
        Process.setProcessEnvironment(env);
        Process.setProcessChannelMode(QProcess::SeparateChannels);
        Process.start(folder + "/ravelo", {});
    }
    ~TProgram() {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(5000);
        }
    }

    // The next line starting with "ravelo-test: <what>", or an empty text after the timeout.
    QString WaitFor(const QString& what, int ms = 20000) {
        const QDeadlineTimer deadline(ms);
        const QString prefix = "ravelo-test: " + what;
        while (!deadline.hasExpired()) {
            while (Process.canReadLine()) {
                const QString line = QString::fromUtf8(Process.readLine()).trimmed();
                Lines << line;
                if (line.startsWith(prefix)) return line.mid(13);
            }
            if (Process.state() == QProcess::NotRunning) return {};
            Process.waitForReadyRead(100);
        }
        return {};
    }

    // Waits for the first paint and reads the window id and the buttons' places.
    bool Started() {
        const QString paint = WaitFor("first-paint");
        const auto m = QRegularExpression("window=(\\d+)").match(paint);
        if (!m.hasMatch()) return false;
        Window = m.captured(1);
        QString line;
        while (!(line = WaitFor("", 2000)).isEmpty() && !line.startsWith("frame")) {
            const QStringList parts = line.split(' ');
            if (parts.size() == 4 && parts[0] == "button")
                Buttons[parts[1]] = QPoint(parts[2].toInt(), parts[3].toInt());
        }
        return Buttons.size() == 8;
    }

    bool ClickButton(const QString& caption) {
        const QPoint p = Buttons.at(caption);
        return Xdotool({"mousemove", "--window", Window, QString::number(p.x()),
                        QString::number(p.y()), "click", "1"});
    }

    QString Folder;
    QProcess Process;
    QString Window;
    std::map<QString, QPoint> Buttons;
    QStringList Lines;
};

// "WINDOWINFO=..." of the settings file, or an empty text.
QString WindowInfo(const QString& ini) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("WINDOWINFO=")) return QString::fromLatin1(line.mid(11).trimmed());
    return {};
}

TEST(MainWindowE2E, TypeAPuzzleSolveItAndComeBackWhereTheWindowWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(RAVELO_BIN_DIR "/ravelo", dir.path() + "/ravelo"));
    const QString puzzle = CorpusLine("easy.txt", 0);
    ASSERT_EQ(puzzle.size(), 81);

    QString stored;
    {
        TProgram program(dir.path());
        ASSERT_TRUE(program.Started()) << program.Lines.join('\n').toStdString();
        EXPECT_TRUE(QDir(dir.path() + "/QA").exists()) << "the quiz folder is made at start-up";

        ASSERT_TRUE(Xdotool({"windowactivate", "--sync", program.Window}));
        ASSERT_TRUE(Xdotool({"type", "--delay", "15", KeysInCursorOrder(puzzle)}));
        ASSERT_TRUE(program.ClickButton("解析"));
        const QString finished = program.WaitFor("run-finished");
        ASSERT_FALSE(finished.isEmpty()) << program.Lines.join('\n').toStdString();
        const QString expected = CorpusLine("expected/easy.run.txt", 0);
        EXPECT_TRUE(finished.startsWith("run-finished " + expected)) << finished.toStdString();

        const QImage shot(dir.path() + "/hook/window.png");
        ASSERT_FALSE(shot.isNull()) << "the window was captured after the run";
        EXPECT_EQ(shot.size(), QSize(579, 505));
        // The top-left cell, a given digit on the tinted box colour.
        EXPECT_EQ(shot.pixelColor(3, 61 + 3), QColor(238, 238, 255));

        ASSERT_TRUE(Xdotool({"windowmove", "--sync", program.Window, "200", "150"}));
        QThread::msleep(200);
        ASSERT_TRUE(program.ClickButton("終了"));
        const QString closed = program.WaitFor("closed");
        ASSERT_FALSE(closed.isEmpty()) << program.Lines.join('\n').toStdString();
        ASSERT_TRUE(program.Process.waitForFinished(10000));
        EXPECT_EQ(program.Process.exitCode(), 0);

        stored = WindowInfo(dir.path() + "/ravelo.ini");
        const auto m = QRegularExpression("frame=(-?\\d+),(-?\\d+),(\\d+),(\\d+)").match(closed);
        ASSERT_TRUE(m.hasMatch()) << closed.toStdString();
        const int left = m.captured(1).toInt(), top = m.captured(2).toInt();
        EXPECT_EQ(stored, QString("0,%1,%2,%3,%4")
                              .arg(left)
                              .arg(top)
                              .arg(left + m.captured(3).toInt())
                              .arg(top + m.captured(4).toInt()));
        // The window manager's frame lies around the place the window was moved to.
        EXPECT_NEAR(left, 200, 40);
        EXPECT_NEAR(top, 150, 40);
    }
    {
        TProgram again(dir.path());
        ASSERT_TRUE(again.Started()) << again.Lines.join('\n').toStdString();
        QThread::msleep(300);
        ASSERT_TRUE(again.ClickButton("終了"));
        ASSERT_FALSE(again.WaitFor("closed").isEmpty());
        ASSERT_TRUE(again.Process.waitForFinished(10000));
        EXPECT_EQ(WindowInfo(dir.path() + "/ravelo.ini"), stored)
            << "the second start came up where the first one ended";
    }
}

// The digits 1-9 of the fixed cells of a board's result line ("." for an open cell).
QString DigitsOfResult(const QString& result) {
    QString digits;
    for (int i = 0; i < 81; ++i) {
        const uint word = result.mid(i * 4, 4).toUInt(nullptr, 16);
        QChar c = QLatin1Char('.');
        if (word & 0xC000)
            for (int d = 1; d <= 9; ++d)
                if ((word & 0x1FF) == (0x200u >> d)) c = QChar(u'0' + d);
        digits += c;
    }
    return digits;
}

TEST(MainWindowE2E, APuzzlePastedFromAnotherProgramIsShownSolved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(RAVELO_BIN_DIR "/ravelo", dir.path() + "/ravelo"));
    const QString puzzle = CorpusLine("hard.txt", 1);
    ASSERT_EQ(puzzle.size(), 81);

    TProgram program(dir.path());
    ASSERT_TRUE(program.Started()) << program.Lines.join('\n').toStdString();
    // Another program owns the clipboard: xclip serves it until the selection is taken.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-i"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(puzzle.toLatin1());
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(10000));

    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", program.Window}));
    ASSERT_TRUE(Xdotool({"key", "--window", program.Window, "ctrl+v"}));
    ASSERT_TRUE(Xdotool({"key", "--window", program.Window, "ctrl+l"}));
    ASSERT_TRUE(program.ClickButton("終了"));
    const QString closed = program.WaitFor("closed");
    ASSERT_FALSE(closed.isEmpty()) << program.Lines.join('\n').toStdString();
    const QString result = closed.mid(QStringLiteral("closed ").size());
    EXPECT_TRUE(result.contains(QStringLiteral(" 81 solved"))) << result.toStdString();
    EXPECT_EQ(DigitsOfResult(result), CorpusLine("hard.sol.txt", 1));
    ASSERT_TRUE(program.Process.waitForFinished(10000));
}

} // namespace
} // namespace ravelo
