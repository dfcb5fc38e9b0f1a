#pragma once
// The puzzle corpora the tests and the benchmarks read: the small one kept in tests/data/puzzles
// always, and the large one of RAVELO_PUZZLES_DIR as well when that folder exists. A corpus file
// that is missing or holds no line throws, so a test that reads it fails rather than passing on
// nothing.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ravelo {

struct TCorpus {
    std::string Name; // "repo" or "shared", for test names and messages
    std::string Dir;

    std::string Path(const std::string& file) const { return Dir + "/" + file; }

    // The first limit lines of a corpus file (a trailing CR dropped).
    std::vector<std::string> Lines(const std::string& file,
                                   size_t limit = std::numeric_limits<size_t>::max()) const {
        std::ifstream in(Path(file), std::ios::binary);
        if (!in) throw std::runtime_error("missing corpus file " + Path(file));
        std::vector<std::string> lines;
        for (std::string line; lines.size() < limit && std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        if (lines.empty()) throw std::runtime_error("empty corpus file " + Path(file));
        return lines;
    }

    // Line index (from 0) of a corpus file.
    std::string Line(const std::string& file, size_t index) const {
        std::vector<std::string> lines = Lines(file, index + 1);
        if (lines.size() <= index)
            throw std::runtime_error("no line " + std::to_string(index + 1) + " in " + Path(file));
        return lines[index];
    }
};

inline TCorpus RepoCorpus() {
    return {"repo", RAVELO_TEST_DATA_DIR "/puzzles"};
}
// Whether or not its folder is there.
inline TCorpus SharedCorpus() {
    return {"shared", RAVELO_PUZZLES_DIR};
}

inline std::vector<TCorpus> Corpora() {
    std::vector<TCorpus> corpora{RepoCorpus()};
    const TCorpus shared = SharedCorpus();
    if (!shared.Dir.empty() && std::filesystem::exists(shared.Dir)) corpora.push_back(shared);
    return corpora;
}

// Line index (from 0) of a file of the in-repository corpus, which every build has.
inline std::string CorpusLine(const std::string& file, size_t index) {
    return RepoCorpus().Line(file, index);
}

// The puzzle files, with whether each is solved under the cross rule.
struct TPuzzleKind {
    const char* Name;
    bool Cross;
};
inline constexpr TPuzzleKind kPuzzleKinds[] = {
    {"easy", false},    {"medium", false},    {"hard", false}, {"expert", false},
    {"hardest", false}, {"seventeen", false}, {"cross", true}};

} // namespace ravelo
