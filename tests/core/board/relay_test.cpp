#include "board/nummatrix.h"

#include "files/commafile.h"
#include "files/sjis.h"

#include "boardfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

struct TNamed {
    int Row, Col;
    TNameAttr Attr;
    std::string Name;
};
struct TWord {
    int Row, Col;
    uint16_t Word;
};

void Prepare(TNumMatrix& b, const std::vector<TWord>& words, const std::vector<TNamed>& names) {
    for (const TWord& w : words) b.SetCell(TNumMatrix::Index(w.Row, w.Col), w.Word);
    for (const TNamed& n : names) {
        if (n.Attr == TNameAttr::Block)
            b.Names.SetBlockName(n.Col, n.Name);
        else
            b.Names.SetCellName(n.Row, n.Col, n.Attr, n.Name);
    }
}

} // namespace

TEST(Relay, CopyAndAnswerTextOfNamedCells) {
    struct TCase {
        const char* What;
        std::vector<TWord> Words;
        std::vector<TNamed> Names;
        std::string Copy, Answer;
    };
    const std::vector<TCase> cases = {
        {"nothing named", {{0, 0, Given(3)}}, {}, "", ""},
        {"copy source and copy-and-paste, origin bits dropped",
         {{2, 7, Given(3)}, {4, 4, Deduced(9)}},
         {{4, 4, TNameAttr::CopyPaste, "C"}, {2, 7, TNameAttr::CopySource, "A"}},
         "A=64,C=1,",
         ""},
        {"answer cells in name order, not board order",
         {{8, 8, Entered(3)}, {0, 0, Given(7)}, {4, 4, Deduced(5)}},
         {{0, 0, TNameAttr::Answer, "C"},
          {8, 8, TNameAttr::Answer, "A"},
          {4, 4, TNameAttr::Answer, "B"}},
         "",
         " 3 5 7"},
        {"open cells give their candidates, all nine give nothing",
         {{1, 1, M({2, 5})}, {3, 3, kAllDigits}, {3, 4, kAllDigits}},
         {{1, 1, TNameAttr::Answer, "A"},
          {3, 3, TNameAttr::Answer, "B"},
          {3, 4, TNameAttr::CopySource, "X"}},
         "X=511,",
         " 25 "},
        {"paste destinations and blocks take no part; a cell in a named block does",
         {{0, 0, Given(1)}, {0, 1, Given(2)}},
         {{0, 0, TNameAttr::PasteDest, "P"},
          {0, 1, TNameAttr::Answer, "Q"},
          {0, 0, TNameAttr::Block, "R"}},
         "",
         " 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TNumMatrix b;
        Prepare(b, c.Words, c.Names);
        EXPECT_EQ(c.Copy, b.GetCopyText());
        EXPECT_EQ(c.Answer, b.GetAnswerText());
    }
}

TEST(Relay, PasteWritesEnteredDigitsIntoSameNamedPasteCells) {
    struct TCase {
        const char* What;
        std::string Text;
        std::vector<TWord> Before;
        std::vector<TNamed> Names;
        std::vector<TWord> After; // every other cell stays as it was
    };
    const std::vector<TCase> cases = {
        {"matching paste destination and copy-and-paste",
         "A=64,C=1,",
         {},
         {{2, 7, TNameAttr::PasteDest, "A"}, {4, 4, TNameAttr::CopyPaste, "C"}},
         {{2, 7, Entered(3)}, {4, 4, Entered(9)}}},
        {"only some names match: copy sources and answer cells take nothing",
         "A=64,B=128,D=2,X=1,",
         {{0, 1, M({2, 4})}},
         {{0, 0, TNameAttr::PasteDest, "A"},
          {0, 1, TNameAttr::CopySource, "B"},
          {0, 2, TNameAttr::Answer, "D"}},
         {{0, 0, Entered(3)}, {0, 1, M({2, 4})}}},
        {"a given, a deduced and an entered digit are overwritten",
         "A=256,B=2,C=4,",
         {{0, 0, Given(5)}, {1, 1, Deduced(6)}, {2, 2, Entered(1)}},
         {{0, 0, TNameAttr::PasteDest, "A"},
          {1, 1, TNameAttr::PasteDest, "B"},
          {2, 2, TNameAttr::CopyPaste, "C"}},
         {{0, 0, Entered(1)}, {1, 1, Entered(8)}, {2, 2, Entered(7)}}},
        {"values that are no single digit and entries without a name are skipped",
         "A=3,B=0,C=1024,D=-4,64,,=1",
         {},
         {{0, 0, TNameAttr::PasteDest, "A"},
          {0, 1, TNameAttr::PasteDest, "B"},
          {0, 2, TNameAttr::PasteDest, "C"},
          {0, 3, TNameAttr::PasteDest, "D"}},
         {}},
        {"a Shift-JIS name",
         Sjis("名前") + "=32,",
         {},
         {{5, 5, TNameAttr::PasteDest, Sjis("名前")}},
         {{5, 5, Entered(4)}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TNumMatrix b;
        Prepare(b, c.Before, c.Names);
        std::array<uint16_t, 81> expected = b.Cells();
        for (const TWord& w : c.After) expected[TNumMatrix::Index(w.Row, w.Col)] = w.Word;
        b.PasteValues(c.Text);
        EXPECT_EQ(expected, b.Cells());
    }
}

TEST(Relay, TwoPasteCellsOfOneNameOnlyTheFirstReceives) {
    TNumMatrix b;
    b.Names.SetCellName(8, 8, TNameAttr::PasteDest, "A");
    b.Names.SetCellName(0, 0, TNameAttr::CopyPaste, "A");
    b.PasteValues("A=16,");
    const TNameRec& first = b.Names.Items(b.Names.IndexOfName("A", AttrSet::PasteCapable));
    const TNameRec& second = b.Names.Items(1 - b.Names.IndexOfName("A", AttrSet::PasteCapable));
    EXPECT_EQ(Entered(5), b.Cell(TNumMatrix::Index(first.Row, first.Col)));
    EXPECT_EQ(0, b.Cell(TNumMatrix::Index(second.Row, second.Col)));
}

TEST(Relay, NameWithEqualsStopsThePasteAndUndoBringsTheBoardBack) {
    // Quiz 1: a copy source cannot be named "A=B" (the names text could not carry it), so
    // its copy text holds the other two.
    TNumMatrix source;
    Type(source, kSolution);
    source.Names.SetCellName(0, 1, TNameAttr::CopySource, "A=B");
    source.Names.SetCellName(0, 0, TNameAttr::CopySource, "0");
    source.Names.SetCellName(0, 2, TNameAttr::CopySource, "Z");
    ASSERT_EQ("0=16,Z=32,", source.GetCopyText());
    // A held text that has one all the same (kept from elsewhere) stops the paste there.
    const std::string text = "0=16,A=B=64,Z=32,";

    // Quiz 2 has paste cells "0", "A" and "Z": "0" is written, "A" meets the number "B=64".
    TNumMatrix b;
    b.SetCell(TNumMatrix::Index(4, 4), Given(2));
    b.Names.SetCellName(1, 0, TNameAttr::PasteDest, "0");
    b.Names.SetCellName(1, 1, TNameAttr::PasteDest, "A");
    b.Names.SetCellName(1, 2, TNameAttr::PasteDest, "Z");
    const std::array<uint16_t, 81> before = b.Cells();
    b.PushSnapshot();
    try {
        b.PasteValues(text);
        FAIL() << "no conversion error";
    } catch (const TNotIntegerError& e) {
        EXPECT_EQ("B=64", e.Field());
        EXPECT_EQ(Sjis("'B=64' は整数ではありません"), std::string(e.what()));
    }
    EXPECT_EQ(Entered(5), b.Cell(TNumMatrix::Index(1, 0)));
    EXPECT_EQ(0, b.Cell(TNumMatrix::Index(1, 1)));
    EXPECT_EQ(0, b.Cell(TNumMatrix::Index(1, 2))); // the rest of the text is not read

    b.Undo();
    EXPECT_EQ(before, b.Cells());
}

TEST(Relay, SolvedValuesTravelToTheNextQuizAndUndoTakesThemBack) {
    TNumMatrix b;
    Type(b, kSolution);
    b.Names.SetCellName(2, 7, TNameAttr::CopySource, "A");
    b.Names.SetCellName(4, 4, TNameAttr::CopyPaste, "C");
    b.Names.SetCellName(8, 0, TNameAttr::Answer, "K");
    ASSERT_TRUE(b.IsSolved());
    const std::string held = b.GetCopyText();
    EXPECT_EQ("A=8,C=16,", held);
    EXPECT_EQ(" 3", b.GetAnswerText());
    b.Names.SaveNames(AttrSet::CopyCapable);

    // The next quiz: the saved copy sources come back as paste destinations.
    b.ClearAll();
    b.EnterDigit(0, 0, "9");
    b.Names.RestoreNames();
    b.EntryMode = TEntryMode::Deduction;
    b.EnterDigit(0, 1, "8"); // some solving already done, so there is an undo step below
    const std::array<uint16_t, 81> before = b.Cells();

    b.PushSnapshot();
    b.PasteValues(held);
    EXPECT_EQ(Entered(6), b.Cell(TNumMatrix::Index(2, 7)));
    EXPECT_EQ(Entered(5), b.Cell(TNumMatrix::Index(4, 4)));

    b.Undo();
    EXPECT_EQ(before, b.Cells());
}
