// The quiz-book side of ravelo-analyse: reading a book as the program does and importing
// puzzle lines into one.
#include "bookmode.h"

#include "board/analysis.h"
#include "board/nummatrix.h"
#include "board/puzzleline.h"
#include "files/quizlist.h"
#include "files/sjis.h"
#include "puzzlefiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace ravelo {
namespace {

std::string ForTerminal(const std::string& sjis) {
    try {
        return SjisToUtf8(sjis);
    } catch (const TConversionError&) {
        return sjis;
    }
}

// Prints the model's messages on standard error, in UTF-8, and remembers that there were some.
class TStderrSink : public TMessageSink {
public:
    void ShowMessage(TMessageKind, const std::string& text) override {
        std::cerr << ForTerminal(text) << "\n";
        Shown = true;
    }
    bool Shown = false;
};

// Returns the exit status for this book.
int AnalyseBook(const std::string& path, bool check, std::string& out) {
    // The program takes a missing book for a new one; here it is a mistake in the arguments.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::cerr << "ravelo-analyse: cannot read " << path << ": "
                  << (error ? error.message() : std::strerror(ENOENT)) << "\n";
        return 2;
    }
    TStderrSink sink;
    TNumMatrix board;
    board.MessageSink = &sink;
    board.OpenBook(path);
    int status = sink.Shown ? 2 : 0;
    TAnalysisRun run;
    for (int i = 0; i < board.Count(); ++i) {
        const std::string key = QuizKeyText(board.GetRecord(i).Key);
        try {
            board.LoadQuiz(i);
        } catch (const std::exception& e) {
            std::cerr << "ravelo-analyse: " << path << ": quiz " << key << ": "
                      << ForTerminal(e.what()) << "\n";
            status = 1;
            continue;
        }
        if (check)
            Check(board);
        else
            run.Execute(board);
        out += key;
        out += ' ';
        out += ResultLine(board);
        out += '\n';
    }
    return status;
}

} // namespace

int AnalyseBooks(const std::vector<std::string>& paths, bool check) {
    int status = 0;
    for (const std::string& path : paths) {
        std::string out;
        status = std::max(status, AnalyseBook(path, check, out));
        std::cout << out << std::flush;
    }
    if (!std::cout) {
        std::cerr << "ravelo-analyse: cannot write the results\n";
        return 2;
    }
    return status;
}

int ImportToBook(const std::string& path, const std::vector<std::string>& files, bool cross) {
    int status = 0;
    std::vector<TPuzzleLine> puzzles;
    for (const std::string& file : files) {
        std::string error;
        const TPuzzleFileStatus read = ForEachPuzzle(
            file, [&puzzles](const TPuzzleLine& puzzle) { puzzles.push_back(puzzle); }, error);
        if (read == TPuzzleFileStatus::Unreadable) {
            std::cerr << "ravelo-analyse: cannot read " << file << ": " << error << "\n";
            return 2;
        }
        if (read == TPuzzleFileStatus::Malformed) status = 1;
    }

    TStderrSink sink;
    TNumMatrix board;
    board.MessageSink = &sink;
    board.OpenBook(path);
    if (sink.Shown) {
        // Writing now would replace the book by the part that could be read.
        std::cerr << "ravelo-analyse: " << path << " was not changed\n";
        return 2;
    }
    // Keys are 0 to 999-15 in a book that was read whole, and sorted.
    const int first =
        board.Count() == 0 ? 1 : QuizNumberOf(board.GetRecord(board.Count() - 1).Key) + 1;
    if (puzzles.empty()) {
        std::cerr << "ravelo-analyse: no puzzles to add; " << path << " was not changed\n";
        return status;
    }
    const long last = first + static_cast<long>(puzzles.size()) - 1;
    if (last > MaxQuizNumber) {
        std::cerr << "ravelo-analyse: " << puzzles.size() << " puzzles numbered from " << first
                  << " would pass quiz number " << MaxQuizNumber << "; " << path
                  << " was not changed\n";
        return 2;
    }
    for (size_t k = 0; k < puzzles.size(); ++k) {
        board.ClearAll();
        board.Cross = cross;
        board.QuizNumber = first + static_cast<int>(k);
        board.SubNumber = 0;
        puzzles[k].TypeInto(board);
        board.StoreQuiz();
    }
    board.WriteBook();
    if (sink.Shown) return 2;
    std::cout << "ravelo-analyse: added quizzes " << first << " to " << last << " to " << path
              << "\n";
    return status;
}

} // namespace ravelo
