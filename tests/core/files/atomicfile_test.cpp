#include "files/atomicfile.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "filesizelimit.h"
#include "scratchdir.h"

using namespace ravelo;

using AtomicFile = TScratchTest;

TEST_F(AtomicFile, WritesANewFileAndReplacesAnOldOne) {
    const std::string path = Dir.File("book.npm");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first\r\n", error)) << error;
    EXPECT_EQ("first\r\n", ReadFile(path));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, std::string("two\0x", 5), error)) << error;
    EXPECT_EQ(std::string("two\0x", 5), ReadFile(path));
    struct stat st {};
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777); // a replaced file keeps its permissions
    EXPECT_EQ(1u, Dir.EntryCount());
}

TEST_F(AtomicFile, WritesThroughASymbolicLink) {
    const std::string real = Dir.File("real.ini"), link = Dir.File("link.ini");
    WriteFile(real, "old");
    std::filesystem::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ("new", ReadFile(real));
}

TEST_F(AtomicFile, FailuresLeaveEverythingAsItWas) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(Dir.File("no/such/folder.def"), "x", error));
    EXPECT_EQ(SystemMessage(ENOENT), error);

    const std::string folder = Dir.File("taken");
    std::filesystem::create_directory(folder);
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(folder, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(1u, Dir.EntryCount());
}

TEST_F(AtomicFile, AWriteThatFailsHalfwayKeepsTheOldFile) {
    const std::string path = Dir.File("ravelo.ini");
    const std::string old = "OLD=1\r\n" + std::string(100, 'o');
    WriteFile(path, old);
    // No handler set here: the writer itself keeps SIGXFSZ from ending the program.
    std::string error;
    bool ok = true;
    {
        TFileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        ok = WriteFileAtomically(path, std::string(1000, 'n'), error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(SystemMessage(EFBIG), error);
    EXPECT_EQ(old, ReadFile(path));
    EXPECT_EQ(1u, Dir.EntryCount());
}

TEST_F(AtomicFile, ReadingTellsMissingFromUnreadable) {
    std::string content = "stale", error;
    EXPECT_EQ(TReadResult::Missing, ReadWholeFile(Dir.File("none"), content, error));
    EXPECT_EQ("", content);
    EXPECT_EQ(SystemMessage(ENOENT), error);
    EXPECT_EQ(TReadResult::Failed, ReadWholeFile(Dir.Path().string(), content, error));
    EXPECT_EQ(SystemMessage(EISDIR), error);
    const std::string big(100000, '\x82');
    WriteFile(Dir.File("big"), big);
    EXPECT_EQ(TReadResult::Ok, ReadWholeFile(Dir.File("big"), content, error));
    EXPECT_EQ(big, content);
}

TEST(TextLines, SplitAtAnyLineEnd) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\r", {"a", ""}},
        {"\r\n\r\n", {"", ""}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", std::string("b\0c", 3), "d"}},
        {"\x95\x5C\r\n", {"\x95\x5C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.lines, SplitTextLines(c.text)) << c.text;
}

TEST_F(AtomicFile, ALongButValidNameIsSavedAndWhatACrashLeftGoes) {
    const std::string path = Dir.File(std::string(250, 'b') + ".npm"); // 254 bytes
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
    // Temporaries a crash left: of this file in the present and the earlier name form, and
    // one of another file that must stay.
    const std::string mine = TemporaryPrefix(path) + "abc123";
    const std::string other = TemporaryPrefix(Dir.File("other.npm")) + "abc123";
    WriteFile(Dir.File(mine), "crashed");
    WriteFile(Dir.File(other), "crashed");
    WriteFile(Dir.File(".x.npm.tmp123-4"), "crashed");
    ASSERT_TRUE(WriteFileAtomically(path, "second", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(Dir.File("x.npm"), "x", error)) << error;
    EXPECT_EQ("second", ReadFile(path));
    EXPECT_FALSE(std::filesystem::exists(Dir.File(mine)));
    EXPECT_FALSE(std::filesystem::exists(Dir.File(".x.npm.tmp123-4")));
    EXPECT_TRUE(std::filesystem::exists(Dir.File(other)));
    EXPECT_EQ(3u, Dir.EntryCount());
}

TEST_F(AtomicFile, OnlyRegularFilesAreRead) {
    const std::string fifo = Dir.File("ravelo.def");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::string content, error;
    EXPECT_EQ(TReadResult::Failed, ReadWholeFile(fifo, content, error)); // would block forever
    EXPECT_EQ(NotARegularFileMessage(), error);
    EXPECT_EQ(TReadResult::Failed, ReadWholeFile("/dev/zero", content, error)); // never ends
}

TEST_F(AtomicFile, KeepsADamagedOriginalBesideItEvenForALongName) {
    const std::string path = Dir.File(std::string(250, 'd') + ".def");
    const std::string bytes("whole\0file", 10);
    WriteFile(path, bytes);
    std::string first, second, error;
    ASSERT_TRUE(KeepDamagedOriginal(path, first, error)) << error;
    ASSERT_TRUE(KeepDamagedOriginal(path, second, error)) << error;
    EXPECT_NE(first, second) << "a second copy never overwrites the first";
    for (const std::string& backup : {first, second}) {
        EXPECT_EQ(bytes, ReadFile(backup));
        EXPECT_NE(std::string::npos, backup.find(".damaged-"));
        EXPECT_LE(std::filesystem::path(backup).filename().string().size(), 255u);
    }
    EXPECT_EQ(bytes, ReadFile(path));
}

TEST_F(AtomicFile, RenamingNeverReplacesAFile) {
    const std::string from = Dir.File("a.npm"), to = Dir.File("b.npm");
    WriteFile(from, "mine");
    WriteFile(to, "theirs");
    std::string error;
    EXPECT_FALSE(RenameNoReplace(from, to, error));
    EXPECT_EQ(SystemMessage(EEXIST), error);
    EXPECT_EQ("mine", ReadFile(from));
    EXPECT_EQ("theirs", ReadFile(to));

    std::filesystem::remove(to);
    ASSERT_TRUE(RenameNoReplace(from, to, error)) << error;
    EXPECT_EQ("mine", ReadFile(to));
    EXPECT_EQ(1u, Dir.EntryCount());
    EXPECT_FALSE(RenameNoReplace(from, Dir.File("c.npm"), error));
    EXPECT_EQ(SystemMessage(ENOENT), error);
}
