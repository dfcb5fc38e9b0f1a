#pragma once
#include "board/cellstack.h"
#include "files/quizlist.h"
#include "names/namelist.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravelo {

// How the grid shows a cell, by its origin bits. Note the order: 2 is deduced, 3 entered.
enum class TCellKind : uint8_t { Open = 0, Given = 1, Deduced = 2, Entered = 3 };

// What a digit typed or fixed now is: a given of the problem being typed in, the user's own
// answer, or the program's deduction (after Check or the analysis run has started).
enum class TEntryMode : uint8_t { Givens = 0, Answers = 1, Deduction = 2 };

// The 9x9 board of one puzzle: 81 cell words in row-major order (index = row * 9 + col), the
// cross flag, the entry mode that picks the origin of newly fixed digits, the quiz and sub
// number, and the two cell stacks it owns (the work stack for scans and the undo stack of
// snapshots) and its named cells. Carries the deduction steps, the snapshots with undo, and the
// consistency tests. Being a TQuizList, the one board is also the list of quizzes of the open
// quiz book, and turns the board into a quiz record and back.
// Rows, columns and digits are kept in range by the callers; nothing here reports errors.
// Every query is const and reads the cell words alone, so a view may ask them while it paints.
class TNumMatrix : public TQuizList {
public:
    TNumMatrix();

    bool Cross = false;
    TEntryMode EntryMode = TEntryMode::Givens;
    TCellStack WorkStack;
    TCellStack UndoStack;
    int32_t QuizNumber = 0;
    int32_t SubNumber = 0;
    TNameList Names;

    // The raw cell words. SetCell writes one word as it is (loading a stored quiz, tests); it
    // must be a cell word: bits 9-13 clear, and a fixed word holds exactly one candidate.
    const std::array<uint16_t, 81>& Cells() const { return CellWords; }
    uint16_t Cell(int index) const { return CellWords[static_cast<size_t>(index)]; }
    void SetCell(int index, uint16_t word) { Put(index, word); }

    // Cell queries and updates.
    uint16_t Candidates(int row, int col) const { return Cell(Index(row, col)) & kAllDigits; }
    bool IsFixed(int row, int col) const { return HasOrigin(Cell(Index(row, col))); }
    TCellKind CellKind(int row, int col) const;
    void SetCandidates(int row, int col, uint16_t mask);
    std::string CandidateText(int row, int col) const;
    // The digits that no fixed word of the cell's units holds, the cell's own word included.
    uint16_t AllowedDigits(int row, int col) const;
    // text is "", "0" (clear the cell to all candidates) or one digit "1".."9"; any other text
    // leaves the board as it is.
    void EnterDigit(int row, int col, std::string_view text);
    void ClearAll();
    void Reset();
    // Stores the board as the quiz of its key (added, or replacing the quiz of that key);
    // returns StoreRecord's index. The board itself is not changed.
    int StoreQuiz();
    // Replaces the board by the quiz at index: numbers, cross flag, cells and names. A damaged
    // cell text throws TConversionError; the cells before the damage are set by then, and no
    // names are loaded.
    void LoadQuiz(int index);
    int32_t QuizKey() const { return QuizKeyOf(QuizNumber, SubNumber); }

    // Deduction.
    void Eliminate(int row, int col) { EliminateAt(Index(row, col)); }
    void Narrow(int row, int col, uint16_t mask) { NarrowAt(Index(row, col), mask); }
    void PlaceDigit(int row, int col, int digit);
    void Recalculate();
    void FixSingles();
    void PlaceSingles();
    void AnalyseUnits(bool fix);
    // Must the digit go into this open cell (TForcedScan's rule)? False for a fixed cell.
    bool IsForced(int row, int col, int digit) const;
    // Empties WorkStack and pushes the words of the cell's row, column and box (then the
    // diagonals through it in cross mode), repeats and the cell's own word included, for a
    // scan over them; returns AllowedDigits. Unlike the queries, it writes the work stack.
    uint16_t CollectUnitsOnWorkStack(int row, int col);

    // Snapshots, undo and verification.
    void PushSnapshot();
    bool SameAsSnapshot() const;
    void Undo();
    bool CanUndo() const { return !UndoStack.IsEmpty(); }
    // No fixed peer holds the digit; the cell's own word does not count.
    bool CanEnter(int row, int col, int digit) const;
    // The cell is open, or no fixed peer holds its digit.
    bool CellConsistent(int row, int col) const;
    bool BoardConsistent() const;
    uint16_t CompleteDigits() const;

    // Every digit complete and no clash.
    bool IsSolved() const { return CompleteDigits() == kAllDigits && BoardConsistent(); }
    int FixedCount() const;

    // Relay values (relay.cpp), read through the name list.
    // "A=64,C=1,": each copy-capable cell's name, "=", its candidate mask, ",", in list order.
    std::string GetCopyText() const;
    // " 3 5 7": a blank and the candidate digits of each answer cell, in list order.
    std::string GetAnswerText() const;
    // Writes each entry's value as an entered digit into the first paste-capable cell of the
    // entry's name (the part before its first "="); other entries are skipped, and so is a
    // value that is no single digit's bit. A value that is no decimal number throws
    // TNotIntegerError with the cells before it written: push a snapshot first so that Undo
    // brings the board back.
    void PasteValues(const std::string& copyText);

    static constexpr int Index(int row, int col) { return row * 9 + col; }

private:
    std::array<uint16_t, 81> CellWords{};
    // Cells that may be open with exactly one candidate: every write marks such a cell, so
    // the single scans visit only marked cells yet in board order.
    std::array<uint64_t, 2> SingleMarks{};

    uint16_t Origin() const;
    // The digits fixed in the cell's peers, the cell itself left out.
    unsigned PeerFixedDigits(int index) const;
    void Put(int index, uint16_t word) {
        CellWords[static_cast<size_t>(index)] = word;
        const unsigned c = OpenCandidates(word);
        const bool single = c && !(c & (c - 1));
        SingleMarks[static_cast<size_t>(index) >> 6] |= uint64_t{single} << (index & 63);
    }
    int NextMarked(int from) const;
    void EliminateAt(int index);
    void NarrowAt(int index, uint16_t mask);
    void FixMarkedSingles(bool eliminate);
    void RemarkAll();
    void AnalyseUnitAt(const uint8_t* cells, bool fix);
    void BoxLineReduction(int boxRow, int boxCol);
    inline void RemoveCandidates(int index, unsigned mask);
};

} // namespace ravelo
