#pragma once
#include "files/datalist.h"
#include "files/messages.h"
#include "files/secretstore.h"
#include "recordingsink.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ravelo {

// Remembers every call, and can play a store that cannot be reached.
class TRecordingSecretStore : public TSecretStore {
public:
    struct TCall {
        std::string Op; // "store", "fetch", "remove"
        TSecretKey Key;
        std::string Secret;
    };

    TSecretResult Store(const TSecretKey& key, const std::string&,
                        const std::string& secret) override {
        Calls.push_back({"store", key, secret});
        if (Unreachable) return TSecretResult::Unavailable;
        Secrets[key] = secret;
        return TSecretResult::Ok;
    }
    TSecretResult Fetch(const TSecretKey& key, std::string& secret) override {
        Calls.push_back({"fetch", key, ""});
        secret.clear();
        if (Unreachable) return TSecretResult::Unavailable;
        auto it = Secrets.find(key);
        if (it == Secrets.end()) return TSecretResult::NotFound;
        secret = it->second;
        return TSecretResult::Ok;
    }
    TSecretResult Remove(const TSecretKey& key) override {
        Calls.push_back({"remove", key, ""});
        if (Unreachable) return TSecretResult::Unavailable;
        Secrets.erase(key);
        return TSecretResult::Ok;
    }

    TSecretResult List(const std::string& catalogue, std::vector<TSecretKey>& keys) override {
        Calls.push_back({"list", {}, ""});
        keys.clear();
        if (Unreachable) return TSecretResult::Unavailable;
        for (const auto& [key, secret] : Secrets)
            if (key.Catalogue == catalogue) keys.push_back(key);
        return TSecretResult::Ok;
    }

    std::vector<std::string> Ops(const std::string& op) const {
        std::vector<std::string> out;
        for (const auto& c : Calls)
            if (c.Op == op) out.push_back(std::to_string(c.Key.SiteId));
        return out;
    }

    std::map<TSecretKey, std::string> Secrets;
    std::vector<TCall> Calls;
    bool Unreachable = false;
};

// A fresh quiz folder per test, inside a scratch folder that also holds files "outside" it.
class TCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(Folder);
        Catalogue.BookFolder = Folder.string() + "/";
    }

    std::string CataloguePath() const { return (Folder / "ravelo.def").string(); }
    // Writes the lines (joined by CR LF) as the catalogue file and loads it.
    void Load(const std::string& text) {
        WriteFile(CataloguePath(), text);
        Catalogue.LoadCatalogue(CataloguePath());
    }
    std::vector<std::string> SiteIds() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < Catalogue.Sites().Count(); ++i)
            out.push_back(std::to_string(Catalogue.Sites().Items(i)->SiteId));
        return out;
    }
    // Each book as "key:name:file".
    std::vector<std::string> Books() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < Catalogue.Count(); ++i) {
            const TDataInfo& b = *Catalogue.Items(i);
            out.push_back(std::to_string(b.Key) + ":" + b.Text + ":" + b.Data);
        }
        return out;
    }

    TScratchDir Scratch{"ravelo-catalogue"};
    const std::filesystem::path Root = Scratch.Path(), Folder = Root / "QA";
    TRecordingSecretStore Store;
    TRecordingSink Sink;
    TDataList Catalogue{&Store, &Sink};
};

} // namespace ravelo
