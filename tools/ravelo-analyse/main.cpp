// ravelo-analyse: runs the board commands over puzzles given one per line and prints the final
// boards, or counts each puzzle's solutions, for batch checks and comparisons.
#include "board/analysis.h"
#include "board/generator.h"
#include "board/puzzleline.h"
#include "board/puzzletext.h"
#include "board/solver.h"
#include "bookmode.h"
#include "puzzlefiles.h"
#ifdef RAVELO_PICTURES
#include "readimage.h"
#endif

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace ravelo;

namespace {

const char* const kHelp =
    R"(Usage: ravelo-analyse [--check] [--cross] [FILE...]
       ravelo-analyse --count [--cross] [FILE...]
       ravelo-analyse [--check] --book BOOK [--book BOOK...]
       ravelo-analyse [--cross] --to-book BOOK [FILE...]
       ravelo-analyse --generate N [--cross] [--rating R] [--seed S]
       ravelo-analyse --rate [--cross] [FILE...]
       ravelo-analyse --read-image [--page N] FILE...

Runs the step-wise analysis (or, with --check, one Check; with --count, an exact
count of the solutions) over every puzzle of the FILEs, or of standard input when
no FILE is given or a FILE is "-".

Input: one puzzle per line, 81 characters in board order (row by row, each row
left to right): '1'-'9' is a given digit, '0' or '.' an open cell. Blank lines and
lines starting with '#' are skipped; a trailing CR is ignored. A line longer than
65536 bytes is malformed. A FILE must be a regular file: a folder, a FIFO or a
device is refused (read a pipe as standard input).

Each puzzle is typed into a new board as given digits, in board order, open cells
left untouched.

Output: one line per puzzle, in input order: the 81 final cell words as four
upper-case hex digits each (324 characters, board order), a blank, the number of
fixed cells, a blank, and "solved" (all nine digits fixed nine times, no clash)
or "open".

Options:
  --check   run Check instead of the analysis run
  --count   count the solutions instead (see below)
  --cross   cross mode: both main diagonals are units as well
  --help    show this text
  --        the arguments that follow are FILEs

Counting solutions:
  --count   solve every puzzle exactly, by search, and print one line per
            puzzle, in input order: its number of solutions, 0, 1, or 2 for
            "two or more"; when it is 1, a blank and the solution as 81 digits
            in board order follow. Only the puzzle's given digits count, and
            givens that clash with each other give 0. With --cross both main
            diagonals must hold 1-9 as well.

New puzzles and ratings:
  --generate N  make N new puzzles, each with exactly one solution (proved by
                the exact solver) and no given that could go without breaking
                that or raising its rating; print one line per puzzle: the
                puzzle in the input form ('.' for an open cell), a blank and
                its rating. With --cross the puzzles are cross puzzles.
  --rating R    the rating of the new puzzles, 1, 2 or 3 (default 1):
                  1  repeated Check solves it (singles and the unit analysis)
                  2  Check does not, the analysis run does
                  3  the analysis run does not; it needs guessing
  --seed S      start the random source at S (0-4294967295), so that the same
                S gives the same puzzles; by default it starts from the clock
  --rate        rate every puzzle of the FILEs instead: one line per puzzle,
                its rating 1, 2 or 3, or "none" or "several" when it has no or
                more than one solution

Puzzles from pictures:
  --read-image  read the puzzle grid in each FILE, a picture (PNG, JPEG or any
                other format the program reads) or a PDF file, and print its
                cells as one line in the input form ('.' for an open cell),
                one line for each FILE read, in order. A FILE without a grid
                that can be read whole is reported on standard error, with the
                reason. The cells are printed as read: givens that clash are
                not checked.
  --page N      read page N (from 1) of a PDF FILE; by default the first page
                on which a grid is found, among the first 30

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

Exit status: 0 all lines were read, 1 some line or quiz was malformed, no new
puzzle of the rating was found or no puzzle was read from a picture, 2 a FILE or
BOOK could not be read or written (or is no picture), a BOOK would pass quiz
999, or the options were wrong.
)";

void Flush(std::string& out) {
    if (out.size() > (1 << 16)) {
        std::cout << out;
        out.clear();
    }
}

struct TOptions {
    bool Check = false;
    bool Count = false;
    bool Cross = false;
    bool Rate = false;
    long Generate = -1; // -1 without --generate
    TRating Rating = TRating::ByCheck;
    bool RatingGiven = false;
    std::optional<uint32_t> Seed;
    bool ReadImage = false;
    int Page = 0; // 0 without --page
};

// A whole decimal number from low to high, or nothing.
std::optional<unsigned long> Number(const std::string& text, unsigned long low,
                                    unsigned long high) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value < low || value > high) return std::nullopt;
    return value;
}

int Usage(const std::string& problem) {
    std::cerr << "ravelo-analyse: " << problem << "\nTry 'ravelo-analyse --help'.\n";
    return 2;
}

void RatePuzzleLine(const TPuzzleLine& puzzle, bool cross, std::string& out) {
    const TPuzzleRating rated = RatePuzzle(puzzle.Digits, cross);
    switch (rated.Solutions) {
    case TSolutionCount::None:
        out += "none";
        break;
    case TSolutionCount::Several:
        out += "several";
        break;
    case TSolutionCount::One:
        out += static_cast<char>('0' + static_cast<int>(rated.Rating));
        break;
    }
    out += '\n';
    Flush(out);
}

int GeneratePuzzles(const TOptions& options) {
    const uint32_t seed =
        options.Seed
            ? *options.Seed
            : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    TPuzzleGenerator generator(seed);
    std::string out;
    for (long n = 0; n < options.Generate; ++n) {
        const auto made = generator.Generate(options.Cross, options.Rating);
        if (!made) {
            std::cout << out << std::flush;
            std::cerr << "ravelo-analyse: no puzzle of rating " << static_cast<int>(options.Rating)
                      << " turned up in " << TPuzzleGenerator::kDefaultAttempts << " grids; " << n
                      << " of " << options.Generate << " made\n";
            return 1;
        }
        out += DigitsLine(made->Digits);
        out += ' ';
        out += static_cast<char>('0' + static_cast<int>(made->Rating));
        out += '\n';
        Flush(out);
    }
    std::cout << out << std::flush;
    if (!std::cout) {
        std::cerr << "ravelo-analyse: cannot write the results\n";
        return 2;
    }
    return 0;
}

// Adds the puzzle's solution count (capped at 2) and, for exactly one, the solution.
void CountPuzzle(const TPuzzleLine& puzzle, bool cross, std::string& out) {
    const TSolveResult result = SolveDigits(puzzle.Digits, cross, 2);
    out += static_cast<char>('0' + result.Count);
    if (result.Count == 1) {
        out += ' ';
        for (const uint8_t digit : result.Solution) out += static_cast<char>('0' + digit);
    }
    out += '\n';
    Flush(out);
}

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
    Flush(out);
}

// What the command line asks for.
struct TCommand {
    TOptions Options;
    std::vector<std::string> Files;
    std::vector<std::string> Books;
    std::string ToBook;
};

// Reads the arguments into command; the exit status when the program is done already (help,
// or a bad argument).
std::optional<int> ReadArguments(int argc, char** argv, TCommand& command) {
    TOptions& options = command.Options;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-')
            command.Files.push_back(arg);
        else if (arg == "--book" || arg == "--to-book") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << "ravelo-analyse: " << arg << " needs a BOOK file\n";
                return 2;
            }
            if (arg == "--book")
                command.Books.push_back(argv[++i]);
            else
                command.ToBook = argv[++i];
        } else if (arg == "--")
            onlyFiles = true;
        else if (arg == "--check")
            options.Check = true;
        else if (arg == "--count")
            options.Count = true;
        else if (arg == "--cross")
            options.Cross = true;
        else if (arg == "--rate")
            options.Rate = true;
        else if (arg == "--read-image")
            options.ReadImage = true;
        else if (arg == "--page") {
            if (i + 1 >= argc) return Usage(arg + " needs a value");
            const std::string value = argv[++i];
            const auto n = Number(value, 1, 100000);
            if (!n)
                return Usage("--page takes a page number from 1 to 100000, not '" + value + "'");
            options.Page = static_cast<int>(*n);
        } else if (arg == "--generate" || arg == "--rating" || arg == "--seed") {
            if (i + 1 >= argc) return Usage(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--generate") {
                const auto n = Number(value, 1, 1000000);
                if (!n)
                    return Usage("--generate takes a count from 1 to 1000000, not '" + value + "'");
                options.Generate = static_cast<long>(*n);
            } else if (arg == "--rating") {
                const auto r = Number(value, 1, 3);
                if (!r) return Usage("--rating takes 1, 2 or 3, not '" + value + "'");
                options.Rating = static_cast<TRating>(*r);
                options.RatingGiven = true;
            } else {
                const auto seed = Number(value, 0, 4294967295UL);
                if (!seed)
                    return Usage("--seed takes a number from 0 to 4294967295, not '" + value + "'");
                options.Seed = static_cast<uint32_t>(*seed);
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else {
            std::cerr << "ravelo-analyse: unknown option " << arg
                      << "\nTry 'ravelo-analyse --help'.\n";
            return 2;
        }
    }
    return std::nullopt;
}

// The exit status for options that do not go together, or nothing when they do.
std::optional<int> RefusedCombination(const TCommand& command) {
    const TOptions& options = command.Options;
    const bool books = !command.Books.empty();
    const bool toBook = !command.ToBook.empty();
    if (toBook && books) {
        std::cerr << "ravelo-analyse: --book and --to-book cannot be used together\n";
        return 2;
    }
    if (options.Count && (options.Check || books || toBook)) {
        std::cerr << "ravelo-analyse: --count cannot be used with --check, --book or --to-book\n";
        return 2;
    }
    if (options.Generate >= 0 && (options.Check || options.Count || options.Rate || books ||
                                  toBook || !command.Files.empty()))
        return Usage(
            "--generate takes no FILEs and no --check, --count, --rate, --book or --to-book");
    if (options.Generate < 0 && (options.RatingGiven || options.Seed))
        return Usage("--rating and --seed go with --generate");
    if (options.Rate && (options.Check || options.Count || books || toBook))
        return Usage("--rate cannot be used with --check, --count, --book or --to-book");
    if (options.ReadImage && (options.Check || options.Count || options.Cross || options.Rate ||
                              options.Generate >= 0 || books || toBook))
        return Usage("--read-image takes only --page and FILEs");
    if (options.ReadImage && command.Files.empty()) return Usage("--read-image needs a FILE");
    if (options.Page && !options.ReadImage) return Usage("--page goes with --read-image");
    if (options.Generate < 0 && books && !command.Files.empty()) {
        std::cerr << "ravelo-analyse: --book takes no puzzle FILEs\n";
        return 2;
    }
    return std::nullopt;
}

// Counts, rates or analyses every puzzle of the files, one result line each.
int AnalysePuzzleFiles(const std::vector<std::string>& files, const TOptions& options) {
    int status = 0;
    std::string out;
    TAnalysisRun run;
    for (const std::string& file : files) {
        std::string error;
        const TPuzzleFileStatus read = ForEachPuzzle(
            file,
            [&](const TPuzzleLine& puzzle) {
                if (options.Count)
                    CountPuzzle(puzzle, options.Cross, out);
                else if (options.Rate)
                    RatePuzzleLine(puzzle, options.Cross, out);
                else
                    AnalysePuzzle(puzzle, options, run, out);
            },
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

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    TCommand command;
    if (const auto done = ReadArguments(argc, argv, command)) return *done;
    if (const auto refused = RefusedCombination(command)) return *refused;
    if (command.Options.Generate >= 0) return GeneratePuzzles(command.Options);
    if (command.Options.ReadImage) {
#ifdef RAVELO_PICTURES
        return ReadImages(argc, argv, command.Files, command.Options.Page);
#else
        std::cerr << "ravelo-analyse: --read-image is not available in this build (built "
                     "without Qt)\n";
        return 2;
#endif
    }
    if (command.Files.empty()) command.Files.push_back("-");
    if (!command.ToBook.empty())
        return ImportToBook(command.ToBook, command.Files, command.Options.Cross);
    if (!command.Books.empty()) return AnalyseBooks(command.Books, command.Options.Check);
    return AnalysePuzzleFiles(command.Files, command.Options);
}
