#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// A fresh folder per test for the file tests, removed afterwards.
class TFileTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ravelo-files-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(tmpl));
        Dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Names in the folder, to see that no temporary file was left behind.
    std::size_t EntryCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Dir)) ++n;
        return n;
    }

    std::filesystem::path Dir;
};
