#pragma once
#include <string>
#include <vector>

namespace ravelo {

// The folder of the running program's executable, or "" when it cannot be told.
std::string ProgramFolder();

// Where a part of the program that is not linked into it (a module, a helper program) is
// looked for, in turn: relative to the program's own folder (an installed or built program),
// then the folder it was built into and the one it is installed to, so that a program copied
// into a folder of its own, as the portable setup has it, still finds its parts.
std::vector<std::string> ProgramPartPaths(const std::string& fromProgramFolder,
                                          const std::string& buildFolder,
                                          const std::string& installFolder,
                                          const std::string& name);

// Whether code at this path may run in the program: the file, after symbolic links, and every
// folder above it owned by root or by us and writable by nobody else (a sticky folder such as
// /tmp aside), so that no other user could have put it there or changed it.
bool TrustedCodeFile(const std::string& path);

} // namespace ravelo
