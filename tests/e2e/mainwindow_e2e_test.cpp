// The built program in a real X server with a window manager, driven as a user would: real
// key presses and clicks through the XTest extension (xdotool), the window moved by the window
// manager, and the program's own test hook reporting its state on standard output.
#include "e2eprogram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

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
    const QString puzzle = QString::fromStdString(CorpusLine("easy.txt", 0));
    ASSERT_EQ(puzzle.size(), 81);

    QString stored;
    {
        TProgram program(dir.path());
        ASSERT_TRUE(program.Started()) << program.Log();
        ASSERT_EQ(program.Buttons.size(), 8u);
        EXPECT_TRUE(QDir(dir.path() + "/QA").exists()) << "the quiz folder is made at start-up";

        ASSERT_TRUE(Xdotool({"windowactivate", "--sync", program.Window}));
        ASSERT_TRUE(Xdotool({"type", "--delay", "15", KeysInCursorOrder(puzzle)}));
        ASSERT_TRUE(program.Click("解析"));
        const QString finished = program.WaitFor("run-finished");
        ASSERT_FALSE(finished.isEmpty()) << program.Log();
        const QString expected = QString::fromStdString(CorpusLine("expected/easy.run.txt", 0));
        EXPECT_TRUE(finished.startsWith("run-finished " + expected)) << finished.toStdString();

        const QImage shot(dir.path() + "/hook/window.png");
        ASSERT_FALSE(shot.isNull()) << "the window was captured after the run";
        EXPECT_EQ(shot.size(), QSize(579, 505));
        // The top-left cell, a given digit on the tinted box colour.
        EXPECT_EQ(shot.pixelColor(3, 61 + 3), QColor(238, 238, 255));

        ASSERT_TRUE(Xdotool({"windowmove", "--sync", program.Window, "200", "150"}));
        QThread::msleep(200);
        ASSERT_TRUE(program.Click("終了"));
        const QString closed = program.WaitFor("closed");
        ASSERT_FALSE(closed.isEmpty()) << program.Log();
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
        ASSERT_TRUE(again.Started()) << again.Log();
        QThread::msleep(300);
        ASSERT_TRUE(again.Click("終了"));
        ASSERT_FALSE(again.WaitFor("closed").isEmpty());
        ASSERT_TRUE(again.Process.waitForFinished(10000));
        EXPECT_EQ(WindowInfo(dir.path() + "/ravelo.ini"), stored)
            << "the second start came up where the first one ended";
    }
}

TEST(MainWindowE2E, APuzzlePastedFromAnotherProgramIsShownSolved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(RAVELO_BIN_DIR "/ravelo", dir.path() + "/ravelo"));
    const QString puzzle = QString::fromStdString(CorpusLine("hard.txt", 1));
    ASSERT_EQ(puzzle.size(), 81);

    TProgram program(dir.path());
    ASSERT_TRUE(program.Started()) << program.Log();
    ASSERT_EQ(program.Buttons.size(), 8u);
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
    ASSERT_TRUE(program.Click("終了"));
    const QString closed = program.WaitFor("closed");
    ASSERT_FALSE(closed.isEmpty()) << program.Log();
    const QString result = closed.mid(QStringLiteral("closed ").size());
    EXPECT_TRUE(result.contains(QStringLiteral(" 81 solved"))) << result.toStdString();
    EXPECT_EQ(DigitsOfResult(result), QString::fromStdString(CorpusLine("hard.sol.txt", 1)));
    ASSERT_TRUE(program.Process.waitForFinished(10000));
}

} // namespace
} // namespace ravelo
