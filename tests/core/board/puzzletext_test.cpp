#include "board/analysis.h"
#include "board/hint.h"
#include "board/puzzletext.h"
#include "board/solver.h"
#include "boardfixture.h"
#include "puzzlecorpus.h"

#include <functional>
#include <gtest/gtest.h>

namespace ravelo {
namespace {

using namespace ravelo::testing;

constexpr const char* kEasy =
    "..3.2.6..9..3.5..1..18.64....81.29..7.......8..67.82....26.95..8..2.3..9..5.1.3..";

TEST(PuzzleText, ReadsALineAndTheCommonGridLayouts) {
    const std::string grid = "..3|.2.|6..\n9..|3.5|..1\n..1|8.6|4..\n------+-------+------\n"
                             "..8|1.2|9..\n7..|...|..8\n..6|7.8|2..\n---+---+---\n"
                             "..2|6.9|5..\n8..|2.3|..9\n..5|.1.|3..\n";
    std::string zeros = kEasy;
    for (char& c : zeros)
        if (c == '.') c = '0';
    for (const std::string& text : {std::string(kEasy), std::string(kEasy) + "\r\n", grid, zeros,
                                    " " + zeros.substr(0, 40) + "\n" + zeros.substr(40)}) {
        std::array<uint8_t, 81> digits{};
        std::string error;
        ASSERT_TRUE(ReadPuzzleText(text, false, digits, error)) << error << "\n" << text;
        EXPECT_EQ(digits[2], 3);
        EXPECT_EQ(digits[9], 9);
        EXPECT_EQ(digits[0], 0);
        EXPECT_EQ(digits[78], 3);
    }
}

TEST(PuzzleText, RefusesWhatIsNoPuzzleAndSaysWhy) {
    std::string rowClash = kEasy;
    rowClash[0] = '3'; // row 1 has a 3 already
    std::string colClash = kEasy;
    colClash[0] = '7'; // column 1 has a 7 in row 6
    std::string boxClash = kEasy;
    boxClash[10] = '1'; // box 1 has a 1 in row 3
    std::string diagonal(81, '.');
    diagonal[0] = '5';
    diagonal[80] = '5';
    // A corner of the rising diagonal is its first or last cell.
    std::string rising(81, '.');
    rising[8] = '3';
    rising[72] = '3';
    const struct {
        std::string Text;
        bool Cross;
        const char* Error;
    } cases[] = {
        {std::string(kEasy).substr(0, 72), false, "マスが72個あります（81個必要です）"},
        {std::string(kEasy) + "1", false, "マスが82個あります（81個必要です）"},
        {"", false, "マスが0個あります（81個必要です）"},
        {"x" + std::string(kEasy).substr(1), false, "「x」は盤面のマスとして読めません"},
        {rowClash, false, "1行目に3が2つあります"},
        {colClash, false, "1列目に7が2つあります"},
        {boxClash, false, "1番目のブロックに1が2つあります"},
        {diagonal, true, "右下がりの対角線に5が2つあります"},
        {rising, true, "右上がりの対角線に3が2つあります"},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 81> digits{};
        digits[0] = 9;
        std::string error;
        EXPECT_FALSE(ReadPuzzleText(c.Text, c.Cross, digits, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(digits[0], 9) << "nothing is read from a refused text";
    }
    std::array<uint8_t, 81> digits{};
    std::string error;
    EXPECT_TRUE(ReadPuzzleText(diagonal, false, digits, error)) << "off the cross rule it is fine";
}

// The puzzle as rows of fields: each cell written by cell (its character, '.' for open),
// fields joined by separator, rows ended by end.
std::string Rows(const std::string& line, const std::function<std::string(char)>& cell,
                 const std::string& separator, const std::string& end) {
    std::string text;
    for (size_t i = 0; i < 81; ++i) text += cell(line[i]) + (i % 9 < 8 ? separator : end);
    return text;
}

std::string Digit(char c) {
    return c == '.' ? "" : std::string(1, c);
}

// Another puzzle: kEasy with its 1s and 2s swapped.
std::string Swapped() {
    std::string line = kEasy;
    for (char& c : line) c = c == '1' ? '2' : c == '2' ? '1' : c;
    return line;
}

std::string ReadBack(const std::array<uint8_t, 81>& digits) {
    std::string line;
    for (const uint8_t d : digits) line += d ? char('0' + d) : '.';
    return line;
}

TEST(PuzzleText, ReadsTablesCopiedAsTextWithEmptyFieldsOpen) {
    const auto fullWidth = [](char c) {
        return c == '.' ? std::string("\u3000") : c == '5' ? "\uFF15" : std::string(1, c);
    };
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"tabs", Rows(kEasy, Digit, "\t", "\n")},
        {"tabs, CRLF and empty lines around", "\r\n" + Rows(kEasy, Digit, "\t", "\r\n") + "\r\n"},
        {"blank and no-break fields, no line break at the end",
         [] {
             std::string text = Rows(
                 kEasy, [](char c) { return c == '.' ? " \u00A0" : " " + std::string(1, c) + " "; },
                 "\t", "\n");
             text.pop_back();
             return text;
         }()},
        {"0 for open, a full-width digit, old line breaks",
         Rows(
             kEasy, [&](char c) { return c == '.' ? "0" : fullWidth(c); }, "\t", "\r")},
        {"ideographic space for open", Rows(kEasy, fullWidth, "\t", "\n")},
        {"single blanks", Rows(kEasy, Digit, " ", "\n")},
        {"single blanks, dots as read before",
         Rows(
             kEasy, [](char c) { return std::string(1, c); }, " ", "\n")},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 81> digits{};
        std::string error;
        EXPECT_TRUE(ReadPuzzleText(c.Text, false, digits, error)) << c.Name << ": " << error;
        EXPECT_EQ(ReadBack(digits), kEasy) << c.Name;
    }
}

TEST(PuzzleText, RefusesTablesOfTheWrongShapeOrWithFieldsThatAreNoCells) {
    const std::string tabs = Rows(kEasy, Digit, "\t", "\n");
    std::string wideRow = tabs;
    wideRow.insert(tabs.find('\n', tabs.find('\n', tabs.find('\n') + 1) + 1) + 1, "\t");
    std::string twelve = tabs;
    twelve.replace(twelve.find("8\t\t6"), 1, "12");
    std::string clash = tabs;
    clash.insert(0, "3");
    std::string blankX = Rows(kEasy, Digit, " ", "\n");
    blankX.insert(0, "x");
    const struct {
        std::string Text;
        const char* Error;
    } cases[] = {
        {tabs.substr(0, tabs.rfind('\n', tabs.size() - 2) + 1), "表が8行あります（9行必要です）"},
        {tabs + "\n\t", "表が11行あります（9行必要です）"},
        {wideRow, "表の4行目のマスが10個あります（9個必要です）"},
        {twelve, "表の3行目4列目の「12」はマスとして読めません"},
        {std::string(40, 'a') + tabs.substr(tabs.find('\t')),
         "表の1行目1列目はマスとして読めません"},
        {blankX, "表の1行目1列目の「x」はマスとして読めません"},
        {clash, "1行目に3が2つあります"},
        // Not every line a table's: the reader of lines and grids says why.
        {std::string(kEasy).substr(0, 72) + "\t\n", "マスが72個あります（81個必要です）"},
        {"a\t" + std::string(kEasy), "「a」は盤面のマスとして読めません"},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 81> digits{};
        digits[0] = 9;
        std::string error;
        EXPECT_FALSE(ReadPuzzleText(c.Text, false, digits, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
        EXPECT_EQ(digits[0], 9) << "nothing is read from a refused text";
    }
}

TEST(PuzzleText, ReadsTheFirstNineByNineTableOfHtmlWithAnyMarkup) {
    const auto plain = [](char c) { return "<td>" + Digit(c) + "</td>"; };
    const std::string table = "<table>" + Rows(kEasy, plain, "", "</tr><tr>") + "</table>";
    const std::string page =
        "<html><head><title><table><tr><td>1</title><style>td>b{}</style></head><body>"
        "<!-- <table><tr><td>1</td></tr></table> --><table><tr><td>1</td><td>2</td></tr>"
        "</table><script>s='<table><tr><td>'</script>";
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"bare cells", "<table><tr>" + Rows(kEasy, plain, "", "</tr><tr>") + "</table>"},
        {"head, body, attributes, markup, entities, whitespace, a script and a comment",
         "<TABLE class=\"grid\" border=1>\n <thead></thead>\n <TBODY>\n  <tr class='r'>" +
             Rows(
                 kEasy,
                 [](char c) {
                     return c == '.' ? std::string("<td class=o>&nbsp;<!-- <td>1 --></td>")
                                     : "\n   <TD style=\"a>b\" data-x='\"'><b><span>" +
                                           std::string(1, c) +
                                           "</span></b><script>x='</td><td>'</script>\n   </TD>";
                 },
                 "", "</tr>\n  <tr>") +
             "</TBODY></TABLE>"},
        {"references and full-width digits, no end tags",
         "<table><tr>" + Rows(
                             kEasy,
                             [](char c) {
                                 return c == '.'   ? std::string("<td>&#xA0;&ensp")
                                        : c == '3' ? std::string("<td>&#51;")
                                        : c == '9' ? std::string("<td>&#x39;")
                                        : c == '5' ? std::string("<td>\uFF15")
                                                   : "<td>" + std::string(1, c);
                             },
                             "", "<tr>")},
        {"candidates open, a wrapped digit given",
         "<table><tr>" +
             Rows(
                 kEasy,
                 [](char c) {
                     return c == '.' ? std::string("<td><table><tr><td>1</td><td>4</td></tr><tr>"
                                                   "<td>7</td></tr></table>")
                            : c == '8'
                                ? std::string("<td><small>1 8</small>0</td>")
                                : "<td><table><tr><td>" + std::string(1, c) + "</table></td>";
                 },
                 "", "</tr><tr>") +
             "</table>"},
        {"after a page's other tables, comments and scripts", page + table},
        {"an empty 9x9 table before it",
         "<table>" + Rows(std::string(81, '.'), plain, "", "</tr><tr>") + "</table>" + table},
        {"inside a layout table", "<table><tr><td>menu</td><td>" + table + "</td></tr></table>"},
        {"the end of the text ends it", table.substr(0, table.size() - 8)},
    };
    std::string noEights = kEasy; // their cells hold "1 8" and "0"
    std::replace(noEights.begin(), noEights.end(), '8', '.');
    for (const auto& c : cases) {
        std::array<uint8_t, 81> digits{};
        std::string error;
        EXPECT_TRUE(ReadPastedPuzzle(c.Html, "not this", false, digits, error))
            << c.Name << ": " << error;
        EXPECT_EQ(ReadBack(digits), c.Html.find("1 8") == std::string::npos ? kEasy : noEights)
            << c.Name;
    }
}

TEST(PuzzleText, WithoutANineByNineTableTheTextIsRead) {
    const std::string text = Rows(Swapped(), Digit, "\t", "\n");
    const auto plain = [](char c) { return "<td>" + Digit(c) + "</td>"; };
    const std::string rows = Rows(kEasy, plain, "", "</tr><tr>");
    const std::string table = "<table><tr>" + rows + "</table>";
    std::string eightCells = table;
    eightCells.erase(eightCells.find("<td>"), 9);
    std::string colspan = table;
    colspan.replace(colspan.find("<td>"), 18, "<td colspan=2></td>");
    const struct {
        const char* Name;
        std::string Html;
    } cases[] = {
        {"none", ""},
        {"a row of 8", eightCells},
        {"a spanning cell", colspan},
        {"10 rows",
         "<table><tr>" + rows + Rows(kEasy, plain, "", "</tr><tr>").substr(0, 72) + "</table>"},
        {"in a comment", "<!--" + table + "-->"},
        {"in a tag that never ends", "<td a=\"" + table},
        {"past the scanned length", std::string(size_t{5} << 20, ' ') + table},
        {"nested past the depth it follows",
         [&] {
             std::string deep;
             for (int i = 0; i < 12; ++i) deep += "<table><tr><td>";
             return deep + table;
         }()},
        {"megabytes of tables",
         [] {
             std::string many;
             for (int i = 0; i < 200'000; ++i) many += "<table><tr><td>1</td></tr>";
             return many;
         }()},
    };
    for (const auto& c : cases) {
        std::array<uint8_t, 81> digits{};
        std::string error;
        EXPECT_TRUE(ReadPastedPuzzle(c.Html, text, false, digits, error)) << c.Name << error;
        EXPECT_EQ(ReadBack(digits), Swapped()) << c.Name;
    }
    // The table found is the puzzle: its clash is what the user hears of.
    std::string clash = table;
    clash.replace(clash.find("<td></td>"), 9, "<td>3</td>");
    std::array<uint8_t, 81> digits{};
    std::string error;
    EXPECT_FALSE(ReadPastedPuzzle(clash, text, false, digits, error));
    EXPECT_EQ(error, "1行目に3が2つあります");
    EXPECT_FALSE(
        ReadPastedPuzzle("<table><tr><td>5</td></tr></table>", "hello", false, digits, error));
    EXPECT_EQ(error, "「h」は盤面のマスとして読めません");
    EXPECT_EQ(digits, decltype(digits){}) << "nothing is read";
}

TEST(PuzzleText, EnteringAPuzzleIsOneStepBackAndTheLinesComeOut) {
    TNumMatrix board;
    board.EnterDigit(4, 4, "5");
    board.Recalculate();
    const auto before = board.Cells();
    std::array<uint8_t, 81> digits{};
    std::string error;
    ASSERT_TRUE(ReadPuzzleText(kEasy, false, digits, error));
    EnterPuzzle(board, digits);
    EXPECT_EQ(BoardLine(board, true), kEasy);
    EXPECT_EQ(board.CellKind(0, 2), TCellKind::Given);

    TAnalysisRun run;
    run.Execute(board);
    ASSERT_TRUE(board.IsSolved());
    EXPECT_EQ(BoardLine(board, true), kEasy) << "only the givens";
    EXPECT_EQ(BoardLine(board, false).find('.'), std::string::npos) << "every fixed digit";

    while (board.CanUndo()) board.Undo();
    EXPECT_EQ(board.Cells(), before) << "the board as it was before the paste";
}

TEST(PuzzleText, GivenDigitsAreTheGivensWithTheirOwnDigits) {
    std::array<uint8_t, 81> digits{};
    std::string error;
    ASSERT_TRUE(ReadPuzzleText(kEasy, false, digits, error));
    TNumMatrix board;
    EnterPuzzle(board, digits);
    TAnalysisRun run;
    run.Execute(board);
    ASSERT_TRUE(board.IsSolved());
    const int open = static_cast<int>(std::find(digits.begin(), digits.end(), 0) - digits.begin());
    board.SetCell(open, (board.Cell(open) & kAllDigits) | kEnteredOrigin);
    EXPECT_EQ(GivenDigits(board), digits) << "deduced and entered cells are no givens";
}

TEST(RunStep, TheHintIsTheRunsFirstPlacementAndUndoTakesItBack) {
    // Watches a whole run for its first placement.
    struct TFirst : TAnalysisObserver {
        TNumMatrix* Before;
        TNumMatrix* Board;
        TRunStep Step;
        void OnRunStarted() override {
            for (int i = 0; i < 81 && !Step.Found(); ++i)
                if (!HasOrigin(Before->Cell(i)) && HasOrigin(Board->Cell(i)))
                    for (int d = 1; d <= 9; ++d)
                        if (Board->Cell(i) & DigitBit(d)) Step = {i / 9, i % 9, d};
        }
        void OnDigitPlaced(int row, int col, int digit) override {
            if (!Step.Found()) Step = {row, col, digit};
        }
    };
    for (const TCorpus& corpus : Corpora()) {
        for (const TPuzzleKind& kind : kPuzzleKinds) {
            const auto lines = corpus.Lines(std::string(kind.Name) + ".txt", 5);
            for (const std::string& line : lines) {
                TNumMatrix board, before, watched;
                for (TNumMatrix* b : {&board, &before, &watched}) {
                    b->Cross = kind.Cross;
                    Type(*b, line);
                }
                const TRunStep step = NextRunStep(board);
                EXPECT_EQ(board.Cells(), before.Cells()) << "the board is not changed";

                TFirst first;
                first.Before = &before;
                first.Board = &watched;
                TAnalysisRun().Execute(watched, &first);
                EXPECT_EQ(step.Found(), first.Step.Found()) << line;
                EXPECT_EQ(step.Row, first.Step.Row) << line;
                EXPECT_EQ(step.Col, first.Step.Col) << line;
                EXPECT_EQ(step.Digit, first.Step.Digit) << line;

                ApplyRunStep(board, step);
                if (step.Found()) {
                    EXPECT_EQ(board.Cell(TNumMatrix::Index(step.Row, step.Col)),
                              Deduced(step.Digit));
                }
                board.Undo();
                EXPECT_EQ(board.Cells(), before.Cells()) << line;
            }
        }
    }
}

TEST(RunStep, NoneWhereTheRunHasNothingToPlace) {
    TNumMatrix empty;
    EXPECT_FALSE(NextRunStep(empty).Found());
    TNumMatrix solved;
    Type(solved, kEasy);
    TAnalysisRun().Execute(solved);
    ASSERT_TRUE(solved.IsSolved());
    EXPECT_FALSE(NextRunStep(solved).Found());
}

TEST(Solution, FillsTheOpenCellsAsDeducedDigitsInOneUndoStep) {
    TNumMatrix board;
    Type(board, kEasy);
    board.EnterDigit(0, 0, ""); // nothing changes: an open cell
    const auto before = board.Cells();
    const TSolveResult solved = SolveBoard(board);
    ASSERT_EQ(solved.Count, 1);
    FillSolution(board, solved.Solution);
    EXPECT_TRUE(board.IsSolved());
    EXPECT_EQ(board.CellKind(0, 0), TCellKind::Deduced);
    EXPECT_EQ(board.CellKind(0, 2), TCellKind::Given) << "givens stay";
    board.Undo();
    EXPECT_EQ(board.Cells(), before);
}

} // namespace
} // namespace ravelo
