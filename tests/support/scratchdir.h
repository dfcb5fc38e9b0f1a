#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ravelo {

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the file with exactly these bytes.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder below /tmp that owns everything put into it and removes it all on destruction.
// Works as a member of a test fixture or on its own; throws when no folder can be made, which
// GoogleTest reports as a failure of the test that wanted it.
class TScratchDir {
public:
    explicit TScratchDir(const std::string& prefix = "ravelo-test") {
        std::string name = "/tmp/" + prefix + "-XXXXXX";
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + name);
        FPath = name;
    }
    ~TScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::string File(const std::string& name) const { return (FPath / name).string(); }
    // Names in the folder, to see that no temporary file was left behind.
    std::size_t EntryCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(FPath)) ++n;
        return n;
    }

private:
    std::filesystem::path FPath;
};

// A test fixture with a fresh scratch folder per test.
class TScratchTest : public ::testing::Test {
protected:
    TScratchDir Dir;
};

} // namespace ravelo
