#pragma once

namespace ravelo {

// Lets assistive technologies read every number grid as a 9 x 9 table of cells, each named by
// its row, column and content. Installed once, by the first grid.
void InstallNumGridAccessible();

} // namespace ravelo
