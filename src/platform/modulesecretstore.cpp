#include "modulesecretstore.h"

#include "secretmodule.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace ravelo {

TModuleSecretStore::TModuleSecretStore(std::chrono::milliseconds bound,
                                       std::vector<std::string> modulePaths)
    : FBound(bound), FModulePaths(std::move(modulePaths)) {}

// The module stays loaded: its GLib threads and types outlive any one store.
TModuleSecretStore::~TModuleSecretStore() = default;

std::vector<std::string> TModuleSecretStore::ModulePaths() {
    std::vector<std::string> paths;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<size_t>(n));
        dir.erase(dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/'));
        paths.push_back(dir + "/../lib/ravelo/" + kSecretModuleFile);
    }
    paths.push_back(std::string(RAVELO_MODULE_BUILD_DIR "/") + kSecretModuleFile);
    paths.push_back(std::string(RAVELO_MODULE_INSTALL_DIR "/") + kSecretModuleFile);
    return paths;
}

bool TModuleSecretStore::Trusted(const std::string& path) {
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return false;
    const uid_t me = getuid();
    std::string p = real;
    for (bool file = true;; file = false) {
        struct stat st;
        if (stat(p.c_str(), &st) != 0) return false;
        if (file != S_ISREG(st.st_mode)) return false;
        if (st.st_uid != 0 && st.st_uid != me) return false;
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(!file && (st.st_mode & S_ISVTX))) return false;
        if (p == "/") return true;
        const size_t slash = p.find_last_of('/');
        p = slash == 0 ? std::string("/") : p.substr(0, slash);
    }
}

TSecretStore* TModuleSecretStore::Loaded() {
    if (FTried) return FStore.get();
    FTried = true;
    for (const std::string& path : FModulePaths) {
        if (!Trusted(path)) continue;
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
