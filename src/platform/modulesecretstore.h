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

    // Where the module is looked for (ProgramPartPaths: lib/ravelo above the program's folder,
    // then where it was built and installed). It is loaded only from a trusted file
    // (TrustedCodeFile): code that will read passwords.
    static std::vector<std::string> ModulePaths();

private:
    TSecretStore* Loaded();

    std::chrono::milliseconds FBound;
    std::vector<std::string> FModulePaths;
    bool FTried = false;
    std::unique_ptr<TSecretStore> FStore;
};

} // namespace ravelo
