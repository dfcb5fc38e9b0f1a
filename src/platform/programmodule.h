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

// The table of functions that a module's entry `symbol`, a function, hands out; nullptr when
// the module cannot be loaded.
template <class TTable> const TTable* ModuleTable(const char* file, const char* symbol) {
    using TEntry = const TTable* (*)();
    const auto entry = reinterpret_cast<TEntry>(ModuleEntry(ModulePaths(file), symbol));
    return entry ? entry() : nullptr;
}

} // namespace ravelo
