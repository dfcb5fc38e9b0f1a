#pragma once
#include <string>
#include <vector>

// Reads the puzzle of each picture or PDF file (its page `page`, from 1, or with 0 the first
// page with a grid) and prints its cells as one line; the exit status.
int ReadImages(int argc, char** argv, const std::vector<std::string>& files, int page);
