// ravelo-analyse with quiz books: importing puzzles into a book and analysing a book as the
// program reads it.
#include "puzzlecorpus.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

class AnalyseBook : public TScratchTest {
protected:
    std::string Book(const char* name = "b.npm") const { return Dir.File(name); }
};

const std::string Solved =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

} // namespace

TEST_F(AnalyseBook, ImportAndAnalyseGiveTheExpectedRunWithQuizNumbers) {
    for (const TCorpus& corpus : Corpora()) {
        const std::vector<std::string> expected = corpus.Lines("expected/hard.run.txt");
        const std::string book = Book((corpus.Name + ".npm").c_str());
        const TToolResult import =
            RunTool(AnalyseTool, {"--to-book", book, corpus.Path("hard.txt")});
        ASSERT_EQ(0, import.Status) << import.Err;
        const TToolResult analysed = RunTool(AnalyseTool, {"--book", book});
        ASSERT_EQ(0, analysed.Status) << analysed.Err;
        const std::vector<std::string> got = Lines(analysed.Out);
        ASSERT_EQ(expected.size(), got.size()) << corpus.Dir;
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(std::to_string(i + 1) + " " + expected[i], got[i])
                << corpus.Dir << " quiz " << i + 1;
    }
}

TEST_F(AnalyseBook, ImportNumbersOnAndSkipsBadLines) {
    WriteFile(Book(), "32,0,,,\r\n17,0,,,\r\n");
    const std::string input = Solved + "\nnot a puzzle\n" + Solved + "\n";
    const TToolResult r = RunTool(AnalyseTool, {"--to-book", Book(), "--cross", "-"}, input);
    EXPECT_EQ(1, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("standard input:2:")) << r.Err;
    const std::vector<std::string> lines = Lines(ReadFile(Book()));
    ASSERT_EQ(4u, lines.size());
    EXPECT_TRUE(lines[2].starts_with("48,1,\"")) << lines[2]; // quiz 3, cross
    EXPECT_TRUE(lines[3].starts_with("64,1,\"")) << lines[3];

    const TToolResult book = RunTool(AnalyseTool, {"--check", "--book", Book()});
    EXPECT_EQ(0, book.Status) << book.Err;
    const std::vector<std::string> out = Lines(book.Out);
    ASSERT_EQ(4u, out.size());
    EXPECT_TRUE(out[0].starts_with("1-1 ")) << out[0];
    EXPECT_TRUE(out[1].starts_with("2 ")) << out[1];
    EXPECT_TRUE(out[3].ends_with(" 81 open")) << out[3]; // its diagonals clash in cross mode
}

TEST_F(AnalyseBook, ImportStopsBeforeWritingWhenItWouldPassQuiz999) {
    const std::string before = "15968,0,,,\r\n"; // quiz 998
    WriteFile(Book(), before);
    const TToolResult r =
        RunTool(AnalyseTool, {"--to-book", Book()}, Solved + "\n" + Solved + "\n");
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("999")) << r.Err;
    EXPECT_EQ(before, ReadFile(Book()));
}

TEST_F(AnalyseBook, ADamagedBookIsReportedAndWhatWasReadIsAnalysed) {
    const std::string good = "16,0,\"33024,\",,\r\n";
    WriteFile(Book(), good + "x1,0,,,\r\n32,0,,,\r\n");
    const TToolResult r = RunTool(AnalyseTool, {"--book", Book()});
    EXPECT_NE(0, r.Status);
    EXPECT_EQ(1u, Lines(r.Out).size());
    EXPECT_TRUE(r.Out.starts_with("1 ")) << r.Out;
    EXPECT_EQ(
        (std::vector<std::string>{"データが読込めません!", Book(), "'x1' は整数ではありません"}),
        Lines(r.Err));

    // Importing into it would lose the unread quizzes: the book is left alone.
    const std::string bytes = ReadFile(Book());
    const TToolResult import = RunTool(AnalyseTool, {"--to-book", Book()}, Solved + "\n");
    EXPECT_EQ(2, import.Status);
    EXPECT_EQ(bytes, ReadFile(Book()));
}

TEST_F(AnalyseBook, MissingBookAndHelp) {
    const TToolResult r = RunTool(AnalyseTool, {"--book", Book("none.npm")});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("none.npm")) << r.Err;
    EXPECT_FALSE(fs::exists(Book("none.npm")));

    const TToolResult help = RunTool(AnalyseTool, {"--help"});
    EXPECT_NE(std::string::npos, help.Out.find("--book BOOK"));
    EXPECT_NE(std::string::npos, help.Out.find("--to-book BOOK"));
}
