#include "files/codepath.h"

#include "scratchdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace ravelo {
namespace {

TEST(CodePath, CodeRunsOnlyFromAFileNoOtherUserControls) {
    const TScratchDir scratch;
    const std::string dir = scratch.Path().string() + "/lib";
    const std::string file = dir + "/ravelo-secret.so";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    { std::ofstream(file) << "module"; }
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(symlink(file.c_str(), (dir + "/link.so").c_str()), 0);
    struct TCase {
        const char* What;
        std::function<void()> Change;
        bool Trusted;
        bool ViaLink = false;
    };
    const TCase cases[] = {
        {"ours, writable by us only", [] {}, true},
        {"through a symbolic link", [] {}, true, true},
        {"the file writable by others", [&] { chmod(file.c_str(), 0666); }, false},
        {"the file writable by its group", [&] { chmod(file.c_str(), 0664); }, false},
        {"its folder writable by others",
         [&] {
             chmod(file.c_str(), 0644);
             chmod(dir.c_str(), 0777);
         },
         false},
        {"its folder sticky, as /tmp", [&] { chmod(dir.c_str(), 01777); }, true},
        // Only root can give a file away; for anyone else the file stays theirs.
        {"the file another user's",
         [&] {
             chmod(dir.c_str(), 0755);
             (void)!chown(file.c_str(), 65534, 65534);
         },
         getuid() != 0},
    };
    for (const TCase& c : cases) {
        c.Change();
        EXPECT_EQ(TrustedCodeFile(c.ViaLink ? dir + "/link.so" : file), c.Trusted) << c.What;
    }
    EXPECT_FALSE(TrustedCodeFile(dir + "/missing.so"));
    EXPECT_FALSE(TrustedCodeFile(dir)) << "a folder is no module";
}

TEST(CodePath, PartsAreLookedForBesideTheProgramThenWhereBuiltAndInstalled) {
    const std::vector<std::string> paths =
        ProgramPartPaths("../lib/x", "/build/lib/x", "/usr/lib/x", "part.so");
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], ProgramFolder() + "/../lib/x/part.so");
    EXPECT_EQ(paths[1], "/build/lib/x/part.so");
    EXPECT_EQ(paths[2], "/usr/lib/x/part.so");
    EXPECT_EQ(ProgramPartPaths("", "", "", "helper").at(0), ProgramFolder() + "/helper");
}

} // namespace
} // namespace ravelo
