#pragma once
#include <QIcon>

namespace ravelo {

// Ravelo's icon, a number-place grid, in every size drawn for it (16 to 256 px).
QIcon ProgramIcon();

} // namespace ravelo
