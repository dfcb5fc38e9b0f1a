#include "files/initparam.h"

#include "files/sjis.h"
#include "filesizelimit.h"
#include "scratchdir.h"

using namespace ravelo;
using namespace std::string_literals;

using InitParam = TScratchTest;

TEST_F(InitParam, FirstRunWritesTheDefaultsSorted) {
    const std::string path = Dir.File("ravelo.ini");
    {
        TInitParam p;
        p.Load(path);
        EXPECT_EQ(0, p.LastSiteIndex);
        EXPECT_EQ(TWindowState::Normal, p.WindowState);
        EXPECT_EQ(TWindowRect{}, p.WindowRect);
        EXPECT_EQ("Arial", p.NumFont.Name);
        EXPECT_EQ(16, p.NumFont.Size);
        EXPECT_EQ(TFontSpec{}, p.FixeFont);
    } // destroying it saves
    EXPECT_EQ("FIXEFONT=\"Sans Serif\",1,$80000008,0,9,0\r\n"
              "LASTQNUM=0\r\n"
              "NUMFONT=Arial,128,$80000008,1,16,0\r\n"
              "WINDOWINFO=0,0,0,0,0\r\n",
              ReadFile(path));
}

TEST_F(InitParam, LoadsHandWrittenLinesAndKeepsUnknownOnes) {
    const std::string path = Dir.File("ravelo.ini");
    WriteFile(path, "windowinfo=2,10,10,800,600\r\nlogdir= C:\\log \r\nMYKEY=kept\r\n"
                    "lastqnum=3\r\nnumfont=\r\nFIXEFONT=Courier,0,$FF,2,10,2\r\n");
    {
        TInitParam p;
        p.NumFont.Name = "Before";
        p.Load(path);
        EXPECT_EQ(TWindowState::Maximized, p.WindowState);
        EXPECT_EQ((TWindowRect{10, 10, 800, 600}), p.WindowRect);
        EXPECT_EQ(" C:\\log ", p.LogDir);
        EXPECT_EQ(3, p.LastSiteIndex);
        EXPECT_EQ("Before", p.NumFont.Name); // an empty NUMFONT leaves the font alone
        EXPECT_EQ("Courier", p.FixeFont.Name);
        EXPECT_EQ(0xFFu, p.FixeFont.Color);
        // Closing while maximized keeps the rectangle from before.
        p.CollectWindow(TWindowState::Maximized, {0, 0, 1024, 768});
        p.LastSiteIndex = -1;
        p.LogDir.clear();
        std::string error;
        EXPECT_TRUE(p.Save(&error)) << error;
        p.FileName.clear(); // the destructor must not write again
    }
    EXPECT_EQ("FIXEFONT=Courier,0,$0000FF,2,10,2\r\n"
              "LASTQNUM=-1\r\n"
              "MYKEY=kept\r\n"
              "NUMFONT=Before,1,$80000008,0,9,0\r\n"
              "WINDOWINFO=2,10,10,800,600\r\n",
              ReadFile(path));
}

TEST_F(InitParam, AHiddenSolveTimerIsTheOnlyStateWritten) {
    const std::string path = Dir.File("ravelo.ini");
    WriteFile(path, "LASTQNUM=2\r\n");
    {
        TInitParam p;
        p.Load(path);
        EXPECT_TRUE(p.ShowSolveTimer) << "a file from before the timer shows it";
        p.ShowSolveTimer = false;
    }
    EXPECT_NE(ReadFile(path).find("SOLVETIMER=0\r\n"), std::string::npos);
    {
        TInitParam p;
        p.Load(path);
        EXPECT_FALSE(p.ShowSolveTimer);
        p.ShowSolveTimer = true;
    }
    EXPECT_EQ(ReadFile(path).find("SOLVETIMER"), std::string::npos)
        << "showing it again leaves the file as it was before";
    for (const char* damaged : {"SOLVETIMER=x\r\n", "SOLVETIMER=\r\n"}) {
        WriteFile(path, damaged);
        TInitParam p;
        p.Load(path);
        p.FileName.clear();
        EXPECT_TRUE(p.ShowSolveTimer) << damaged;
    }
}

TEST_F(InitParam, DamagedValuesFallBackToDefaults) {
    const std::string path = Dir.File("ravelo.ini");
    WriteFile(path, "LASTQNUM=1x\nWINDOWINFO=5,1,2,3,4\nNUMFONT=Arial,128\n\xFF\xFE\x81"s);
    TInitParam p;
    p.Load(path);
    p.FileName.clear();
    EXPECT_EQ(0, p.LastSiteIndex);
    EXPECT_EQ(TWindowState::Normal, p.WindowState);
    EXPECT_EQ(TWindowRect{}, p.WindowRect);
    EXPECT_EQ(TFontSpec{}, p.NumFont); // a wrong field count leaves the font as it was
}

TEST_F(InitParam, AFailedSaveKeepsTheOldFile) {
    const std::string path = Dir.File("ravelo.ini");
    const std::string old = "LASTQNUM=4\r\nOTHER=" + std::string(200, 'x') + "\r\n";
    WriteFile(path, old);
    TInitParam p;
    p.Load(path);
    p.LastSiteIndex = 5;
    std::string error;
    bool ok = true;
    {
        TFileSizeLimit limit(32);
        ASSERT_TRUE(limit.Active());
        ok = p.Save(&error);
    }
    p.FileName.clear();
    EXPECT_FALSE(ok);
    EXPECT_EQ(SystemMessage(EFBIG), error);
    EXPECT_EQ(old, ReadFile(path));
    EXPECT_EQ(1u, Dir.EntryCount());
}

TEST_F(InitParam, AnUnreadableFileIsNeitherFatalNorOverwritten) {
    const std::string path = Dir.File("ravelo.ini");
    std::filesystem::create_directory(path); // exists, but cannot be read as a file
    TInitParam p;
    p.Load(path);
    EXPECT_EQ(0, p.LastSiteIndex);
    std::string error;
    EXPECT_FALSE(p.Save(&error));
    EXPECT_EQ(SystemMessage(EISDIR), error);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    p.FileName.clear();
}

// What follows a NUL is not read, so replacing the file would lose it without a word.
TEST_F(InitParam, AFileReadUpToANulIsReportedAndKeptBesideItBeforeItIsReplaced) {
    const std::string path = Dir.File("ravelo.ini");
    const std::string damaged = "LASTQNUM=3\r\nLOGDIR=x\0y\r\nOTHER=lost?\r\n"s;
    WriteFile(path, damaged);
    TInitParam p;
    p.Load(path);
    EXPECT_EQ(3, p.LastSiteIndex);
    EXPECT_TRUE(p.LoadProblem.starts_with(Sjis("データが読込めません!") + "\n" + path + "\n" +
                                          Sjis("2 行目に NUL 文字があります")))
        << p.LoadProblem;

    // A copy that cannot be made keeps the file from being replaced.
    std::string error;
    {
        TFileSizeLimit limit(8);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(p.Save(&error));
    }
    EXPECT_EQ(SystemMessage(EFBIG), error);
    EXPECT_EQ(damaged, ReadFile(path));
    EXPECT_EQ(1u, Dir.EntryCount());

    ASSERT_TRUE(p.Save(&error)) << error;
    std::vector<std::filesystem::path> copies;
    for (const auto& e : std::filesystem::directory_iterator(Dir.Path()))
        if (e.path().filename().string().starts_with("ravelo.ini.damaged-"))
            copies.push_back(e.path());
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(damaged, ReadFile(copies[0]));
    EXPECT_EQ(std::string::npos, ReadFile(path).find('\0'));
    ASSERT_TRUE(p.Save(&error)) << error;
    EXPECT_EQ(2u, Dir.EntryCount()) << "the file read whole now needs no copy";
    p.FileName.clear();
}

TEST(WindowPlacement, ComputesTheStartPosition) {
    using S = TWindowState;
    using F = TFrameKind;
    const TWindowGeometry designed{100, 50, 400, 300};
    const struct {
        const char* what;
        S state;
        TWindowRect rect;
        F frame;
        int32_t sw, sh;
        bool moved;
        TWindowGeometry result;
    } cases[] = {
        {"fixed frame pushed back on screen",
         S::Normal,
         {5000, 5000, 5400, 5300},
         F::Single,
         1024,
         768,
         true,
         {624, 468, 400, 300}},
        {"maximized keeps its place",
         S::Maximized,
         {10, 10, 800, 600},
         F::Sizeable,
         1024,
         768,
         false,
         designed},
        {"no position stored",
         S::Normal,
         {100, 100, 100, 400},
         F::Single,
         1024,
         768,
         false,
         designed},
        {"sizeable takes the rectangle",
         S::Normal,
         {10, 20, 810, 620},
         F::Sizeable,
         1920,
         1080,
         true,
         {10, 20, 800, 600}},
        {"size tool window too",
         S::Minimized,
         {10, 20, 110, 70},
         F::SizeToolWin,
         1920,
         1080,
         true,
         {10, 20, 100, 50}},
        {"only left and top for a dialog",
         S::Normal,
         {10, 20, 810, 620},
         F::Dialog,
         1920,
         1080,
         true,
         {10, 20, 400, 300}},
        {"zero height becomes a third",
         S::Normal,
         {0, 0, 300, 0},
         F::Sizeable,
         1200,
         900,
         true,
         {0, 0, 300, 300}},
        {"negative height becomes a third",
         S::Normal,
         {0, 500, 300, 0},
         F::Sizeable,
         1200,
         900,
         true,
         {0, 500, 300, 300}},
        {"larger than the screen ends at 0",
         S::Normal,
         {50, 60, 2050, 1660},
         F::Sizeable,
         1024,
         768,
         true,
         {0, 0, 2000, 1600}},
        {"negative place",
         S::Normal,
         {-300, -200, 100, 0},
         F::Single,
         1024,
         768,
         true,
         {0, 0, 400, 300}},
        {"extreme values stay in range",
         S::Normal,
         {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
         F::Sizeable,
         1024,
         768,
         true,
         {0, 0, INT32_MAX, INT32_MAX}},
    };
    for (const auto& c : cases) {
        TWindowGeometry g = designed;
        EXPECT_EQ(c.moved, ComputeWindowGeometry(c.state, c.rect, c.frame, c.sw, c.sh, g))
            << c.what;
        EXPECT_EQ(c.result, g) << c.what;
    }
    TInitParam p;
    p.WindowRect = {5000, 5000, 5400, 5300};
    TWindowGeometry g = designed;
    EXPECT_TRUE(p.PlaceWindow(F::Single, 1024, 768, g));
    EXPECT_EQ(1024, g.Left + g.Width);
    EXPECT_EQ(768, g.Top + g.Height);
    p.CollectWindow(S::Normal, {1, 2, 30, 40});
    EXPECT_EQ((TWindowRect{1, 2, 31, 42}), p.WindowRect);
}
