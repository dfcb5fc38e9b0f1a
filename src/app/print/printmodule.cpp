#include "print/printmodule.h"

#include "programmodule.h"

namespace ravelo {

const TPrintModule* PrintModule() {
    static const TPrintModule* const module =
        ModuleTable<TPrintModule>(kPrintModuleFile, kPrintModuleSymbol);
    return module;
}

} // namespace ravelo
