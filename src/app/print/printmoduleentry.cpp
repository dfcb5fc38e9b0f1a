// The print module itself: everything of the program that needs Qt's print support.
#include "print/printmodule.h"

#include <QPrintDialog>
#include <QPrinter>

#include <string_view>

namespace ravelo {
namespace {

TPrintOutcome Print(const QString& title, const TChoosePrinter& choose, const TPaintPages& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    if (!choose(printer)) return TPrintOutcome::Cancelled;
    // Points become pixels as on a 96 dpi screen, so the fonts keep their size in the cells.
    printer.setResolution(96);
    paint(printer);
    return printer.printerState() == QPrinter::Error ? TPrintOutcome::Failed
                                                     : TPrintOutcome::Printed;
}

bool ChooseWithDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace
} // namespace ravelo

static_assert(std::string_view(ravelo::kPrintModuleSymbol) == "ravelo_print_module");

extern "C" __attribute__((visibility("default"))) const ravelo::TPrintModule*
ravelo_print_module() {
    static const ravelo::TPrintModule module{ravelo::Print, ravelo::ChooseWithDialog};
    return &module;
}
