#include "programmodule.h"

#include "files/codepath.h"

#include <dlfcn.h>

namespace ravelo {

std::vector<std::string> ModulePaths(const char* file) {
    return ProgramPartPaths("../lib/ravelo", RAVELO_MODULE_BUILD_DIR, RAVELO_MODULE_INSTALL_DIR,
                            file);
}

void* ModuleEntry(const std::vector<std::string>& paths, const char* symbol) {
    for (const std::string& path : paths) {
        if (!TrustedCodeFile(path)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        if (void* entry = dlsym(module, symbol)) return entry;
    }
    return nullptr;
}

} // namespace ravelo
