#include "files/quizlist.h"

#include "files/atomicfile.h"
#include "files/sjis.h"
#include "filesizelimit.h"
#include "recordingsink.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <vector>

using namespace ravelo;

namespace {

std::string Cells(std::initializer_list<std::pair<int, int>> fixed) {
    std::array<uint16_t, 81> cells{};
    for (auto [i, w] : fixed) cells[static_cast<size_t>(i)] = static_cast<uint16_t>(w);
    return CellsToText(cells);
}

std::vector<int32_t> Keys(const TQuizList& list) {
    std::vector<int32_t> keys;
    for (int i = 0; i < list.Count(); ++i) keys.push_back(list.GetRecord(i).Key);
    return keys;
}

long LineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

bool Same(const TDataInfo& a, const TDataInfo& b) {
    return a.Key == b.Key && a.Flag == b.Flag && a.Text == b.Text && a.Data == b.Data;
}

// The records of tests/data/books/sample.npm.
std::vector<TDataInfo> SampleRecords() {
    return {
        {16, 0, Cells({{0, 0x8010}}), ""},
        {17, 1, Cells({{0, 0x8010}, {40, 0x4040}, {80, 0xC001}}),
         "A@2:7,B:0:0," + Sjis("ア") + "#3:3,"},
        {33, 0, Cells({}), "Q\"@1:1,T\\@2:2,"},
        {15999, 1,
         Cells({{0, 0x8100},
                {1, 0x8080},
                {2, 0x8040},
                {3, 0x8020},
                {4, 0x8010},
                {5, 0x8008},
                {6, 0x8004},
                {7, 0x8002},
                {8, 0x8001}}),
         "Z:8:8,"},
    };
}

const std::string Open16 = "16,0,\"" + Cells({}) + "\",,";

} // namespace

class QuizList : public TScratchTest {
protected:
    void SetUp() override {
        TScratchTest::SetUp();
        List.MessageSink = &Sink;
    }
    TQuizList List;
    TRecordingSink Sink;
};

TEST_F(QuizList, ReadingABook) {
    struct TCase {
        const char* what;
        std::string file;
        std::vector<int32_t> keys;
        std::string failure; // the message's last line, empty for none
    };
    const std::string a = ",0,\"" + Cells({}) + "\",,\r\n";
    const std::vector<TCase> cases = {
        {"out of key order", "33" + a + "16" + a + "17" + a, {16, 17, 33}, ""},
        {"skipped lines", "Internet:x,y\r\n\r\n \t \r\n16" + a + "Internet:\n", {16}, ""},
        {"lone LF and CR", "33,0,,,\n16,0,,,\r17,0,,,", {16, 17, 33}, ""},
        {"bad key", "16" + a + "ab" + a + "17" + a, {16}, "'ab'" + Sjis(" は整数ではありません")},
        {"blank before Internet",
         "16" + a + " Internet:" + a,
         {16},
         "'Internet:'" + Sjis(" は整数ではありません")},
        {"key past 999-15, skipped",
         "16" + a + "16000" + a + "17" + a,
         {16, 17},
         "'16000'" + Sjis(" は問題番号のキーではありません")},
        {"key past 32 bits, skipped rather than wrapped onto 16",
         "17" + a + "4294967312" + a + "33" + a,
         {17, 33},
         "'4294967312'" + Sjis(" は問題番号のキーではありません")},
        {"negative keys, told once",
         "-16" + a + "17" + a + "-1" + a,
         {17},
         "'-16'" + Sjis(" は問題番号のキーではありません（ほか 1 行）")},
        {"NUL in a line",
         "16" + a + std::string("17,0,x\0y,,\r\n", 12) + "33" + a,
         {16},
         "2" + Sjis(" 行目に NUL 文字があります")},
        {"NUL in a key", std::string("1\0", 2) + a, {}, "1" + Sjis(" 行目に NUL 文字があります")},
        {"undecodable field, cut",
         "\x81\x20" + std::string(100, 'z') + a,
         {},
         "'\\x81\\x20" + std::string(39, 'z') + "...'" + Sjis(" は整数ではありません")},
        {"short lines", "16\r\n17,1\r\n", {16, 17}, ""},
    };
    for (const TCase& c : cases) {
        Sink.Messages.clear();
        WriteFile(Dir.File("b.npm"), c.file);
        List.OpenBook(Dir.File("b.npm"));
        EXPECT_EQ(c.keys, Keys(List)) << c.what;
        EXPECT_FALSE(List.Changed) << c.what;
        if (c.failure.empty()) {
            EXPECT_TRUE(Sink.Texts().empty()) << c.what;
        } else {
            EXPECT_EQ((std::vector<std::string>{Sjis("データが読込めません!") + "\n" +
                                                Dir.File("b.npm") + "\n" + c.failure}),
                      Sink.Texts())
                << c.what;
        }
    }
}

// Whatever stopped the reading, the first save keeps the whole original beside the book and
// says where; later saves just write.
TEST_F(QuizList, APartlyReadBookIsKeptBesideItBeforeItsFirstSave) {
    const std::string a = ",0,\"" + Cells({}) + "\",,\r\n";
    const std::string damaged[] = {"16" + a + "ab" + a + "17" + a, "16" + a + "99999" + a,
                                   "16" + a + "4294967312" + a,
                                   "16" + a + std::string("1\0", 2) + a};
    for (const std::string& file : damaged) {
        TScratchDir dir;
        const std::string path = dir.File("b.npm");
        WriteFile(path, file);
        TRecordingSink sink;
        TQuizList list;
        list.MessageSink = &sink;
        list.OpenBook(path);
        EXPECT_TRUE(list.ReadInPart());
        list.StoreRecord({32, 0, Cells({}), ""});
        list.WriteBook();
        ASSERT_EQ(2u, dir.EntryCount()) << file;
        std::string backup;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().filename() != "b.npm") backup = e.path().string();
        EXPECT_EQ(file, ReadFile(backup));
        EXPECT_TRUE(
            std::filesystem::path(backup).filename().string().starts_with("b.npm.damaged-"));
        EXPECT_TRUE(sink.Texts().back().ends_with("\n" + backup)) << sink.Texts().back();
        EXPECT_EQ(2, LineCount(ReadFile(path)));

        list.StoreRecord({48, 0, Cells({}), ""});
        list.WriteBook();
        EXPECT_EQ(2u, dir.EntryCount()) << "only the first save keeps a copy";
    }
}

TEST_F(QuizList, TheLaterOfTwoLinesWithOneKeyWins) {
    WriteFile(Dir.File("b.npm"), "16,0,first,,\r\n17,0,x,,\r\n16,1,second,,\r\n");
    List.OpenBook(Dir.File("b.npm"));
    ASSERT_EQ((std::vector<int32_t>{16, 17}), Keys(List));
    EXPECT_EQ("second", List.GetRecord(0).Text);
    EXPECT_EQ(1, List.GetRecord(0).Flag);
}

TEST_F(QuizList, MissingAndUnreadableFiles) {
    List.OpenBook(Dir.File("none.npm"));
    EXPECT_EQ(0, List.Count());
    EXPECT_TRUE(Sink.Texts().empty());
    EXPECT_EQ(Dir.File("none.npm"), List.Path);

    std::filesystem::create_directory(Dir.File("folder.npm"));
    List.OpenBook(Dir.File("folder.npm"));
    ASSERT_EQ(1u, Sink.Texts().size());
    EXPECT_EQ(Sjis("データが読込めません!") + "\n" + Dir.File("folder.npm") + "\n" +
                  Sjis("ファイルではなくフォルダです"),
              Sink.Texts()[0]);
    EXPECT_FALSE(List.Changed);

    // The same folder as the file to write: the message names it as well.
    List.StoreRecord({16, 0, Cells({}), ""});
    List.WriteBook();
    ASSERT_EQ(2u, Sink.Texts().size());
    EXPECT_EQ(Sjis("データが書込めません!") + "\n" + Dir.File("folder.npm") + "\n" +
                  Sjis("ファイルではなくフォルダです"),
              Sink.Texts()[1]);
    EXPECT_EQ(Sjis("ファイルではなくフォルダです"), List.WriteError());
}

// A name of 6,000 characters must not make the message box wider than the screen.
TEST_F(QuizList, AMessageShortensALongPathInTheMiddle) {
    std::string name;
    for (int i = 0; i < 6000; ++i) name += "問";
    const std::string path = Dir.File(name + ".npm");
    List.OpenBook(path);
    ASSERT_EQ(1u, Sink.Texts().size());
    const std::string text = SjisToUtf8(Sink.Texts()[0]);
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }();
    ASSERT_EQ(3u, lines.size()) << text;
    EXPECT_EQ("データが読込めません!", lines[0]);
    EXPECT_EQ("ファイル名が長すぎます", lines[2]);
    const auto characters = std::count_if(lines[1].begin(), lines[1].end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    EXPECT_EQ(80, characters);
    EXPECT_TRUE(lines[1].starts_with(Dir.Path().string())) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("問問問問.npm")) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find("…"));
}

TEST_F(QuizList, StoreReplaceAndRemove) {
    EXPECT_EQ(0, List.StoreRecord({33, 0, "c", ""}));
    EXPECT_EQ(1, List.StoreRecord({16, 0, "a", ""})); // appended at 1, then sorted
    EXPECT_EQ(2, List.StoreRecord({17, 0, "b", ""}));
    EXPECT_EQ((std::vector<int32_t>{16, 17, 33}), Keys(List));
    List.Changed = false;
    EXPECT_EQ(1, List.StoreRecord({17, 1, "B", ""})); // replaced in place
    EXPECT_TRUE(List.Changed);
    EXPECT_EQ(3, List.Count());
    EXPECT_EQ("B", List.GetRecord(1).Text);
    List.Changed = false;
    EXPECT_TRUE(List.RemoveRecord(0));
    EXPECT_TRUE(List.Changed);
    EXPECT_EQ((std::vector<int32_t>{17, 33}), Keys(List));
}

TEST_F(QuizList, WritesTheSampleBookByteForByte) {
    const std::string fixture = ReadFile(std::string(RAVELO_TEST_DATA_DIR) + "/books/sample.npm");
    List.OpenBook(Dir.File("new.npm"));
    const std::vector<TDataInfo> records = SampleRecords();
    for (auto it = records.rbegin(); it != records.rend(); ++it) List.StoreRecord(*it);
    List.WriteIfChanged();
    EXPECT_FALSE(List.Changed);
    EXPECT_EQ(fixture, ReadFile(Dir.File("new.npm")));

    TQuizList back;
    back.OpenBook(std::string(RAVELO_TEST_DATA_DIR) + "/books/sample.npm");
    ASSERT_EQ(static_cast<int>(records.size()), back.Count());
    for (int i = 0; i < back.Count(); ++i)
        EXPECT_TRUE(Same(records[static_cast<size_t>(i)], back.GetRecord(i))) << i;
    EXPECT_TRUE(Sink.Texts().empty());
}

TEST_F(QuizList, StrangeNamesTextsSurviveWritingAndReading) {
    const std::string names = "a\\b@1:1,t\tq\"x@2:2,\\t@3:3, s@4:4,\\";
    List.OpenBook(Dir.File("b.npm"));
    List.StoreRecord({16, 0, Cells({}), names});
    List.WriteBook();
    TQuizList back;
    back.OpenBook(Dir.File("b.npm"));
    ASSERT_EQ(1, back.Count());
    EXPECT_EQ(names, back.GetRecord(0).Data);
}

TEST_F(QuizList, WriteBookWithoutPathWritesNothing) {
    List.StoreRecord({16, 0, "", ""});
    List.WriteBook();
    EXPECT_TRUE(List.Changed);
    EXPECT_EQ(0u, Dir.EntryCount());
}

TEST_F(QuizList, AFailedSaveKeepsTheOldFileAndClearsChanged) {
    WriteFile(Dir.File("b.npm"), Open16 + "\r\n");
    List.OpenBook(Dir.File("b.npm"));
    for (int key = 17; key < 2000; ++key) List.StoreRecord({key, 0, Cells({}), ""});

    {
        TFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        List.WriteIfChanged();
    }

    EXPECT_FALSE(List.Changed);
    EXPECT_EQ(Open16 + "\r\n", ReadFile(Dir.File("b.npm")));
    ASSERT_EQ(1u, Sink.Texts().size());
    EXPECT_EQ(Sjis("データが書込めません!") + "\n" + Dir.File("b.npm") + "\n" +
                  Sjis("ファイルが大きすぎます"),
              Sink.Texts()[0]);
    EXPECT_EQ(1u, Dir.EntryCount()); // no temporary left behind
}

TEST_F(QuizList, ARecoveryCopyHoldsTheBookAndReplacesNoFile) {
    List.OpenBook(Dir.File("Puzzles-Weekly.npm"));
    List.StoreRecord({17, 1, Cells({{0, 0x8010}}), "A@1:1,"});
    List.StoreRecord({16, 0, Cells({}), ""});
    const std::string folder = Dir.File("recovered/deeper");
    std::string first, second, error;
    ASSERT_TRUE(List.WriteRecoveryCopy(folder, first, error)) << error;
    ASSERT_TRUE(List.WriteRecoveryCopy(folder, second, error)) << error;
    EXPECT_NE(first, second) << "a copy made within the same second stays";
    List.WriteBook();
    const std::regex name(R"(Puzzles-Weekly-\d{8}-\d{6}(-2)?\.npm)");
    for (const std::string& copy : {first, second}) {
        EXPECT_EQ(folder, std::filesystem::path(copy).parent_path().string());
        EXPECT_TRUE(std::regex_match(std::filesystem::path(copy).filename().string(), name))
            << copy;
        EXPECT_EQ(ReadFile(Dir.File("Puzzles-Weekly.npm")), ReadFile(copy));
    }

    // A name too long for a file of its own still gives a copy's name that fits.
    std::string longName;
    for (int i = 0; i < 84; ++i) longName += "問";
    List.Path = Dir.File(longName + ".npm");
    ASSERT_TRUE(List.WriteRecoveryCopy(folder, first, error)) << error;
    const std::string copyName = std::filesystem::path(first).filename().string();
    EXPECT_LE(copyName.size(), 255u);
    EXPECT_TRUE(copyName.starts_with("問問問")) << copyName;

    // A file where the folder should be: nothing is written, and the reason is told.
    WriteFile(Dir.File("blocked"), "x");
    EXPECT_FALSE(List.WriteRecoveryCopy(Dir.File("blocked/recovered"), first, error));
    EXPECT_EQ(SystemMessage(ENOTDIR), error);
}

TEST_F(QuizList, OpeningAnotherBookWritesOnlyAChangedOne) {
    WriteFile(Dir.File("a.npm"), Open16 + "\r\n");
    List.OpenBook(Dir.File("a.npm"));
    List.StoreRecord({32, 0, Cells({}), ""});
    List.OpenBook(Dir.File("b.npm")); // writes a.npm first
    EXPECT_EQ(2, LineCount(ReadFile(Dir.File("a.npm"))));

    List.OpenBook(Dir.File("a.npm"));
    List.StoreRecord({48, 0, Cells({}), ""});
    List.ReleaseBook();
    EXPECT_EQ(0, List.Count());
    EXPECT_EQ("", List.Path);
    List.OpenBook(Dir.File("b.npm"));
    EXPECT_EQ(2, LineCount(ReadFile(Dir.File("a.npm"))));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("b.npm")));
}

// Another program (a file-sync tool, a second window) wrote the book after it was read here:
// its version is kept beside the book before ours replaces it, and the user is told where.
TEST_F(QuizList, ABookChangedOnDiskSinceItWasReadIsKeptBesideItBeforeTheSave) {
    const std::string theirs = "17,0,\"" + Cells({}) + "\",,\r\n";
    const struct {
        const char* label;
        bool existed; // the file was there when the book was opened
    } cases[] = {{"changed", true}, {"made meanwhile", false}};
    for (const auto& c : cases) {
        TScratchDir dir;
        const std::string path = dir.File("b.npm");
        if (c.existed) WriteFile(path, Open16 + "\r\n");
        TRecordingSink sink;
        TQuizList list;
        list.MessageSink = &sink;
        list.OpenBook(path);
        WriteFile(path, theirs);
        list.StoreRecord({32, 0, Cells({}), ""});
        list.WriteBook();

        ASSERT_EQ(2u, dir.EntryCount()) << c.label;
        std::string backup;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            if (e.path().filename() != "b.npm") backup = e.path().string();
        EXPECT_TRUE(std::filesystem::path(backup).filename().string().starts_with("b.npm.changed-"))
            << backup;
        EXPECT_EQ(theirs, ReadFile(backup)) << c.label;
        EXPECT_EQ(c.existed ? 2 : 1, LineCount(ReadFile(path))) << c.label;
        ASSERT_EQ(1u, sink.Messages.size()) << c.label;
        EXPECT_EQ(TMessageKind::Warning, sink.Messages[0].first);
        EXPECT_TRUE(sink.Texts()[0].ends_with("\n" + backup)) << sink.Texts()[0];

        // What this save wrote is the version the next save compares with.
        list.StoreRecord({48, 0, Cells({}), ""});
        list.WriteBook();
        EXPECT_EQ(2u, dir.EntryCount()) << c.label;
        EXPECT_EQ(1u, sink.Messages.size()) << c.label;
    }
}

TEST_F(QuizList, AFieldThatWouldReadBackOtherwiseLeavesTheFileAsItWas) {
    WriteFile(Dir.File("b.npm"), Open16 + "\r\n");
    List.OpenBook(Dir.File("b.npm"));
    List.StoreRecord({32, 0, Cells({}), "A@1:1\r\n16,0,x,"});
    List.WriteBook();
    EXPECT_EQ(Open16 + "\r\n", ReadFile(Dir.File("b.npm")));
    ASSERT_EQ(1u, Sink.Texts().size());
    EXPECT_TRUE(Sink.Texts()[0].starts_with(Sjis("データが書込めません!") + "\n"));
    EXPECT_EQ(std::string::npos, Sink.Texts()[0].find("A@1:1")) << "the field is never quoted";
    EXPECT_EQ(1u, Dir.EntryCount());
}

TEST(QuizCells, CellTextRoundTripAndDamage) {
    std::array<uint16_t, 81> cells{};
    cells[0] = 0x8010;
    cells[1] = 0x0010; // an open cell's candidates are not stored
    cells[2] = 0x4040;
    cells[80] = 0xC001;
    const std::string text = CellsToText(cells);
    EXPECT_EQ(81, std::count(text.begin(), text.end(), ','));
    EXPECT_TRUE(text.starts_with("32784,0,16448,0,"));
    EXPECT_TRUE(text.ends_with(",49153,"));

    struct TCase {
        std::string text;
        std::array<uint16_t, 3> first; // the first three cells afterwards
        bool fails;
    };
    const std::vector<TCase> cases = {
        {"256,3,16448,", {0x8100, 3, 0x4040}, false}, // a lone candidate becomes given
        {"", {0, 0, 0}, false},
        {"32784", {0x8010, 0, 0}, false},
        {"256,x,2,", {0x8100, 0, 0}, true},
        {"256,32771,", {0x8100, 0, 0}, true},      // an origin with two digits
        {"256,32768,", {0x8100, 0, 0}, true},      // an origin without a digit
        {"256,512,", {0x8100, 0, 0}, true},        // bit 9
        {"256,65792,", {0x8100, 0, 0}, true},      // beyond 16 bits
        {"256,4294967297,", {0x8100, 0, 0}, true}, // beyond 32 bits: not the candidate 9
        {"256,-1,", {0x8100, 0, 0}, true},
    };
    for (const TCase& c : cases) {
        std::array<uint16_t, 81> out{};
        bool failed = false;
        try {
            TextToCells(c.text, out);
        } catch (const TConversionError&) {
            failed = true;
        }
        EXPECT_EQ(c.fails, failed) << c.text;
        EXPECT_EQ(c.first, (std::array<uint16_t, 3>{out[0], out[1], out[2]})) << c.text;
    }
}

TEST(QuizCells, KeysAndTheirTexts) {
    EXPECT_EQ(195, QuizKeyOf(12, 3));
    EXPECT_EQ(12, QuizNumberOf(195));
    EXPECT_EQ(3, SubNumberOf(195));
    EXPECT_EQ(-16, QuizKeyOf(-1, 0)) << "no quiz chosen: a key that no book holds";
    EXPECT_EQ("1", QuizKeyText(16));
    EXPECT_EQ("1-1", QuizKeyText(17));
    EXPECT_EQ("999-15", QuizKeyText(MaxQuizKey));
    EXPECT_EQ("0", QuizKeyText(0));
}
