#include "frame/programicon.h"

// The resources live in a static library: nothing pulls them in unless asked.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace ravelo {

QIcon ProgramIcon() {
    InitIconResources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ravelo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace ravelo
