#include "secretchild.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ravelo {

int RunSecretChild(const std::vector<std::string>& args) {
    std::vector<std::string> all = {RAVELO_BIN_DIR "/ravelo-secretchild"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace ravelo
