#pragma once
#include "files/secretstore.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ravelo {

// The desktop's secret store, loaded on first use: the Secret Service client and the GLib
// libraries it brings live in a module of their own (ravelo-secret.so), so that start-up does
// not wait for them. A module that cannot be loaded makes every call answer Unavailable, as a
// store that cannot be reached does.
class TModuleSecretStore : public TSecretStore {
public:
    explicit TModuleSecretStore(std::chrono::milliseconds bound = std::chrono::milliseconds{2000},
                                std::vector<std::string> modulePaths = ModulePaths());
    ~TModuleSecretStore() override;

    TSecretResult Store(const TSecretKey& key, const std::string& label,
                        const std::string& secret) override;
    TSecretResult Fetch(const TSecretKey& key, std::string& secret) override;
    TSecretResult Remove(const TSecretKey& key) override;
    TSecretResult List(const std::string& catalogue, std::vector<TSecretKey>& keys) override;

    // Where the module is looked for, in turn: lib/ravelo above the running program's folder
    // (an installed or built program), then the folders it was built into and is installed
    // to (a program copied into a folder of its own keeps its store).
    static std::vector<std::string> ModulePaths();
    // Code that reads passwords is loaded only from a file that no other user could have put
    // or changed there: it and every folder above it owned by root or by us, and writable by
    // nobody else (a sticky folder such as /tmp aside).
    static bool Trusted(const std::string& path);

private:
    TSecretStore* Loaded();

    std::chrono::milliseconds FBound;
    std::vector<std::string> FModulePaths;
    bool FTried = false;
    std::unique_ptr<TSecretStore> FStore;
};

} // namespace ravelo
