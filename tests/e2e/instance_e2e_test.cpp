// One program per data folder, with the built program in a real X server: a second start on
// the folder of a running one says so, has the first window shown and ends without writing a
// file; a lock that a killed program left behind does not keep the next start out.
#include "e2eprogram.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

// Every file below the folder but the test hook's, with its bytes and modification time.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name.startsWith(QLatin1String("hook/"))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        files[name] = f.readAll() + '@' +
                      QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    return files;
}

// Answers the message box of the program with the process id: its window is found by the id
// it carries, brought to the front and given a Return.
bool AnswerBoxOf(qint64 pid) {
    bool ok = false;
    const QStringList windows = ProgramOutput(QStringLiteral("xdotool"),
                                              {QStringLiteral("search"), QStringLiteral("--sync"),
                                               QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--pid"), QString::number(pid)},
                                              &ok)
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!ok || windows.isEmpty()) return false;
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.last()}) &&
           Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

TEST(InstanceE2E, ASecondStartOnTheFolderShowsTheFirstAndWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(RAVELO_BIN_DIR "/ravelo", dir.path() + "/ravelo"));
    // A settings file of an earlier session, which the second start must not rewrite.
    {
        TProgram earlier(dir.path());
        ASSERT_TRUE(earlier.Started()) << earlier.Log();
        ASSERT_TRUE(earlier.Click(QStringLiteral("終了")));
        ASSERT_TRUE(earlier.Process.waitForFinished(10000));
    }
    ASSERT_TRUE(QFile::exists(dir.path() + "/ravelo.ini"));

    TProgram first(dir.path());
    ASSERT_TRUE(first.Started()) << first.Log();
    const auto before = FolderSnapshot(dir.path());
    ASSERT_TRUE(before.contains(QStringLiteral("ravelo.lock")));
    {
        TProgram second(dir.path());
        ASSERT_FALSE(second.WaitFor(QStringLiteral("already-open")).isEmpty()) << second.Log();
        EXPECT_FALSE(first.WaitFor(QStringLiteral("shown-on-request")).isEmpty()) << first.Log();
        ASSERT_TRUE(AnswerBoxOf(second.Process.processId()));
        ASSERT_TRUE(second.Process.waitForFinished(10000)) << second.Log();
        EXPECT_EQ(second.Process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.Process.exitCode(), 0);
        EXPECT_FALSE(second.Lines.join(QLatin1Char('\n')).contains(QLatin1String("first-paint")))
            << "no main window was made";
    }
    EXPECT_EQ(FolderSnapshot(dir.path()), before);

    // A crash leaves the lock file behind; its program is gone, so the next start takes over.
    first.Process.kill();
    ASSERT_TRUE(first.Process.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(dir.path() + QStringLiteral("/ravelo.lock")));
    TProgram after(dir.path());
    ASSERT_TRUE(after.Started()) << after.Log();
    ASSERT_TRUE(after.Click(QStringLiteral("終了")));
    ASSERT_TRUE(after.Process.waitForFinished(10000));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/ravelo.lock")))
        << "a normal end unlocks";
}

} // namespace
} // namespace ravelo
