#include "files/initfile.h"

#include "scratchdir.h"

using namespace ravelo;
using namespace std::string_literals;

using InitFile = TScratchTest;

TEST_F(InitFile, ReadsLinesEndingInAnyWayAndStopsAtNul) {
    const std::string path = Dir.File("a.ini");
    WriteFile(path, "lastqnum=7\rLogDir=\nOTHER\r\nLASTQNUM=9\r\n\0NUMFONT=x\r\n"s);
    TInitFile f(path);
    EXPECT_EQ((std::vector<std::string>{"lastqnum=7", "LogDir=", "OTHER", "LASTQNUM=9"}),
              f.Lines());
    EXPECT_EQ(7, f.ReadInteger("LASTQNUM", 0));    // case-insensitive, first match wins
    EXPECT_EQ("", f.ReadString("LOGDIR", "dflt")); // present but empty is not the default
    EXPECT_EQ("dflt", f.ReadString("NUMFONT", "dflt"));
    EXPECT_EQ("dflt", f.ReadString("OTHER", "dflt")); // a line without "=" has no key
    EXPECT_FALSE(f.Modified());
}

TEST_F(InitFile, WritesReplaceTheFirstMatchAndSaveSortedWithCrLf) {
    const std::string path = Dir.File("b.ini");
    WriteFile(path,
              "zeta=1\nwindowinfo=old\nWINDOWINFO=second\nalpha\n=odd\n\nlogdir=a\nLOGDIR=b\n");
    {
        TInitFile f(path);
        f.WriteString("WINDOWINFO", "0,1,2,3,4");
        f.WriteString("ZETA", "");    // removes the line
        f.WriteString("NOTHERE", ""); // nothing to remove
        f.WriteString("LOGDIR", "");  // every line of the key goes
        f.WriteInteger("LASTQNUM", -1);
        f.WriteString("Beta", "b=c");
        EXPECT_EQ("b=c", f.ReadString("BETA", ""));
        f.Sort();
        EXPECT_TRUE(f.Modified());
    }
    // The second WINDOWINFO line went with the write: sorted first, it would have been read.
    EXPECT_EQ("\r\n=odd\r\nalpha\r\nBeta=b=c\r\nLASTQNUM=-1\r\nWINDOWINFO=0,1,2,3,4\r\n",
              ReadFile(path));
}

TEST_F(InitFile, NothingStoredNothingWritten) {
    const std::string path = Dir.File("c.ini");
    WriteFile(path, "A=1\n");
    {
        TInitFile f(path);
        f.ReadInteger("A", 0);
    }
    EXPECT_EQ("A=1\n", ReadFile(path));
    {
        TInitFile none("");
        none.WriteString("A", "1");
        std::string error;
        EXPECT_TRUE(none.Flush(error));
    }
    EXPECT_EQ(1u, Dir.EntryCount());
}

TEST_F(InitFile, IntegersFallBackToTheDefault) {
    const std::string path = Dir.File("d.ini");
    WriteFile(path, "HEX=$80000008\nOX=0x1F\nBAD=12a\nEMPTY=\nBIG=2147483648\nNEG= -3\n");
    TInitFile f(path);
    EXPECT_EQ(static_cast<int32_t>(0x80000008u), f.ReadInteger("HEX", 0));
    EXPECT_EQ(31, f.ReadInteger("OX", 0));
    EXPECT_EQ(-3, f.ReadInteger("NEG", 0));
    for (const char* key : {"BAD", "EMPTY", "BIG", "MISSING"}) EXPECT_EQ(5, f.ReadInteger(key, 5));
}

TEST(WindowValue, FormsAndFallback) {
    EXPECT_EQ("2,10,10,800,600", WindowValue(TWindowState::Maximized, {10, 10, 800, 600}));
    EXPECT_EQ("0,-5,0,0,0", WindowValue(static_cast<TWindowState>(7), {-5, 0, 0, 0}));
    const struct {
        std::string value;
        bool ok;
        TWindowState state;
        TWindowRect rect;
    } cases[] = {
        {"2,10,10,800,600", true, TWindowState::Maximized, {10, 10, 800, 600}},
        {"1, -4,$10,7,8", true, TWindowState::Minimized, {-4, 16, 7, 8}},
        {"0,1,2", false, TWindowState::Normal, {}},
        {"0,1,2,3,4,5", false, TWindowState::Normal, {}},
        {"3,1,2,3,4", false, TWindowState::Normal, {}},
        {"-1,1,2,3,4", false, TWindowState::Normal, {}},
        {"0,1,2,3,x", false, TWindowState::Normal, {}},
        {"", false, TWindowState::Normal, {}},
    };
    for (const auto& c : cases) {
        TWindowState state = TWindowState::Minimized;
        TWindowRect rect{9, 9, 9, 9};
        EXPECT_EQ(c.ok, ParseWindowValue(c.value, state, rect)) << c.value;
        EXPECT_EQ(c.state, state) << c.value;
        EXPECT_EQ(c.rect, rect) << c.value;
    }
}

TEST(FontValue, WritesAndReadsBack) {
    TFontSpec red;
    red.Name = "Times New Roman";
    red.Charset = 0x180; // only the low 8 bits are written
    red.Color = 0x0000FF;
    red.Style = TFontSpec::Bold | TFontSpec::StrikeOut;
    red.Size = 11;
    red.Pitch = TFontPitch::Fixed;
    EXPECT_EQ("\"Times New Roman\",128,$0000FF,9,11,2", FontValue(red));
    TFontSpec back;
    ASSERT_TRUE(ApplyFontValue(FontValue(red), back));
    red.Charset = 128;
    EXPECT_EQ(red, back);

    TFontSpec sys;
    sys.Name = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";
    EXPECT_EQ("\"\x82\x6C\x82\x72 \x96\xBE\x92\xA9\",1,$80000008,0,9,0", FontValue(sys));
}

TEST(FontValue, OnlySixWellFormedFieldsApply) {
    for (const std::string bad : {"Arial,128,$80000008,1,16", "Arial,128,$80000008,1,16,0,7", "",
                                  "Arial,128,$8000000G,1,16,0", "Arial,128,$80000008,1,big,0"}) {
        TFontSpec f;
        EXPECT_FALSE(ApplyFontValue(bad, f)) << bad;
        EXPECT_EQ(TFontSpec{}, f) << bad;
    }
    TFontSpec f;
    ASSERT_TRUE(ApplyFontValue("\"Arial\",128,$80000008,1,16,0", f));
    EXPECT_EQ("Arial", f.Name);
    EXPECT_EQ(128, f.Charset);
    EXPECT_EQ(TFontSpec::WindowTextColor, f.Color);
    EXPECT_EQ(TFontSpec::Bold, f.Style);
    EXPECT_EQ(16, f.Size);
    EXPECT_EQ(TFontPitch::Default, f.Pitch);
    ASSERT_TRUE(ApplyFontValue(",0,$00FF00,31,8,7", f));
    EXPECT_EQ("", f.Name);
    EXPECT_EQ(15, f.Style);
    EXPECT_EQ(TFontPitch::Default, f.Pitch);
    ASSERT_TRUE(ApplyFontValue("a,0,0,0,8,1", f));
    EXPECT_EQ(TFontPitch::Variable, f.Pitch);
}
