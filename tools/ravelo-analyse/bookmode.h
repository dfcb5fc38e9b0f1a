#pragma once
#include <string>
#include <vector>

namespace ravelo {

// --book: analyses every quiz of each quiz book in key order and prints one result line per
// quiz, led by the quiz's list text ("12", "12-3"). Returns the exit status.
int AnalyseBooks(const std::vector<std::string>& paths, bool check);

// --to-book: stores the puzzles of the files (standard input for "-") as new quizzes of the
// book, numbered on from its highest quiz number, and writes the book. Returns the exit status.
int ImportToBook(const std::string& path, const std::vector<std::string>& files, bool cross);

} // namespace ravelo
