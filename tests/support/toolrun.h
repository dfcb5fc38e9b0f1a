#pragma once
#include "scratchdir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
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
// files in a scratch folder, so a tool that writes much cannot block on a full pipe.
inline TToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = "") {
    TScratchDir io("ravelo-tool");
    const std::string in = io.File("in"), out = io.File("out"), err = io.File("err");
    WriteFile(in, input);

    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT,
                                     0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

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

// The lines of a tool's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace ravelo
