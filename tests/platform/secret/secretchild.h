#pragma once
#include "scratchdir.h"

#include <string>

namespace ravelo {

// Runs one (disabled) test of this executable in a child process and returns its exit code
// (-2 when the filter matched no test).
// The child tests set their own session bus address before they touch the store.
int RunChildTest(const std::string& filter);

// A unix socket that accepts connections and never says a word: a bus, or a secret service
// behind it, that hangs. Closed and removed (with its folder) on destruction.
class TSilentSocket {
public:
    TSilentSocket();
    ~TSilentSocket();
    TSilentSocket(const TSilentSocket&) = delete;
    TSilentSocket& operator=(const TSilentSocket&) = delete;
    const std::string& Path() const { return FPath; }

private:
    TScratchDir FDir{"ravelo-silent"};
    std::string FPath;
    int FFd = -1;
};

} // namespace ravelo
