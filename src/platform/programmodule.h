#pragma once
#include <string>
#include <vector>

namespace ravelo {

// Where a module of the program (a part loaded on first use, so that start-up does not load
// the libraries it brings) is looked for: lib/ravelo above the program's folder, then where it
// was built and installed.
std::vector<std::string> ModulePaths(const char* file);

// The entry `symbol` of the first module of `paths` that is a trusted file (TrustedCodeFile:
// code that reads passwords or types them) and loads; nullptr when none does. A module stays
// loaded.
void* ModuleEntry(const std::vector<std::string>& paths, const char* symbol);

} // namespace ravelo
