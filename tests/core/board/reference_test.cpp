// The board takes shortcuts for speed (peers visited once, only marked cells scanned for
// singles, all digits of a box reduced at once, per-unit summaries for the forced test). This
// test follows every step the slow, plain way on a bare array of words and demands the same
// words after every operation, on corpus puzzles and on odd states reached by random steps
// (stale candidates, clashes, open cells without candidates).
#include "board/analysis.h"

#include "boardfixture.h"
#include "puzzlecorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <string>
#include <vector>

using namespace ravelo;
using namespace ravelo::testing;

namespace {

bool Fixed(uint16_t w) {
    return (w & 0xC000) != 0;
}
int Count(uint16_t mask) {
    return std::popcount(static_cast<unsigned>(mask & 0x1FF));
}

struct TPlainBoard {
    std::array<uint16_t, 81> C{};
    bool Cross = false;
    uint8_t Mode = 0;
    std::vector<uint16_t> Undo;

    uint16_t Origin() const {
        static const uint16_t table[3] = {0x8000, 0x4000, 0xC000};
        return table[Mode];
    }

    // Row, column, box, then the diagonals through the cell in cross mode; repeats included.
    std::vector<int> Units(int r, int c, bool diagonals) const {
        std::vector<int> cells;
        for (int k = 0; k < 9; ++k) cells.push_back(r * 9 + k);
        for (int k = 0; k < 9; ++k) cells.push_back(k * 9 + c);
        for (int k = 0; k < 9; ++k) cells.push_back((r / 3 * 3 + k / 3) * 9 + c / 3 * 3 + k % 3);
        if (diagonals && Cross && r == c)
            for (int k = 0; k < 9; ++k) cells.push_back(k * 9 + k);
        if (diagonals && Cross && r == 8 - c)
            for (int k = 0; k < 9; ++k) cells.push_back(k * 9 + 8 - k);
        return cells;
    }

    uint16_t Allowed(int r, int c) const {
        uint16_t fixed = 0;
        for (int p : Units(r, c, true))
            if (Fixed(C[p])) fixed |= C[p];
        return static_cast<uint16_t>(~fixed & 0x1FF);
    }

    void Eliminate(int i) {
        const uint16_t m = static_cast<uint16_t>(~(C[i] & 0x1FF));
        for (int p : Units(i / 9, i % 9, true))
            if (!Fixed(C[p]) && (C[p] & 0x1FF & m)) Narrow(p, C[p] & 0x1FF & m);
    }
    void Narrow(int i, uint16_t mask) {
        if (Fixed(C[i])) return;
        C[i] = mask & 0x1FF;
        if (Count(C[i]) == 1) {
            C[i] |= Origin();
            Eliminate(i);
        }
    }
    void PlaceDigit(int i, int d) {
        C[i] = static_cast<uint16_t>((0x200 >> d) | Origin());
        Eliminate(i);
    }
    void SetCandidates(int i, uint16_t mask) {
        if (!Fixed(C[i])) C[i] = mask & 0x1FF;
    }
    bool Same() const {
        if (Undo.empty()) return false;
        for (int k = 0; k < 81; ++k) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(Undo.size()) - 1 - k;
            if ((at < 0 ? 0 : Undo[static_cast<size_t>(at)]) != C[80 - k]) return false;
        }
        return true;
    }
    void Push() {
        if (!Same()) Undo.insert(Undo.end(), C.begin(), C.end());
    }
    void EnterDigit(int i, const std::string& text) {
        if (Mode != 0) Push();
        C[i] =
            text == "0"
                ? 0x1FF
                : static_cast<uint16_t>((0x200 >> (text[0] - '0')) | (Mode == 0 ? 0x8000 : 0x4000));
    }
    void UndoStep() {
        if (Same()) Undo.resize(Undo.size() - 81);
        if (Undo.empty()) return;
        for (int k = 80; k >= 0; --k) {
            C[k] = Undo.back();
            Undo.pop_back();
        }
    }
    void Recalculate() {
        Push();
        Mode = 2;
        for (int i = 0; i < 81; ++i)
            if (!Fixed(C[i])) SetCandidates(i, Allowed(i / 9, i % 9));
    }
    void Singles(bool eliminate) {
        for (int i = 0; i < 81; ++i) {
            if (Fixed(C[i]) || Count(C[i]) != 1) continue;
            C[i] |= Origin();
            if (eliminate) Eliminate(i);
        }
    }

    static void AnalyseUnit(std::vector<uint16_t>& w) {
        for (size_t i = 0; i < w.size(); ++i) {
            const uint16_t a = w[i];
            const int n = Count(a);
            int copies = 0;
            for (uint16_t x : w) copies += x == a;
            if (n < 2 || copies != n) continue;
            for (uint16_t& x : w)
                if (x != a) x &= static_cast<uint16_t>(~a);
        }
        uint16_t singles = 0, pairs = 0;
        for (int d = 0; d < 9; ++d) {
            int n = 0;
            for (uint16_t x : w) n += !Fixed(x) && (x & (0x100 >> d));
            if (n == 1) singles |= static_cast<uint16_t>(0x100 >> d);
            if (n == 2) pairs |= static_cast<uint16_t>(0x100 >> d);
        }
        std::vector<uint16_t> table;
        for (unsigned m = 0; m < 512; ++m)
            if (std::popcount(m) == 2) table.push_back(static_cast<uint16_t>(m));
        std::vector<int> counters;
        for (uint16_t p : table) {
            int n = 0;
            for (uint16_t x : w) n += (x & p & pairs) == p;
            counters.push_back(n);
        }
        if (singles)
            for (uint16_t& x : w)
                if (!Fixed(x) && (x & singles)) x &= singles;
        for (size_t t = 0; t < table.size(); ++t)
            if (counters[t] == 2)
                for (uint16_t& x : w)
                    if ((x & table[t]) == table[t]) x = table[t];
    }
    static int BoxLineOf(const std::vector<uint16_t>& w, int k) {
        static const unsigned lines[6] = {448, 56, 7, 292, 146, 73};
        unsigned pattern = 0;
        int count = 0;
        for (int i = 0; i < 9; ++i) {
            pattern *= 2;
            if (!Fixed(w[static_cast<size_t>(i)]) && (w[static_cast<size_t>(i)] & (0x100 >> k))) {
                ++pattern;
                ++count;
            }
        }
        if (count != 2 && count != 3) return -1;
        for (int j = 0; j < 6; ++j)
            if ((pattern & lines[j]) && !(pattern & ~lines[j])) return j;
        return -1;
    }
    void Unit(const std::vector<int>& cells, bool fix) {
        std::vector<uint16_t> w;
        for (int p : cells) w.push_back(C[p]);
        AnalyseUnit(w);
        for (size_t k = 0; k < cells.size(); ++k) SetCandidates(cells[k], w[k]);
        if (fix) Singles(true);
    }
    void AnalyseUnits(bool fix) {
        Mode = 2;
        for (int r = 0; r < 9; ++r) {
            std::vector<int> cells;
            for (int c = 0; c < 9; ++c) cells.push_back(r * 9 + c);
            Unit(cells, fix);
        }
        for (int c = 0; c < 9; ++c) {
            std::vector<int> cells;
            for (int r = 0; r < 9; ++r) cells.push_back(r * 9 + c);
            Unit(cells, fix);
        }
        for (int br = 0; br < 3; ++br) {
            for (int bc = 0; bc < 3; ++bc) {
                std::vector<int> cells;
                for (int k = 0; k < 9; ++k) cells.push_back((br * 3 + k / 3) * 9 + bc * 3 + k % 3);
                Unit(cells, fix);
                std::vector<uint16_t> w;
                for (int p : cells) w.push_back(C[p]);
                for (int k = 0; k < 9; ++k) {
                    const int p = BoxLineOf(w, k);
                    const uint16_t bit = static_cast<uint16_t>(0x100 >> k);
                    for (int x = 0; x < 9; ++x) {
                        if (p >= 0 && p < 3 && x / 3 != bc) {
                            const int i = (br * 3 + p) * 9 + x;
                            SetCandidates(i, (C[i] & 0x1FF) & ~bit);
                        }
                        if (p >= 3 && x / 3 != br) {
                            const int i = x * 9 + bc * 3 + p - 3;
                            SetCandidates(i, (C[i] & 0x1FF) & ~bit);
                        }
                    }
                }
                if (fix) Singles(true);
            }
        }
        if (Cross) {
            std::vector<int> main, anti;
            for (int k = 0; k < 9; ++k) {
                main.push_back(k * 9 + k);
                anti.push_back(k * 9 + 8 - k);
            }
            Unit(main, fix);
            Unit(anti, fix);
        }
    }
    // The tests that blank the cell while they look at its peers.
    bool CanEnter(int i, int d) {
        const uint16_t kept = C[i];
        C[i] = 0;
        const bool free = Allowed(i / 9, i % 9) & (0x200 >> d);
        C[i] = kept;
        return free;
    }
    bool CellConsistent(int i) {
        const uint16_t kept = C[i];
        if (!Fixed(kept)) return true;
        C[i] = 0;
        const bool free = Allowed(i / 9, i % 9) & kept & 0x1FF;
        C[i] = kept;
        return free;
    }
    bool BoardConsistent() {
        for (int i = 0; i < 81; ++i)
            if (!CellConsistent(i)) return false;
        return true;
    }
    bool IsForced(int r, int c, int d) const {
        const int i = r * 9 + c;
        if (Fixed(C[i])) return false;
        const uint16_t a = Allowed(r, c), b = static_cast<uint16_t>(0x200 >> d);
        if (a == b) return true;
        const auto others = [&](const std::vector<int>& cells) {
            uint16_t m = 0;
            for (int p : cells)
                if (p != i && !Fixed(C[p])) m |= C[p] & 0x1FF;
            return m;
        };
        std::vector<int> row, col, box, diagonals;
        for (int k = 0; k < 9; ++k) {
            row.push_back(r * 9 + k);
            col.push_back(k * 9 + c);
            box.push_back((r / 3 * 3 + k / 3) * 9 + c / 3 * 3 + k % 3);
            if (r == c) diagonals.push_back(k * 9 + k);
            if (r == 8 - c) diagonals.push_back(k * 9 + 8 - k);
        }
        if ((a & ~others(row)) == b || (a & ~others(col)) == b || (a & ~others(box)) == b)
            return true;
        return Cross && (a & ~others(diagonals)) == b;
    }
    void Run() {
        Recalculate();
        AnalyseUnits(true);
        bool progress;
        do {
            progress = false;
            for (int d = 1; d <= 9; ++d) {
                Push();
                for (int i = 0; i < 81; ++i) {
                    if (Fixed(C[i])) continue;
                    if (IsForced(i / 9, i % 9, d)) {
                        PlaceDigit(i, d);
                        progress = true;
                        break;
                    }
                }
            }
            if (!progress) {
                AnalyseUnits(true);
                progress = !Same();
            }
        } while (progress);
    }
};

// count puzzles spread evenly over the corpus file.
std::vector<std::string> Puzzles(const TCorpus& corpus, const char* file, size_t count) {
    const std::vector<std::string> lines = corpus.Lines(file);
    std::vector<std::string> picked;
    for (size_t k = 0; k < count && k < lines.size(); ++k)
        picked.push_back(lines[k * lines.size() / std::min(count, lines.size())]);
    return picked;
}

void Start(TNumMatrix& board, TPlainBoard& plain, const std::string& puzzle, bool cross) {
    board.Cross = plain.Cross = cross;
    Type(board, puzzle);
    for (int i = 0; i < 81; ++i)
        if (puzzle[static_cast<size_t>(i)] >= '1' && puzzle[static_cast<size_t>(i)] <= '9')
            plain.C[static_cast<size_t>(i)] =
                static_cast<uint16_t>((0x200 >> (puzzle[static_cast<size_t>(i)] - '0')) | 0x8000);
}

std::vector<uint16_t> UndoWords(const TNumMatrix& board) {
    return {board.UndoStack.Data(), board.UndoStack.Data() + board.UndoStack.Count()};
}

} // namespace

TEST(Reference, RunAndCheckFollowTheStepsOnCorpusPuzzles) {
    const struct {
        const char* File;
        bool Cross;
    } files[] = {
        {"hard.txt", false}, {"expert.txt", false}, {"seventeen.txt", false}, {"cross.txt", true}};
    for (const TCorpus& corpus : Corpora()) {
        for (const auto& f : files) {
            for (const std::string& puzzle : Puzzles(corpus, f.File, 12)) {
                for (bool check : {false, true}) {
                    TNumMatrix board;
                    TPlainBoard plain;
                    Start(board, plain, puzzle, f.Cross);
                    TAnalysisRun run;
                    check ? Check(board) : (void)run.Execute(board);
                    if (check) {
                        plain.Recalculate();
                        plain.AnalyseUnits(false);
                        plain.Singles(false);
                        plain.Recalculate();
                        plain.AnalyseUnits(false);
                    } else {
                        plain.Run();
                    }
                    ASSERT_EQ(plain.C, board.Cells())
                        << corpus.Name << " " << f.File << " " << puzzle << " " << check;
                    ASSERT_EQ(plain.Undo, UndoWords(board)) << puzzle;
                }
            }
        }
    }
}

TEST(Reference, RandomStepsFromOddStates) {
    std::mt19937 random(7);
    std::vector<std::string> puzzles;
    for (const TCorpus& corpus : Corpora())
        for (const std::string& p : Puzzles(corpus, "hardest.txt", 30)) puzzles.push_back(p);
    for (size_t n = 0; n < puzzles.size(); ++n) {
        TNumMatrix board;
        TPlainBoard plain;
        Start(board, plain, puzzles[n], n % 2 == 1);
        std::uniform_int_distribution<int> step(0, 11), cell(0, 80), digit(1, 9), mask(0, 511);
        for (int k = 0; k < 60; ++k) {
            const int s = step(random), i = cell(random), d = digit(random);
            switch (s) {
            case 0:
                board.Recalculate();
                plain.Recalculate();
                break;
            case 1:
                board.AnalyseUnits(false);
                plain.AnalyseUnits(false);
                break;
            case 2:
                board.AnalyseUnits(true);
                plain.AnalyseUnits(true);
                break;
            case 3:
                board.FixSingles();
                plain.Singles(false);
                break;
            case 4:
                board.PlaceSingles();
                plain.Singles(true);
                break;
            case 5:
                board.PlaceDigit(i / 9, i % 9, d);
                plain.PlaceDigit(i, d);
                break;
            case 6: {
                // Stale or narrowed candidates, open singles and empty cells included.
                const uint16_t m =
                    static_cast<uint16_t>(plain.C[static_cast<size_t>(i)] & mask(random));
                board.SetCandidates(i / 9, i % 9, m);
                plain.SetCandidates(i, m);
                break;
            }
            case 7:
                for (int c = 0; c < 81; ++c) {
                    const int r = c / 9, col = c % 9;
                    ASSERT_EQ(plain.IsForced(r, col, d), board.IsForced(r, col, d))
                        << "cell " << c << " digit " << d;
                    ASSERT_EQ(plain.Allowed(r, col), board.AllowedDigits(r, col)) << c;
                    ASSERT_EQ(plain.Allowed(r, col), board.CollectUnitsOnWorkStack(r, col)) << c;
                    ASSERT_EQ(plain.CanEnter(c, d), board.CanEnter(r, col, d)) << c << " " << d;
                    ASSERT_EQ(plain.CellConsistent(c), board.CellConsistent(r, col)) << c;
                }
                ASSERT_EQ(plain.BoardConsistent(), board.BoardConsistent());
                break;
            case 8: {
                const uint16_t m = static_cast<uint16_t>(mask(random));
                board.Narrow(i / 9, i % 9, m);
                plain.Narrow(i, m);
                break;
            }
            case 9: {
                const std::string text = d == 9 ? "0" : std::to_string(d);
                board.EnterDigit(i / 9, i % 9, text);
                plain.EnterDigit(i, text);
                break;
            }
            case 10:
                board.Undo();
                plain.UndoStep();
                break;
            default: {
                TAnalysisRun run;
                run.Execute(board);
                plain.Run();
                break;
            }
            }
            ASSERT_EQ(plain.C, board.Cells()) << "puzzle " << n << " step " << k << " kind " << s;
            ASSERT_EQ(plain.Mode, static_cast<uint8_t>(board.EntryMode));
            ASSERT_EQ(plain.Undo, UndoWords(board));
        }
    }
}
