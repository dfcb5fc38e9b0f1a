#include "print/printmodule.h"

#include "programmodule.h"

namespace ravelo {

const TPrintModule* PrintModule() {
    static const TPrintModule* const module = [] {
        const auto entry = reinterpret_cast<TPrintModuleEntry>(
            ModuleEntry(ModulePaths(kPrintModuleFile), kPrintModuleSymbol));
        return entry ? entry() : nullptr;
    }();
    return module;
}

} // namespace ravelo
