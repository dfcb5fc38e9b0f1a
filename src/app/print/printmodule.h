#pragma once
// What the program and its print module (ravelo-print.so, Qt's print support with the print
// dialog) agree on. Both come from one build, so C++ objects may cross.
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QString;
class QWidget;

namespace ravelo {

enum class TPrintOutcome { Printed, Cancelled, Failed };

using TChoosePrinter = std::function<bool(QPrinter&)>;
using TPaintPages = std::function<void(QPagedPaintDevice&)>;

struct TPrintModule {
    // A printer for the document `title`, if `choose` takes one, with the pages painted on it.
    TPrintOutcome (*Print)(const QString& title, const TChoosePrinter& choose,
                           const TPaintPages& paint);
    // The print dialog over parent for the printer; true when the user chose to print.
    bool (*ChooseWithDialog)(QWidget* parent, QPrinter& printer);
};

inline constexpr const char* kPrintModuleFile = "ravelo-print.so";
inline constexpr const char* kPrintModuleSymbol = "ravelo_print_module";

// The module, loaded on first use (print support costs start-up time and memory); nullptr when
// it cannot be loaded.
const TPrintModule* PrintModule();

} // namespace ravelo
