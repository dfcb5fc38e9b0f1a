#pragma once
#include "scratchdir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ravelo {

// The analysis tool of this build.
inline const std::string AnalyseTool = std::string(RAVELO_BIN_DIR) + "/ravelo-analyse";

struct TToolResult {
    int Status = -1; // the exit status, -1 when it did not start or did not exit normally
    std::string Out, Err;
};

// Runs a built program with these arguments and this standard input, straight from
// posix_spawn (no shell, so no argument is ever read as shell text). Its output goes through
// files in a scratch folder, so a tool that writes much cannot block on a full pipe. With an
// address space bound (bytes, RLIMIT_AS), a program that holds more than it should fails
// instead of filling the machine; sanitizer builds cannot run under one (see Bounded below).
inline TToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = "", rlim_t addressSpace = 0) {
    TScratchDir io("ravelo-tool");
    const std::string in = io.File("in"), out = io.File("out"), err = io.File("err");
    WriteFile(in, input);

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int spawned = 0;
    if (addressSpace == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT,
                                         0600);
        spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    } else {
        // posix_spawn sets no limits: the child does, with async-signal-safe calls only.
        pid = ::fork();
        if (pid == 0) {
            const rlimit bound{addressSpace, addressSpace};
            const int fds[] = {::open(in.c_str(), O_RDONLY),
                               ::open(out.c_str(), O_WRONLY | O_CREAT, 0600),
                               ::open(err.c_str(), O_WRONLY | O_CREAT, 0600)};
            for (int fd = 0; fd < 3; ++fd)
                if (fds[fd] < 0 || ::dup2(fds[fd], fd) < 0) ::_exit(127);
            if (::setrlimit(RLIMIT_AS, &bound) != 0) ::_exit(127);
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        if (pid < 0) spawned = errno;
    }

    TToolResult result;
    if (spawned != 0) {
        result.Err = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    int raw = 0;
    pid_t waited = 0;
    do waited = ::waitpid(pid, &raw, 0);
    while (waited < 0 && errno == EINTR);
    result.Status = waited == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.Out = ReadFile(out);
    result.Err = ReadFile(err);
    return result;
}

// False in a sanitizer build, whose shadow memory needs more address space than any bound.
constexpr bool Bounded() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

// The lines of a tool's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace ravelo
