// ravelo-analyse --count: one line per puzzle with its number of solutions and, when unique,
// the solution.
#include "puzzlecorpus.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ravelo;

namespace {

const std::string kCrossPuzzle =
    ".......98..6.894..1..5............8.4..2....7............9.48..6.........3..75...";
const std::string kCrossSolution =
    "254367198376189425189542673567491382491238567823756914715924836642813759938675241";

} // namespace

TEST(AnalyseCount, PrintsCountAndUniqueSolutionPerLine) {
    const std::string unique =
        ".3...21...1..75.2.......3.....42...154.....322...56.....9.......2.98..5...42...9.";
    const std::string solution =
        "935642178618375924472819365796423581541798632283156749869534217327981456154267893";
    // Four blanked cells of a solved grid whose two digits can swap.
    const std::string twoWays =
        "53467891267219534819834256785976.42.42685.79.713924856961537284287419635345286179";
    const std::string clash = "11" + std::string(79, '.');
    const std::string input = "# comment\n" + unique + "\r\n\n" + twoWays + "\n" +
                              std::string(80, '.') + "\n" + clash + "\n" + std::string(81, '0') +
                              "\n";
    const TToolResult r = RunTool(AnalyseTool, {"--count"}, input);
    EXPECT_EQ(1, r.Status) << r.Err;
    const std::vector<std::string> out = Lines(r.Out);
    ASSERT_EQ(4u, out.size()) << r.Out;
    EXPECT_EQ("1 " + solution, out[0]);
    EXPECT_EQ("2", out[1]);
    EXPECT_EQ("0", out[2]);
    EXPECT_EQ("2", out[3]);
    EXPECT_NE(std::string::npos, r.Err.find("standard input:5:")) << r.Err;
}

TEST(AnalyseCount, CrossRuleOnlyWithCross) {
    const TToolResult cross = RunTool(AnalyseTool, {"--count", "--cross"}, kCrossPuzzle + "\n");
    EXPECT_EQ(0, cross.Status) << cross.Err;
    EXPECT_EQ("1 " + kCrossSolution + "\n", cross.Out);
    const TToolResult plain = RunTool(AnalyseTool, {"--count"}, kCrossPuzzle + "\n");
    EXPECT_EQ("2\n", plain.Out);
}

TEST(AnalyseCount, EveryCorpusPuzzleOfAFileIsUnique) {
    for (const TCorpus& corpus : Corpora()) {
        for (const std::string name : {"hard", "cross"}) {
            std::vector<std::string> args{"--count"};
            if (name == "cross") args.push_back("--cross");
            args.push_back(corpus.Path(name + ".txt"));
            const TToolResult r = RunTool(AnalyseTool, args);
            EXPECT_EQ(0, r.Status) << r.Err;
            const std::vector<std::string> got = Lines(r.Out);
            const std::vector<std::string> expected = corpus.Lines(name + ".sol.txt");
            ASSERT_EQ(expected.size(), got.size()) << corpus.Name << " " << name;
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ("1 " + expected[i], got[i])
                    << corpus.Name << " " << name << " line " << i + 1;
        }
    }
}

TEST(AnalyseCount, HelpAndOptionsThatDoNotMix) {
    const TToolResult help = RunTool(AnalyseTool, {"--help"});
    EXPECT_NE(std::string::npos, help.Out.find("--count")) << help.Out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--count", "--check"},
          std::vector<std::string>{"--count", "--book", "x.npm"},
          std::vector<std::string>{"--count", "--to-book", "x.npm"}}) {
        const TToolResult r = RunTool(AnalyseTool, args);
        EXPECT_EQ(2, r.Status) << args[1];
        EXPECT_TRUE(r.Out.empty()) << args[1];
        EXPECT_NE(std::string::npos, r.Err.find("--count")) << r.Err;
    }
}
