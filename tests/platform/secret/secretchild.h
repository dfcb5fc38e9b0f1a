#pragma once
#include <string>
#include <vector>

namespace ravelo {

// Runs one session of ravelo-secretchild (tests/helpers/secretchild_main.cpp) in a fresh
// process, with this process's environment, and returns its exit status: 0 when every check
// held, 128 + the signal when it was killed, -1 when it could not be started.
int RunSecretChild(const std::vector<std::string>& args);

} // namespace ravelo
