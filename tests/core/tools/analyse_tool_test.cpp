// Runs the built ravelo-analyse over the puzzle corpus and compares every final board with the
// expected results, and checks how it treats bad input.
#include "puzzlecorpus.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

struct TCorpusCase {
    TCorpus Corpus;
    TPuzzleKind Kind;
    bool Check;
};

std::vector<TCorpusCase> CorpusCases() {
    std::vector<TCorpusCase> cases;
    for (const TCorpus& corpus : Corpora())
        for (const TPuzzleKind& kind : kPuzzleKinds)
            for (bool check : {false, true}) cases.push_back({corpus, kind, check});
    return cases;
}

void PrintTo(const TCorpusCase& c, std::ostream* os) {
    *os << c.Corpus.Dir << " " << c.Kind.Name << (c.Check ? " check" : " run");
}

class AnalyseToolCorpus : public ::testing::TestWithParam<TCorpusCase> {};

} // namespace

TEST_P(AnalyseToolCorpus, MatchesExpectedBoards) {
    const TCorpusCase& c = GetParam();
    const std::string name = c.Kind.Name;
    const std::vector<std::string> expected =
        c.Corpus.Lines("expected/" + name + (c.Check ? ".check.txt" : ".run.txt"));
    std::vector<std::string> args;
    if (c.Check) args.push_back("--check");
    if (c.Kind.Cross) args.push_back("--cross");
    args.push_back(c.Corpus.Path(name + ".txt"));
    const TToolResult r = RunTool(AnalyseTool, args);
    ASSERT_EQ(0, r.Status) << r.Err;
    const std::vector<std::string> got = Lines(r.Out);
    ASSERT_EQ(expected.size(), got.size());
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i] && ++differing <= 3)
            ADD_FAILURE() << c.Corpus.Dir << " " << name << " line " << i + 1 << "\n got      "
                          << got[i] << "\n expected " << expected[i];
    EXPECT_EQ(0, differing);
}

INSTANTIATE_TEST_SUITE_P(Files, AnalyseToolCorpus, ::testing::ValuesIn(CorpusCases()),
                         [](const ::testing::TestParamInfo<TCorpusCase>& info) {
                             return info.param.Corpus.Name + "_" + info.param.Kind.Name +
                                    (info.param.Check ? "_check" : "_run");
                         });

TEST(AnalyseTool, SkipsCommentsAndBlankLinesAndReportsBadLines) {
    const std::string solution =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    std::string open(81, '.');
    const std::string input = "# a comment\n\n" + solution + "\r\n" + "12x" + solution.substr(3) +
                              "\n" + solution.substr(1) + "\n" + open + "\n";
    const TToolResult r = RunTool(AnalyseTool, {"--check"}, input);
    EXPECT_EQ(1, r.Status);
    const std::vector<std::string> out = Lines(r.Out);
    ASSERT_EQ(2u, out.size()) << r.Out;
    EXPECT_EQ(" 81 solved", out[0].substr(324));
    EXPECT_EQ(" 0 open", out[1].substr(324));
    for (int i = 0; i < 81; ++i) EXPECT_EQ("01FF", out[1].substr(i * 4, 4)) << i;
    EXPECT_NE(std::string::npos, r.Err.find("standard input:4:")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("'x'")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("standard input:5:")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("80")) << r.Err;
}

TEST(AnalyseTool, NamesTheFileOfABadLineAndGoesOn) {
    const TScratchDir dir("ravelo-analyse-bad");
    const fs::path file = dir.File("bad.txt");
    WriteFile(file, std::string(81, '0') + "\nnot a puzzle\n");
    const TToolResult r = RunTool(AnalyseTool, {file.string(), "/nonexistent/puzzles.txt"});
    EXPECT_EQ(2, r.Status);
    EXPECT_EQ(1u, Lines(r.Out).size());
    EXPECT_NE(std::string::npos, r.Err.find(file.string() + ":2:")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("/nonexistent/puzzles.txt")) << r.Err;
}

// 128 MiB: several times what the tool needs, far less than a line of the tests below.
constexpr rlim_t kToolAddressSpace = rlim_t{128} << 20;

// A folder reads as nothing and a device or FIFO may never end: none is a puzzle file.
TEST(AnalyseTool, RefusesAFolderAFifoAndADeviceNamingThem) {
    const TScratchDir dir("ravelo-analyse-input");
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    for (const std::string& input : {dir.Path().string(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(input);
        const TToolResult r = RunTool(AnalyseTool, {input}, "", Bounded() ? kToolAddressSpace : 0);
        EXPECT_EQ(2, r.Status);
        EXPECT_EQ("", r.Out);
        EXPECT_NE(std::string::npos, r.Err.find("cannot read " + input + ": ")) << r.Err;
    }
}

TEST(AnalyseTool, ALineLongerThan64KiBIsMalformedAndNeverHeldWhole) {
    const std::string solution =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    const TScratchDir dir("ravelo-analyse-long");
    const std::string edge = dir.File("edge.txt");
    WriteFile(edge, "#" + std::string(65535, 'c') + "\n#" + std::string(65536, 'c') + "\n" +
                        solution + "\n");
    TToolResult r = RunTool(AnalyseTool, {"--check", edge});
    EXPECT_EQ(1, r.Status);
    EXPECT_EQ(1u, Lines(r.Out).size());
    EXPECT_NE(std::string::npos, r.Err.find(edge + ":2: line longer than 65536 bytes\n")) << r.Err;
    EXPECT_EQ(std::string::npos, r.Err.find(edge + ":1:")) << "the bound itself is no fault";

    if (!Bounded()) GTEST_SKIP() << "no address space bound under a sanitizer";
    // Half a gigabyte without a line end, as a sparse file: nothing is on the disk.
    const std::string huge = dir.File("huge.txt");
    {
        std::ofstream out(huge, std::ios::binary);
        out.seekp((std::streamoff{1} << 29) - 1);
        out << '\n' << solution << '\n';
    }
    r = RunTool(AnalyseTool, {"--check", huge}, "", kToolAddressSpace);
    EXPECT_EQ(1, r.Status) << r.Err;
    EXPECT_EQ(1u, Lines(r.Out).size());
    EXPECT_NE(std::string::npos, r.Err.find(huge + ":1: line longer than 65536 bytes")) << r.Err;
}

TEST(AnalyseTool, HelpAndUnknownOptions) {
    const TToolResult help = RunTool(AnalyseTool, {"--help"});
    EXPECT_EQ(0, help.Status);
    for (const char* word : {"--check", "--cross", "solved", "open", "Exit status"})
        EXPECT_NE(std::string::npos, help.Out.find(word)) << word;
    const TToolResult bad = RunTool(AnalyseTool, {"--fast"});
    EXPECT_EQ(2, bad.Status);
    EXPECT_NE(std::string::npos, bad.Err.find("--fast"));
}

#ifdef RAVELO_TOOL_WITHOUT_PICTURES
// A build without Qt has no picture reading: the option is known and refused.
TEST(AnalyseTool, ReadImageIsNotAvailableWithoutQt) {
    const TToolResult r = RunTool(AnalyseTool, {"--read-image", "puzzle.png"});
    EXPECT_EQ(2, r.Status);
    EXPECT_NE(std::string::npos, r.Err.find("--read-image is not available in this build"))
        << r.Err;
    EXPECT_EQ("", r.Out);
}
#endif
