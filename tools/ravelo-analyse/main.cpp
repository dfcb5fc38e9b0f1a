// ravelo-analyse: runs the board commands over puzzles given one per line and prints the final
// boards, for batch checks and comparisons.
#include "board/analysis.h"
#include "board/puzzleline.h"
#include "bookmode.h"
#include "puzzlefiles.h"

#include <iostream>
#include <string>
#include <vector>

using namespace ravelo;

namespace {

const char* const kHelp =
    R"(Usage: ravelo-analyse [--check] [--cross] [FILE...]
       ravelo-analyse [--check] --book BOOK [--book BOOK...]
       ravelo-analyse [--cross] --to-book BOOK [FILE...]

Runs the step-wise analysis (or, with --check, one Check) over every puzzle of the
FILEs, or of standard input when no FILE is given or a FILE is "-".

Input: one puzzle per line, 81 characters in board order (row by row, each row
left to right): '1'-'9' is a given digit, '0' or '.' an open cell. Blank lines and
lines starting with '#' are skipped; a trailing CR is ignored.

Each puzzle is typed into a new board as given digits, in board order, open cells
left untouched.

Output: one line per puzzle, in input order: the 81 final cell words as four
upper-case hex digits each (324 characters, board order), a blank, the number of
fixed cells, a blank, and "solved" (all nine digits fixed nine times, no clash)
or "open".

Options:
  --check   run Check instead of the analysis run
  --cross   cross mode: both main diagonals are units as well
  --help    show this text
  --        the arguments that follow are FILEs

Quiz books (the program's .npm files):
  --book BOOK     read BOOK as the program does and analyse each of its quizzes
                  in key order, as the program loads it; each output line is led
                  by the quiz's number ("12", or "12-3" with a sub number) and a
                  blank. Cross mode comes from each quiz. A part of BOOK that
                  cannot be read is reported (the program's message) and the
                  quizzes read before it are still analysed.
  --to-book BOOK  add the puzzles of the FILEs (or of standard input) to BOOK as
                  new quizzes, numbered from one past the highest quiz number in
                  BOOK (from 1 in a new book), sub number 0, cross mode with
                  --cross; then write BOOK. A missing BOOK is created. Nothing is
                  written when BOOK cannot be read whole or when a quiz number
                  would pass 999.

A malformed line is reported on standard error with its file and line number and
is skipped; the other lines are still processed.

Exit status: 0 all lines were read, 1 some line or quiz was malformed, 2 a FILE or
BOOK could not be read or written, a BOOK would pass quiz 999, or the options were
wrong.
)";

struct TOptions {
    bool Check = false;
    bool Cross = false;
};

// Runs the chosen command on a new board typed from the puzzle and adds its result line.
void AnalysePuzzle(const TPuzzleLine& puzzle, const TOptions& options, TAnalysisRun& run,
                   std::string& out) {
    TNumMatrix board;
    board.Cross = options.Cross;
    puzzle.TypeInto(board);
    if (options.Check)
        Check(board);
    else
        run.Execute(board);
    out += ResultLine(board);
    out += '\n';
    if (out.size() > (1 << 16)) {
        std::cout << out;
        out.clear();
    }
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    TOptions options;
    std::vector<std::string> files;
    std::vector<std::string> books;
    std::string toBook;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-')
            files.push_back(arg);
        else if (arg == "--book" || arg == "--to-book") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << "ravelo-analyse: " << arg << " needs a BOOK file\n";
                return 2;
            }
            if (arg == "--book")
                books.push_back(argv[++i]);
            else
                toBook = argv[++i];
        } else if (arg == "--")
            onlyFiles = true;
        else if (arg == "--check")
            options.Check = true;
        else if (arg == "--cross")
            options.Cross = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else {
            std::cerr << "ravelo-analyse: unknown option " << arg
                      << "\nTry 'ravelo-analyse --help'.\n";
            return 2;
        }
    }
    if (!toBook.empty() && !books.empty()) {
        std::cerr << "ravelo-analyse: --book and --to-book cannot be used together\n";
        return 2;
    }
    if (!books.empty() && !files.empty()) {
        std::cerr << "ravelo-analyse: --book takes no puzzle FILEs\n";
        return 2;
    }
    if (files.empty()) files.push_back("-");
    if (!toBook.empty()) return ImportToBook(toBook, files, options.Cross);
    if (!books.empty()) return AnalyseBooks(books, options.Check);

    int status = 0;
    std::string out;
    TAnalysisRun run;
    for (const std::string& file : files) {
        std::string error;
        const TPuzzleFileStatus read = ForEachPuzzle(
            file, [&](const TPuzzleLine& puzzle) { AnalysePuzzle(puzzle, options, run, out); },
            error);
        if (read == TPuzzleFileStatus::Unreadable) {
            std::cout << out;
            out.clear();
            std::cerr << "ravelo-analyse: cannot read " << file << ": " << error << "\n";
            status = 2;
        } else if (read == TPuzzleFileStatus::Malformed && status == 0) {
            status = 1;
        }
    }
    std::cout << out << std::flush;
    if (!std::cout) {
        std::cerr << "ravelo-analyse: cannot write the results\n";
        return 2;
    }
    return status;
}
