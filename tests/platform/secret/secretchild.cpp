#include "secretchild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ravelo {

int RunChildTest(const std::string& filter) {
    // The report shows that the filter found its test: a misspelt one would pass by running none.
    char report[] = "/tmp/ravelo-child-XXXXXX";
    const int fd = mkstemp(report);
    if (fd < 0) return -1;
    close(fd);
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=" + filter,
                                     std::string("--gtest_output=json:") + report};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const std::string json = ReadFile(report);
    unlink(report);
    if (json.find("\"tests\": 1,") == std::string::npos) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TSilentSocket::TSilentSocket() : FPath(FDir.File("bus")) {
    FFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, FPath.c_str(), sizeof(addr.sun_path) - 1);
    if (FFd < 0 || bind(FFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(FFd, 16) != 0)
        throw std::runtime_error("cannot listen on " + FPath);
}

TSilentSocket::~TSilentSocket() {
    if (FFd >= 0) close(FFd);
}

} // namespace ravelo
