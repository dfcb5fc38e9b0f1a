#include "modulesecretstore.h"

#include "programmodule.h"
#include "secretmodule.h"

#include <utility>

namespace ravelo {

TModuleSecretStore::TModuleSecretStore(std::chrono::milliseconds bound,
                                       std::vector<std::string> modulePaths)
    : FBound(bound), FModulePaths(std::move(modulePaths)) {}

// The module stays loaded: its GLib threads and types outlive any one store.
TModuleSecretStore::~TModuleSecretStore() = default;

std::vector<std::string> TModuleSecretStore::ModulePaths() {
    return ravelo::ModulePaths(kSecretModuleFile);
}

TSecretStore* TModuleSecretStore::Loaded() {
    if (FTried) return FStore.get();
    FTried = true;
    if (const auto make =
            reinterpret_cast<TMakeSecretStore>(ModuleEntry(FModulePaths, kMakeSecretStoreSymbol)))
        FStore.reset(make(static_cast<long>(FBound.count())));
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
