#include "board/nummatrix.h"

#include "board/forcedscan.h"
#include "board/unitanalysis.h"
#include "board/units.h"
#include "files/commafile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ravelo {

namespace {

constexpr uint16_t kOriginTable[3] = {kGivenOrigin, kEnteredOrigin, kDeducedOrigin};

bool IsOpenSingle(uint16_t word) {
    const unsigned c = word & kAllDigits;
    return !HasOrigin(word) && c && !(c & (c - 1));
}

} // namespace

TNumMatrix::TNumMatrix() {
    WorkStack.Reserve(45);
    ClearAll();
}

uint16_t TNumMatrix::Origin() const {
    return kOriginTable[static_cast<int>(EntryMode)];
}

TCellKind TNumMatrix::CellKind(int row, int col) const {
    switch (Cell(Index(row, col)) & kOriginBits) {
    case kGivenOrigin:
        return TCellKind::Given;
    case kDeducedOrigin:
        return TCellKind::Deduced;
    case kEnteredOrigin:
        return TCellKind::Entered;
    default:
        return TCellKind::Open;
    }
}

void TNumMatrix::SetCandidates(int row, int col, uint16_t mask) {
    const int i = Index(row, col);
    if (!HasOrigin(Cell(i))) Put(i, mask & kAllDigits);
}

std::string TNumMatrix::CandidateText(int row, int col) const {
    const uint16_t mask = Candidates(row, col);
    std::string text;
    if (mask == kAllDigits) return text;
    for (int d = 1; d <= 9; ++d)
        if (mask & DigitBit(d)) text += static_cast<char>('0' + d);
    return text;
}

unsigned TNumMatrix::PeerFixedDigits(int index) const {
    const int cross = Cross ? 1 : 0;
    const uint8_t* peers = kUnits.Peers[cross][index];
    unsigned fixed = 0;
    for (int k = 0; k < kUnits.PeerCount[cross][index]; ++k)
        fixed |= FixedCandidates(CellWords[peers[k]]);
    return fixed;
}

uint16_t TNumMatrix::AllowedDigits(int row, int col) const {
    const int i = Index(row, col);
    return static_cast<uint16_t>(~(PeerFixedDigits(i) | FixedCandidates(Cell(i))) & kAllDigits);
}

uint16_t TNumMatrix::CollectUnitsOnWorkStack(int row, int col) {
    WorkStack.Clear();
    for (int c = 0; c < 9; ++c) WorkStack.Push(Cell(Index(row, c)));
    for (int r = 0; r < 9; ++r) WorkStack.Push(Cell(Index(r, col)));
    for (int p : kUnits.Cells[18 + TUnits::BoxOf(Index(row, col))]) WorkStack.Push(Cell(p));
    if (Cross) {
        if (row == col)
            for (int p : kUnits.Cells[TUnits::kMainDiagonal]) WorkStack.Push(Cell(p));
        if (row == 8 - col)
            for (int p : kUnits.Cells[TUnits::kAntiDiagonal]) WorkStack.Push(Cell(p));
    }
    return WorkStack.FreeDigits();
}

void TNumMatrix::EnterDigit(int row, int col, std::string_view text) {
    uint16_t word;
    if (text.empty() || text == "0")
        word = kAllDigits;
    else if (text.size() == 1 && text[0] >= '1' && text[0] <= '9')
        word = DigitBit(text[0] - '0') |
               (EntryMode == TEntryMode::Givens ? kGivenOrigin : kEnteredOrigin);
    else
        return;
    if (EntryMode != TEntryMode::Givens) PushSnapshot();
    Put(Index(row, col), word);
}

void TNumMatrix::ClearAll() {
    Names.Clear();
    UndoStack.Clear();
    EntryMode = TEntryMode::Givens;
    CellWords.fill(0);
    SingleMarks.fill(0);
}

int TNumMatrix::StoreQuiz() {
    return StoreRecord({QuizKey(), Cross ? 1 : 0, CellsToText(CellWords), Names.NamesText()});
}

void TNumMatrix::LoadQuiz(int index) {
    ClearAll();
    const TDataInfo record = GetRecord(index);
    QuizNumber = QuizNumberOf(record.Key);
    SubNumber = SubNumberOf(record.Key);
    Cross = record.Flag != 0;

    std::array<uint16_t, 81> words{};
    const auto setCells = [&] {
        for (int i = 0; i < 81; ++i) Put(i, words[static_cast<size_t>(i)]);
    };
    try {
        TextToCells(record.Text, words);
    } catch (...) {
        setCells(); // the cells before the damaged value stay set
        throw;
    }
    setCells();
    TCommaFile reader;
    reader.SetLine(record.Data);
    while (reader.HasMore()) Names.AddEntry(reader.NextString());
}

void TNumMatrix::Reset() {
    UndoStack.Clear();
    EntryMode = TEntryMode::Givens;
    for (uint16_t& w : CellWords)
        if ((w & kOriginBits) != kGivenOrigin) w = 0;
    SingleMarks.fill(0);
}

// ---- deduction ----

int TNumMatrix::NextMarked(int from) const {
    if (from < 64) {
        const uint64_t lo = SingleMarks[0] & (~uint64_t{0} << from);
        if (lo) return std::countr_zero(lo);
        from = 64;
    }
    if (from >= 81) return 81;
    const uint64_t hi = SingleMarks[1] & (~uint64_t{0} << (from - 64));
    return hi ? 64 + std::countr_zero(hi) : 81;
}

void TNumMatrix::RemarkAll() {
    SingleMarks.fill(0);
    for (int i = 0; i < 81; ++i) Put(i, CellWords[static_cast<size_t>(i)]);
}

void TNumMatrix::EliminateAt(int index) {
    const uint16_t m = static_cast<uint16_t>(~(Cell(index) & kAllDigits));
    const int cross = Cross ? 1 : 0;
    const uint8_t* peers = kUnits.Peers[cross][index];
    const int count = kUnits.PeerCount[cross][index];
    // A peer met a second time (in the box after the row, say) has already lost the digit or
    // been fixed, so visiting each peer once at its first place keeps the order of effects.
    for (int k = 0; k < count; ++k) {
        const int p = peers[k];
        const uint16_t w = CellWords[p];
        if (!HasOrigin(w) && (w & kAllDigits & m)) NarrowAt(p, w & kAllDigits & m);
    }
}

void TNumMatrix::NarrowAt(int index, uint16_t mask) {
    if (HasOrigin(Cell(index))) return;
    const unsigned c = mask & kAllDigits;
    if (c && !(c & (c - 1))) {
        CellWords[static_cast<size_t>(index)] = static_cast<uint16_t>(c | Origin());
        EliminateAt(index);
    } else {
        Put(index, static_cast<uint16_t>(c));
    }
}

void TNumMatrix::PlaceDigit(int row, int col, int digit) {
    const int i = Index(row, col);
    Put(i, DigitBit(digit) | Origin());
    EliminateAt(i);
}

void TNumMatrix::Recalculate() {
    PushSnapshot();
    EntryMode = TEntryMode::Deduction;
    // Allowed digits depend on fixed words only, which this loop never changes. The masks are
    // gathered row by row so that no unit's mask waits on the one written just before.
    unsigned rowFixed[9], colFixed[9] = {}, boxFixed[9] = {}, mainFixed = 0, antiFixed = 0;
    for (int r = 0; r < 9; ++r) {
        unsigned f[9];
        for (int c = 0; c < 9; ++c) {
            const uint16_t w = CellWords[static_cast<size_t>(r * 9 + c)];
            f[c] = FixedCandidates(w);
            colFixed[c] |= f[c];
        }
        rowFixed[r] = f[0] | f[1] | f[2] | f[3] | f[4] | f[5] | f[6] | f[7] | f[8];
        boxFixed[r / 3 * 3] |= f[0] | f[1] | f[2];
        boxFixed[r / 3 * 3 + 1] |= f[3] | f[4] | f[5];
        boxFixed[r / 3 * 3 + 2] |= f[6] | f[7] | f[8];
        mainFixed |= f[r];
        antiFixed |= f[8 - r];
    }
    if (!Cross) mainFixed = antiFixed = 0;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int i = r * 9 + c;
            if (HasOrigin(CellWords[static_cast<size_t>(i)])) continue;
            unsigned fixed = rowFixed[r] | colFixed[c] | boxFixed[r / 3 * 3 + c / 3];
            fixed |= r == c ? mainFixed : 0u;
            fixed |= r == 8 - c ? antiFixed : 0u;
            Put(i, static_cast<uint16_t>(~fixed & kAllDigits));
        }
    }
}

// Visits the marked cells in board order; cells marked behind the scan wait for the next call,
// as a plain scan over all 81 cells would leave them.
void TNumMatrix::FixMarkedSingles(bool eliminate) {
    for (int i = NextMarked(0); i < 81; i = NextMarked(i + 1)) {
        SingleMarks[static_cast<size_t>(i) >> 6] &= ~(uint64_t{1} << (i & 63));
        const uint16_t w = CellWords[static_cast<size_t>(i)];
        if (!IsOpenSingle(w)) continue;
        CellWords[static_cast<size_t>(i)] = static_cast<uint16_t>(w | Origin());
        if (eliminate) EliminateAt(i);
    }
}

void TNumMatrix::FixSingles() {
    FixMarkedSingles(false);
}

void TNumMatrix::PlaceSingles() {
    FixMarkedSingles(true);
}

void TNumMatrix::AnalyseUnitAt(const uint8_t* cells, bool fix) {
    uint16_t words[9], before[9];
    int open = 0;
    for (int j = 0; j < 9; ++j) {
        before[j] = words[j] = CellWords[cells[j]];
        open += !HasOrigin(words[j]);
    }
    // A unit with at most one open cell has nothing to pair, copy or single out.
    if (open < 2) {
        if (fix) PlaceSingles();
        return;
    }
    AnalyseUnit9(words);
    unsigned changed = 0;
    for (int j = 0; j < 9; ++j) changed |= static_cast<unsigned>(words[j] != before[j]) << j;
    // The write-back leaves fixed cells as they are, whatever the analysis did to their words.
    for (; changed; changed &= changed - 1) {
        const int j = std::countr_zero(changed);
        const uint16_t w = CellWords[cells[j]];
        const uint16_t mask = words[j] & kAllDigits;
        if (!HasOrigin(w) && w != mask) Put(cells[j], mask);
    }
    if (fix) PlaceSingles();
}

// All nine digits at once: a digit with two or three open places that all lie in one box row
// (or column) is one seen at least twice in that row and nowhere else in the box. Removals
// land outside the box only, so every digit is judged on the box as it stood, and removals of
// different digits do not disturb each other.
void TNumMatrix::BoxLineReduction(int boxRow, int boxCol) {
    const uint8_t* cells = kUnits.Cells[18 + boxRow * 3 + boxCol];
    unsigned x[9];
    for (int j = 0; j < 9; ++j) {
        const uint16_t w = CellWords[cells[j]];
        x[j] = OpenCandidates(w);
    }
    // Digits seen at least once / at least twice in each box row and box column.
    unsigned rowOnes[3], rowTwos[3], colOnes[3], colTwos[3];
    for (int p = 0; p < 3; ++p) {
        const unsigned a = x[3 * p], b = x[3 * p + 1], c = x[3 * p + 2];
        rowOnes[p] = a | b | c;
        rowTwos[p] = (a & b) | (a & c) | (b & c);
        const unsigned d = x[p], e = x[p + 3], f = x[p + 6];
        colOnes[p] = d | e | f;
        colTwos[p] = (d & e) | (d & f) | (e & f);
    }
    for (int p = 0; p < 3; ++p) {
        const unsigned inRow = rowTwos[p] & ~(rowOnes[(p + 1) % 3] | rowOnes[(p + 2) % 3]);
        if (inRow) {
            const int row = boxRow * 3 + p;
            for (int c = 0; c < boxCol * 3; ++c) RemoveCandidates(Index(row, c), inRow);
            for (int c = boxCol * 3 + 3; c < 9; ++c) RemoveCandidates(Index(row, c), inRow);
        }
    }
    for (int p = 0; p < 3; ++p) {
        const unsigned inCol = colTwos[p] & ~(colOnes[(p + 1) % 3] | colOnes[(p + 2) % 3]);
        if (inCol) {
            const int col = boxCol * 3 + p;
            for (int r = 0; r < boxRow * 3; ++r) RemoveCandidates(Index(r, col), inCol);
            for (int r = boxRow * 3 + 3; r < 9; ++r) RemoveCandidates(Index(r, col), inCol);
        }
    }
}

void TNumMatrix::RemoveCandidates(int index, unsigned mask) {
    // Fixed cells keep their word: for them nothing is removed and nothing changes.
    const uint16_t w = CellWords[static_cast<size_t>(index)];
    const uint16_t reduced =
        static_cast<uint16_t>(w & ~(mask & (0u - static_cast<unsigned>(w < 0x4000))));
    if (reduced != w) Put(index, reduced);
}

void TNumMatrix::AnalyseUnits(bool fix) {
    EntryMode = TEntryMode::Deduction;
    for (int u = 0; u < 18; ++u) AnalyseUnitAt(kUnits.Cells[u], fix);
    for (int br = 0; br < 3; ++br) {
        for (int bc = 0; bc < 3; ++bc) {
            AnalyseUnitAt(kUnits.Cells[18 + br * 3 + bc], fix);
            BoxLineReduction(br, bc);
            if (fix) PlaceSingles();
        }
    }
    if (Cross) {
        AnalyseUnitAt(kUnits.Cells[TUnits::kMainDiagonal], fix);
        AnalyseUnitAt(kUnits.Cells[TUnits::kAntiDiagonal], fix);
    }
}

bool TNumMatrix::IsForced(int row, int col, int digit) const {
    TForcedScan scan;
    scan.Compute(CellWords, Cross);
    return scan.IsForced(CellWords, Index(row, col), DigitBit(digit));
}

// ---- snapshots, undo, verification ----

bool TNumMatrix::SameAsSnapshot() const {
    const size_t n = UndoStack.Count();
    if (n == 0) return false;
    if (n < 81) {
        // Not a whole snapshot: compare what there is, the missing words reading as 0.
        for (int k = 0; k < 81; ++k)
            if (UndoStack.Item(static_cast<ptrdiff_t>(n) - 1 - k) !=
                CellWords[80 - static_cast<size_t>(k)])
                return false;
        return true;
    }
    return std::memcmp(UndoStack.Data() + n - 81, CellWords.data(), sizeof CellWords) == 0;
}

void TNumMatrix::PushSnapshot() {
    if (!SameAsSnapshot()) UndoStack.PushRange(CellWords.data(), CellWords.size());
}

void TNumMatrix::Undo() {
    if (SameAsSnapshot()) UndoStack.Drop(81);
    if (UndoStack.IsEmpty()) return;
    for (int i = 80; i >= 0; --i) CellWords[static_cast<size_t>(i)] = UndoStack.Pop();
    RemarkAll();
}

bool TNumMatrix::CanEnter(int row, int col, int digit) const {
    return (PeerFixedDigits(Index(row, col)) & DigitBit(digit)) == 0;
}

bool TNumMatrix::CellConsistent(int row, int col) const {
    const int i = Index(row, col);
    const uint16_t w = Cell(i);
    // A fixed word without a free digit (none at all, or its digit held by a peer) clashes.
    return !HasOrigin(w) || (w & kAllDigits & ~PeerFixedDigits(i)) != 0;
}

bool TNumMatrix::BoardConsistent() const {
    for (int i = 0; i < 81; ++i)
        if (!CellConsistent(i / 9, i % 9)) return false;
    return true;
}

uint16_t TNumMatrix::CompleteDigits() const {
    uint16_t result = 0;
    for (int k = 0; k < 9; ++k) {
        const uint16_t bit = DigitIndexBit(k);
        int count = 0;
        for (uint16_t w : CellWords) count += HasOrigin(w) && (w & bit);
        if (count == 9) result |= bit;
    }
    return result;
}

int TNumMatrix::FixedCount() const {
    return static_cast<int>(std::count_if(CellWords.begin(), CellWords.end(), HasOrigin));
}

} // namespace ravelo
