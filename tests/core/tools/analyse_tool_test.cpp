// Runs the built ravelo-analyse over the puzzle corpus and compares every final board with the
// expected results, and checks how it treats bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TToolResult {
    int Status = -1;
    std::string Out, Err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& s) {
    std::string quoted = "'";
    for (char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// args are passed through the shell, each quoted; input (if any) goes to standard input.
TToolResult RunTool(const std::vector<std::string>& args, const std::string* input = nullptr) {
    const fs::path dir =
        fs::temp_directory_path() / ("ravelo-analyse-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string command = Quote(std::string(RAVELO_BIN_DIR) + "/ravelo-analyse");
    for (const std::string& a : args) command += " " + Quote(a);
    if (input) {
        std::ofstream(dir / "in", std::ios::binary) << *input;
        command += " <" + Quote((dir / "in").string());
    }
    command += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string());
    TToolResult result;
    const int raw = std::system(command.c_str());
    result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.Out = ReadFile(dir / "out");
    result.Err = ReadFile(dir / "err");
    fs::remove_all(dir);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct TCorpusCase {
    const char* Name;
    bool Check;
};

class AnalyseToolCorpus : public ::testing::TestWithParam<TCorpusCase> {};

} // namespace

TEST_P(AnalyseToolCorpus, MatchesExpectedBoards) {
    const TCorpusCase c = GetParam();
    const std::string dir = RAVELO_PUZZLES_DIR;
    const fs::path expectedPath =
        fs::path(dir) / "expected" / (std::string(c.Name) + (c.Check ? ".check.txt" : ".run.txt"));
    if (!fs::exists(expectedPath)) GTEST_SKIP() << "no " << expectedPath;
    std::vector<std::string> args;
    if (c.Check) args.push_back("--check");
    if (std::string(c.Name) == "cross") args.push_back("--cross");
    args.push_back(dir + "/" + c.Name + ".txt");
    const TToolResult r = RunTool(args);
    ASSERT_EQ(0, r.Status) << r.Err;
    const std::vector<std::string> got = Lines(r.Out);
    const std::vector<std::string> expected = Lines(ReadFile(expectedPath));
    ASSERT_EQ(expected.size(), got.size());
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i] && ++differing <= 3)
            ADD_FAILURE() << c.Name << " line " << i + 1 << "\n got      " << got[i]
                          << "\n expected " << expected[i];
    EXPECT_EQ(0, differing);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnalyseToolCorpus,
    ::testing::Values(TCorpusCase{"easy", false}, TCorpusCase{"easy", true},
                      TCorpusCase{"medium", false}, TCorpusCase{"medium", true},
                      TCorpusCase{"hard", false}, TCorpusCase{"hard", true},
                      TCorpusCase{"expert", false}, TCorpusCase{"expert", true},
                      TCorpusCase{"hardest", false}, TCorpusCase{"hardest", true},
                      TCorpusCase{"seventeen", false}, TCorpusCase{"seventeen", true},
                      TCorpusCase{"cross", false}, TCorpusCase{"cross", true}),
    [](const ::testing::TestParamInfo<TCorpusCase>& info) {
        return std::string(info.param.Name) + (info.param.Check ? "_check" : "_run");
    });

TEST(AnalyseTool, SkipsCommentsAndBlankLinesAndReportsBadLines) {
    const std::string solution =
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
    std::string open(81, '.');
    const std::string input = "# a comment\n\n" + solution + "\r\n" + "12x" + solution.substr(3) +
                              "\n" + solution.substr(1) + "\n" + open + "\n";
    const TToolResult r = RunTool({"--check"}, &input);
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
    const fs::path file =
        fs::temp_directory_path() / ("ravelo-analyse-bad-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << std::string(81, '0') << "\nnot a puzzle\n";
    const TToolResult r = RunTool({file.string(), "/nonexistent/puzzles.txt"});
    fs::remove(file);
    EXPECT_EQ(2, r.Status);
    EXPECT_EQ(1u, Lines(r.Out).size());
    EXPECT_NE(std::string::npos, r.Err.find(file.string() + ":2:")) << r.Err;
    EXPECT_NE(std::string::npos, r.Err.find("/nonexistent/puzzles.txt")) << r.Err;
}

TEST(AnalyseTool, HelpAndUnknownOptions) {
    const TToolResult help = RunTool({"--help"});
    EXPECT_EQ(0, help.Status);
    for (const char* word : {"--check", "--cross", "solved", "open", "Exit status"})
        EXPECT_NE(std::string::npos, help.Out.find(word)) << word;
    const TToolResult bad = RunTool({"--fast"});
    EXPECT_EQ(2, bad.Status);
    EXPECT_NE(std::string::npos, bad.Err.find("--fast"));
}
