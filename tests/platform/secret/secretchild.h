#pragma once
#include <string>

namespace ravelo {

// Runs one (disabled) test of this executable in a child process and returns its exit code
// (-2 when the filter matched no test).
// The child tests set their own session bus address before they touch the store.
int RunChildTest(const std::string& filter);

// A unix socket that accepts connections and never says a word: a bus, or a secret service
// behind it, that hangs. Closed and removed on destruction.
class TSilentSocket {
public:
    TSilentSocket();
    ~TSilentSocket();
    TSilentSocket(const TSilentSocket&) = delete;
    TSilentSocket& operator=(const TSilentSocket&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FDir, FPath;
    int FFd = -1;
};

} // namespace ravelo
