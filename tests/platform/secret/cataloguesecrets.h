#pragma once
#include "files/messages.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ravelo {

class TRecordingSink : public TMessageSink {
public:
    void ShowMessage(TMessageKind kind, const std::string& text) override {
        Messages.push_back({kind, text});
    }
    std::vector<std::pair<TMessageKind, std::string>> Messages;
};

// A scratch quiz folder, removed afterwards.
class TScratchFolder {
public:
    TScratchFolder() {
        char tmpl[] = "/tmp/ravelo-secret-XXXXXX";
        if (::mkdtemp(tmpl)) Path = tmpl;
    }
    ~TScratchFolder() { std::filesystem::remove_all(Path); }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (Path / name).string(); }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path Path;
};

} // namespace ravelo
