#pragma once

namespace ravelo {

// Lets assistive technologies read every selector grid as a group of buttons, one per item.
// Installed once, by the first selector grid.
void InstallSelectGridAccessible();

} // namespace ravelo
