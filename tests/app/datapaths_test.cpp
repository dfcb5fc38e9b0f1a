#include "shell/datapaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

TEST(DataPathsTest, FilesLieBesideAWritableExecutable) {
    QTemporaryDir dir;
    const TDataPaths p = TDataPaths::ForExecutable(dir.path() + "/ravelo", true, "/nowhere");
    EXPECT_EQ(p.Folder, dir.path() + "/");
    EXPECT_EQ(p.SettingsFile, dir.path() + "/ravelo.ini");
    EXPECT_EQ(p.QuizFolder, dir.path() + "/QA/");
    EXPECT_EQ(p.CatalogueFile, dir.path() + "/QA/ravelo.def");
    EXPECT_EQ(p.RecoveryFolder, "/nowhere/ravelo/recovered/")
        << "recovery copies never go where the book itself failed";
    // A renamed copy keeps its own settings and catalogue; an extension is replaced.
    const TDataPaths q = TDataPaths::ForExecutable(dir.path() + "/solver.bin", true, "");
    EXPECT_EQ(q.SettingsFile, dir.path() + "/solver.ini");
    EXPECT_EQ(q.CatalogueFile, dir.path() + "/QA/solver.def");
}

TEST(DataPathsTest, AnInstalledProgramUsesThePerUserDataFolder) {
    const TDataPaths p = TDataPaths::ForExecutable("/usr/bin/ravelo", false, "/home/u/.data");
    EXPECT_EQ(p.SettingsFile, "/home/u/.data/ravelo/ravelo.ini");
    EXPECT_EQ(p.QuizFolder, "/home/u/.data/ravelo/QA/");
    EXPECT_EQ(p.CatalogueFile, "/home/u/.data/ravelo/QA/ravelo.def");
    EXPECT_EQ(p.RecoveryFolder, "/home/u/.data/ravelo/recovered/");
    // Without XDG_DATA_HOME, or with a relative one (invalid), the default folder is used.
    const QString fallback = QDir::homePath() + "/.local/share/ravelo/ravelo.ini";
    EXPECT_EQ(TDataPaths::ForExecutable("/usr/bin/ravelo", false, "").SettingsFile, fallback);
    EXPECT_EQ(TDataPaths::ForExecutable("/usr/bin/ravelo", false, "rel").SettingsFile, fallback);
}

TEST(DataPathsTest, TheSystemTreeIsNeverTheDataFolderEvenForRoot) {
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/usr/games/", "/usr"})
        EXPECT_TRUE(InSystemTree(QLatin1String(folder))) << folder;
    for (const char* folder : {"/home/me/ravelo/build/bin", "/opt/ravelo", "/usrlocal/bin", "/"})
        EXPECT_FALSE(InSystemTree(QLatin1String(folder))) << folder;
}

TEST(DataPathsTest, ExtensionsAreReplacedNotAppendedTo) {
    EXPECT_EQ(WithExtension("ravelo", ".ini"), "ravelo.ini");
    EXPECT_EQ(WithExtension("ravelo.exe", ".ini"), "ravelo.ini");
    EXPECT_EQ(WithExtension("my.solver.bin", ".def"), "my.solver.def");
    EXPECT_EQ(WithExtension(".hidden", ".ini"), ".hidden.ini");
}

} // namespace
} // namespace ravelo
