#include "shell/instancelock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

TEST(InstanceLockTest, ASecondLockOnTheFolderIsRefusedAndReachesTheHolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto holder = std::make_unique<TInstanceLock>(dir.path());
    ASSERT_EQ(holder->State(), TInstanceLock::TState::Held);
    QSignalSpy shown(holder.get(), &TInstanceLock::ShowWanted);

    // Spelled another way, it is the same folder.
    TInstanceLock second(dir.path() + QStringLiteral("/./"));
    EXPECT_EQ(second.State(), TInstanceLock::TState::HeldElsewhere);
    EXPECT_TRUE(second.AskHolderToShow());
    EXPECT_TRUE(shown.wait(5000));

    holder.reset();
    EXPECT_FALSE(QFile::exists(TInstanceLock::LockFileName(dir.path())));
    EXPECT_EQ(TInstanceLock(dir.path()).State(), TInstanceLock::TState::Held);
}

// A crash leaves the lock file with the id of a process that no longer runs.
TEST(InstanceLockTest, ALockLeftByAProgramThatIsGoneIsTakenOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile stale(TInstanceLock::LockFileName(dir.path()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() +
                "\n\n");
    stale.close();

    TInstanceLock lock(dir.path());
    EXPECT_EQ(lock.State(), TInstanceLock::TState::Held);
}

} // namespace
} // namespace ravelo
