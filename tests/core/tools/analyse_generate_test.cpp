// ravelo-analyse --generate and --rate: new puzzles with their rating, and the rating of
// puzzle lines.
#include "toolrun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ravelo;

namespace {

// The puzzle column of --generate's output, as input for the other modes.
std::string PuzzleColumn(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line.substr(0, 81) + "\n";
    return text;
}

} // namespace

TEST(AnalyseGenerate, SeededPuzzlesAreUniqueAndRateAsPrinted) {
    for (const bool cross : {false, true}) {
        for (const std::string rating : {"1", "2", "3"}) {
            SCOPED_TRACE(rating + (cross ? " cross" : ""));
            std::vector<std::string> args{"--generate", "3", "--rating", rating, "--seed", "11"};
            if (cross) args.push_back("--cross");
            const TToolResult made = RunTool(AnalyseTool, args);
            ASSERT_EQ(0, made.Status) << made.Err;
            EXPECT_EQ(made.Out, RunTool(AnalyseTool, args).Out) << "the seed fixes the puzzles";
            const std::vector<std::string> lines = Lines(made.Out);
            ASSERT_EQ(3u, lines.size()) << made.Out;
            for (const std::string& line : lines) {
                ASSERT_EQ(83u, line.size()) << line;
                EXPECT_EQ(" " + rating, line.substr(81));
            }
            const std::string puzzles = PuzzleColumn(lines);
            std::vector<std::string> rate{"--rate"}, count{"--count"};
            if (cross) rate.push_back("--cross"), count.push_back("--cross");
            EXPECT_EQ(rating + "\n" + rating + "\n" + rating + "\n",
                      RunTool(AnalyseTool, rate, puzzles).Out);
            for (const std::string& counted : Lines(RunTool(AnalyseTool, count, puzzles).Out))
                EXPECT_EQ("1 ", counted.substr(0, 2));
        }
    }
}

TEST(AnalyseGenerate, RateTellsPuzzlesWithoutOneSolution) {
    const std::string input = "11" + std::string(79, '.') + "\n" + std::string(81, '.') + "\n" +
                              "x\n" +
                              ".......98..6.894..1..5............8.4..2....7............9.48..6."
                              "........3..75...\n";
    const TToolResult r = RunTool(AnalyseTool, {"--rate"}, input);
    EXPECT_EQ(1, r.Status) << "the malformed line";
    EXPECT_EQ(std::vector<std::string>({"none", "several", "several"}), Lines(r.Out));
    const TToolResult cross = RunTool(AnalyseTool, {"--rate", "--cross"}, input);
    EXPECT_EQ("3", Lines(cross.Out).back()) << "unique with the diagonals, not solved by the run";
}

TEST(AnalyseGenerate, BadOptionsAreUsageErrors) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--generate", "2", "--rating", "4"}, "--rating takes 1, 2 or 3"},
        {{"--generate", "2", "--rating", "0"}, "--rating takes 1, 2 or 3"},
        {{"--generate", "2", "--rating"}, "--rating needs a value"},
        {{"--generate", "-1"}, "--generate takes a count"},
        {{"--generate", "0"}, "--generate takes a count"},
        {{"--generate", "2", "--seed", "4294967296"}, "--seed takes a number"},
        {{"--rating", "2"}, "--rating and --seed go with --generate"},
        {{"--generate", "2", "--count"}, "--generate takes no FILEs"},
        {{"--generate", "2", "puzzles.txt"}, "--generate takes no FILEs"},
        {{"--rate", "--check"}, "--rate cannot be used"},
    };
    for (const auto& [args, message] : cases) {
        const TToolResult r = RunTool(AnalyseTool, args);
        EXPECT_EQ(2, r.Status) << message;
        EXPECT_NE(std::string::npos, r.Err.find(message)) << r.Err;
        EXPECT_EQ("", r.Out);
    }
    const TToolResult help = RunTool(AnalyseTool, {"--help"});
    for (const char* word : {"--generate N", "--rating R", "--seed S", "--rate"})
        EXPECT_NE(std::string::npos, help.Out.find(word)) << word;
}
