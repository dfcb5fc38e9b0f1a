#include "puzzlefiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ravelo {
namespace {

struct TInput {
    int Fd = -1;
    ~TInput() {
        if (Fd >= 0) ::close(Fd);
    }
};

} // namespace

TPuzzleFileStatus ForEachPuzzle(const std::string& file,
                                const std::function<void(const TPuzzleLine&)>& each,
                                std::string& error) {
    TInput input;
    int fd = STDIN_FILENO;
    std::string name = "standard input";
    if (file != "-") {
        // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
        input.Fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (input.Fd < 0 || ::fstat(input.Fd, &st) != 0) {
            error = std::strerror(errno);
            return TPuzzleFileStatus::Unreadable;
        }
        // A folder reads as nothing, a device or FIFO may never end: only files are puzzles.
        if (!S_ISREG(st.st_mode)) {
            error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
            return TPuzzleFileStatus::Unreadable;
        }
        fd = input.Fd;
        name = file;
    }
    TPuzzleFileStatus status = TPuzzleFileStatus::Good;
    std::string line, reason;
    bool tooLong = false;
    long number = 1;
    TPuzzleLine puzzle;
    auto endLine = [&] {
        TPuzzleLine::TKind kind = TPuzzleLine::TKind::Malformed;
        if (tooLong)
            reason = "line longer than " + std::to_string(kMaxPuzzleLineBytes) + " bytes";
        else
            kind = TPuzzleLine::Parse(line, puzzle, reason);
        switch (kind) {
        case TPuzzleLine::TKind::Skipped:
            break;
        case TPuzzleLine::TKind::Malformed:
            std::cerr << "ravelo-analyse: " << name << ":" << number << ": " << reason << "\n";
            status = TPuzzleFileStatus::Malformed;
            break;
        case TPuzzleLine::TKind::Puzzle:
            each(puzzle);
            break;
        }
        line.clear();
        tooLong = false;
        ++number;
    };
    // Read in chunks: a line past the bound is dropped as it goes, never held whole.
    std::vector<char> buffer(1 << 16);
    char* const chunk = buffer.data();
    for (;;) {
        const ssize_t n = ::read(fd, chunk, buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return TPuzzleFileStatus::Unreadable;
        }
        const char* p = chunk;
        const char* const end = chunk + n;
        while (p < end) {
            const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* stop = newline ? newline : end;
            if (!tooLong) {
                if (line.size() + static_cast<std::size_t>(stop - p) > kMaxPuzzleLineBytes) {
                    tooLong = true;
                    std::string().swap(line);
                } else {
                    line.append(p, stop);
                }
            }
            if (!newline) break;
            endLine();
            p = newline + 1;
        }
    }
    if (!line.empty() || tooLong) endLine();
    return status;
}

} // namespace ravelo
