// New puzzles with a rating, and the rating of known puzzles.
#include "board/analysis.h"
#include "board/generator.h"
#include "board/puzzleline.h"
#include "puzzlecorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ravelo {
namespace {

std::array<uint8_t, 81> PuzzleDigits(const std::string& line) {
    TPuzzleLine puzzle;
    std::string error;
    EXPECT_EQ(TPuzzleLine::Parse(line, puzzle, error), TPuzzleLine::TKind::Puzzle) << error;
    return puzzle.Digits;
}

std::string Line(const std::array<uint8_t, 81>& digits) {
    std::string line;
    for (const uint8_t d : digits) line += d ? static_cast<char>('0' + d) : '.';
    return line;
}

// The run as the tool does it: the givens typed into a new board.
bool TypedRunSolves(const std::array<uint8_t, 81>& digits, bool cross) {
    TNumMatrix board;
    board.Cross = cross;
    TPuzzleLine{digits}.TypeInto(board);
    TAnalysisRun().Execute(board);
    return board.IsSolved();
}

TEST(Generator, SeededPuzzlesAreUniqueOfTheAskedRatingAndMinimalWithinIt) {
    for (const bool cross : {false, true}) {
        for (const TRating rating : {TRating::ByCheck, TRating::ByRun, TRating::BySearch}) {
            TPuzzleGenerator generator(20240 + static_cast<uint32_t>(rating));
            for (int n = 0; n < 4; ++n) {
                const auto made = generator.Generate(cross, rating);
                ASSERT_TRUE(made) << "cross " << cross << " rating " << int(rating);
                const std::string line = Line(made->Digits);
                SCOPED_TRACE(line + (cross ? " cross" : ""));
                EXPECT_EQ(made->Rating, rating);
                const TPuzzleRating rated = RatePuzzle(made->Digits, cross);
                EXPECT_EQ(rated.Solutions, TSolutionCount::One);
                EXPECT_EQ(rated.Rating, rating);
                EXPECT_EQ(TypedRunSolves(made->Digits, cross), rating != TRating::BySearch);
                // Every given left is needed: without it the puzzle has several solutions or
                // needs more than the asked rating.
                for (int i = 0; i < 81; ++i) {
                    if (!made->Digits[static_cast<size_t>(i)]) continue;
                    auto fewer = made->Digits;
                    fewer[static_cast<size_t>(i)] = 0;
                    const TPuzzleRating r = RatePuzzle(fewer, cross);
                    EXPECT_TRUE(r.Solutions == TSolutionCount::Several || r.Rating > rating)
                        << "given at " << i << " could go";
                }
            }
        }
    }
}

TEST(Generator, ASeedGivesTheSameSequence) {
    TPuzzleGenerator a(7), b(7), c(8);
    for (int n = 0; n < 3; ++n) {
        const auto x = a.Generate(false, TRating::BySearch);
        const auto y = b.Generate(false, TRating::BySearch);
        const auto z = c.Generate(false, TRating::BySearch);
        ASSERT_TRUE(x && y && z);
        EXPECT_EQ(x->Digits, y->Digits);
        EXPECT_NE(x->Digits, z->Digits);
    }
}

TEST(Generator, GivesUpAfterItsAttempts) {
    // Rating 2 needs several grids as a rule: with one grid each, some seeds must fail.
    int failed = 0;
    for (uint32_t seed = 0; seed < 20; ++seed)
        failed += !TPuzzleGenerator(seed).Generate(false, TRating::ByRun, 1);
    EXPECT_GT(failed, 0);
    EXPECT_FALSE(TPuzzleGenerator(1).Generate(true, TRating::ByCheck, 0));
}

TEST(Rating, PuzzlesWithoutOneSolutionSaySo) {
    EXPECT_EQ(RatePuzzle({}, false).Solutions, TSolutionCount::Several);
    auto clash = std::array<uint8_t, 81>{};
    clash[0] = clash[1] = 5;
    EXPECT_EQ(RatePuzzle(clash, false).Solutions, TSolutionCount::None);
    // Unique under the cross rule only.
    const auto cross = PuzzleDigits(
        ".......98..6.894..1..5............8.4..2....7............9.48..6.........3..75...");
    EXPECT_EQ(RatePuzzle(cross, true).Solutions, TSolutionCount::One);
    EXPECT_EQ(RatePuzzle(cross, false).Solutions, TSolutionCount::Several);
}

// The rating agrees with the recorded run of every corpus puzzle: at most 2 exactly where the
// run solved it. Easy puzzles need nothing beyond Check, medium ones nothing beyond the run,
// and no expert one is solved by the run.
TEST(Rating, CorpusPuzzlesRateAsTheirRecordedRun) {
    for (const TCorpus& corpus : Corpora()) {
        for (const TPuzzleKind& kind : kPuzzleKinds) {
            const std::string name = kind.Name;
            const auto puzzles = corpus.Lines(name + ".txt");
            const auto runs = corpus.Lines("expected/" + name + ".run.txt");
            ASSERT_EQ(puzzles.size(), runs.size()) << corpus.Name << " " << name;
            for (size_t n = 0; n < puzzles.size(); ++n) {
                SCOPED_TRACE(corpus.Name + " " + name + ".txt:" + std::to_string(n + 1));
                const TPuzzleRating r = RatePuzzle(PuzzleDigits(puzzles[n]), kind.Cross);
                ASSERT_EQ(r.Solutions, TSolutionCount::One);
                const bool solved = runs[n].ends_with(" solved");
                EXPECT_EQ(r.Rating != TRating::BySearch, solved);
                if (name == "easy") {
                    EXPECT_EQ(r.Rating, TRating::ByCheck);
                } else if (name == "medium") {
                    EXPECT_NE(r.Rating, TRating::BySearch);
                } else if (name == "expert") {
                    EXPECT_EQ(r.Rating, TRating::BySearch);
                }
            }
        }
    }
}

} // namespace
} // namespace ravelo
