// The board as the quiz list of the open book: a board stored as a quiz and loaded back.
#include "board/nummatrix.h"
#include "files/commafile.h"

#include <gtest/gtest.h>

using namespace ravelo;

namespace {

std::string CellText(const std::string& first) {
    std::string text = first;
    for (auto n = std::count(first.begin(), first.end(), ','); n < 81; ++n) text += "0,";
    return text;
}

} // namespace

TEST(QuizBoard, StoreAndLoadRoundTrip) {
    TNumMatrix board;
    board.QuizNumber = 12;
    board.SubNumber = 3;
    board.Cross = true;
    board.EnterDigit(0, 0, "5");  // given
    board.SetCandidates(0, 1, 7); // open with candidates: stored as 0
    board.SetCell(80, 0xC001);    // deduced 9
    board.SetCell(40, 0x4040);    // entered 3
    board.Names.SetCellName(2, 7, TNameAttr::CopySource, "A");
    board.Names.SetCellName(0, 0, TNameAttr::Answer, "B");
    board.Names.SetBlockName(4, "K"); // lasts only while the quiz is loaded
    EXPECT_EQ(0, board.StoreQuiz());
    ASSERT_EQ(1, board.Count());
    EXPECT_EQ(195, board.GetRecord(0).Key);
    EXPECT_EQ(1, board.GetRecord(0).Flag);
    EXPECT_EQ("A@2:7,B:0:0,", board.GetRecord(0).Data);
    EXPECT_EQ(board.Cell(1), 7);     // the board itself is not changed
    EXPECT_EQ(0, board.StoreQuiz()); // the same key again: replaced
    EXPECT_EQ(1, board.Count());

    const std::array<uint16_t, 81> stored = [&] {
        std::array<uint16_t, 81> c = board.Cells();
        c[1] = 0;
        return c;
    }();
    board.QuizNumber = 0;
    board.SubNumber = 0;
    board.Cross = false;
    board.PushSnapshot();
    board.EntryMode = TEntryMode::Deduction;
    board.LoadQuiz(0);
    EXPECT_EQ(12, board.QuizNumber);
    EXPECT_EQ(3, board.SubNumber);
    EXPECT_TRUE(board.Cross);
    EXPECT_EQ(TEntryMode::Givens, board.EntryMode);
    EXPECT_FALSE(board.CanUndo());
    EXPECT_EQ(stored, board.Cells());
    EXPECT_EQ("A@2:7,B:0:0,", board.Names.NamesText());
    EXPECT_EQ("", board.Names.BlockNameAt(4, 4));
}

TEST(QuizBoard, HighestKeyAndEmptyCellText) {
    TNumMatrix board;
    board.QuizNumber = 999;
    board.SubNumber = 15;
    board.StoreQuiz();
    EXPECT_EQ(999 * 16 + 15, board.GetRecord(0).Key);

    board.StoreRecord({17, 1, "", "C#4:4,X@9:9,"}); // a name off the board is dropped
    board.EnterDigit(4, 4, "5");
    board.LoadQuiz(0);
    EXPECT_EQ(1, board.QuizNumber);
    EXPECT_EQ(1, board.SubNumber);
    EXPECT_TRUE(board.Cross);
    EXPECT_EQ(0, board.FixedCount());
    ASSERT_EQ(1, board.Names.Count());
    EXPECT_EQ("C", board.Names.NameAt(4, 4));
}

TEST(QuizBoard, DamagedCellTextKeepsTheCellsBeforeIt) {
    TNumMatrix board;
    board.StoreRecord({16, 0, CellText("256,3,16448,x,32784,"), "A@0:0,"});
    board.Names.SetCellName(8, 8, TNameAttr::Answer, "Z");
    EXPECT_THROW(board.LoadQuiz(0), TNotIntegerError);
    EXPECT_EQ(0x8100, board.Cell(0)); // a lone candidate becomes a given digit
    EXPECT_EQ(3, board.Cell(1));
    EXPECT_EQ(0x4040, board.Cell(2));
    EXPECT_EQ(0, board.Cell(4));
    EXPECT_EQ(0, board.Names.Count()); // cleared, and no names loaded

    board.StoreRecord({32, 0, CellText("32771,"), ""});
    EXPECT_THROW(board.LoadQuiz(1), TConversionError); // an origin with two digits
    EXPECT_EQ(0, board.Cell(0));
}

TEST(QuizBoard, ClearAllEmptiesTheNamesButNotTheSavedOnes) {
    TNumMatrix board;
    board.Names.SetCellName(0, 0, TNameAttr::CopySource, "A");
    board.Names.SaveNames(AttrSet::CopyCapable);
    board.ClearAll();
    EXPECT_EQ(0, board.Names.Count());
    EXPECT_TRUE(board.Names.HasSavedNames());
    board.Names.SetCellName(0, 0, TNameAttr::CopySource, "A");
    board.Reset();
    EXPECT_EQ(1, board.Names.Count());
}
