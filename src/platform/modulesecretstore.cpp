#include "modulesecretstore.h"

#include "secretmodule.h"

#include "files/codepath.h"

#include <dlfcn.h>

#include <utility>

namespace ravelo {

TModuleSecretStore::TModuleSecretStore(std::chrono::milliseconds bound,
                                       std::vector<std::string> modulePaths)
    : FBound(bound), FModulePaths(std::move(modulePaths)) {}

// The module stays loaded: its GLib threads and types outlive any one store.
TModuleSecretStore::~TModuleSecretStore() = default;

std::vector<std::string> TModuleSecretStore::ModulePaths() {
    return ProgramPartPaths("../lib/ravelo", RAVELO_MODULE_BUILD_DIR, RAVELO_MODULE_INSTALL_DIR,
                            kSecretModuleFile);
}

TSecretStore* TModuleSecretStore::Loaded() {
    if (FTried) return FStore.get();
    FTried = true;
    for (const std::string& path : FModulePaths) {
        if (!TrustedCodeFile(path)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        const auto make = reinterpret_cast<TMakeSecretStore>(dlsym(module, kMakeSecretStoreSymbol));
        if (!make) continue;
        FStore.reset(make(static_cast<long>(FBound.count())));
        break;
    }
    return FStore.get();
}

TSecretResult TModuleSecretStore::Store(const TSecretKey& key, const std::string& label,
                                        const std::string& secret) {
    TSecretStore* store = Loaded();
    return store ? store->Store(key, label, secret) : TSecretResult::Unavailable;
}

TSecretResult TModuleSecretStore::Fetch(const TSecretKey& key, std::string& secret) {
    TSecretStore* store = Loaded();
    return store ? store->Fetch(key, secret) : TSecretResult::Unavailable;
}

TSecretResult TModuleSecretStore::Remove(const TSecretKey& key) {
    TSecretStore* store = Loaded();
    return store ? store->Remove(key) : TSecretResult::Unavailable;
}

TSecretResult TModuleSecretStore::List(const std::string& catalogue,
                                       std::vector<TSecretKey>& keys) {
    TSecretStore* store = Loaded();
    return store ? store->List(catalogue, keys) : TSecretResult::Unavailable;
}

} // namespace ravelo
