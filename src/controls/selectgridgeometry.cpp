#include "selectgridgeometry.h"

#include <algorithm>

namespace ravelo {

int DefaultCellExtent(int clientExtent, int count, int lineWidth) {
    if (count <= 0) return 0;
    return std::max(0, (clientExtent - lineWidth * count) / count);
}

std::vector<int> FillColumnWidths(int clientWidth, int count, int lineWidth) {
    std::vector<int> widths;
    if (count <= 0) return widths;
    widths.reserve(static_cast<std::size_t>(count));
    int remaining = std::max(0, clientWidth - lineWidth * count);
    for (int i = 0; i < count; ++i) {
        const int width = remaining / (count - i);
        widths.push_back(width);
        remaining -= width;
    }
    return widths;
}

int SelectItemAt(int col, int row, int colCount, int itemCount) {
    const int index = col + row * colCount;
    return index < itemCount ? index : -1;
}

int CellStart(int index, const std::vector<int>& extents, int lineWidth) {
    int start = 0;
    for (int i = 0; i < index && i < static_cast<int>(extents.size()); ++i)
        start += extents[static_cast<std::size_t>(i)] + lineWidth;
    return start;
}

int CellIndexAt(int pos, const std::vector<int>& extents, int lineWidth) {
    if (pos < 0) return -1;
    int start = 0;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        start += extents[i] + lineWidth;
        if (pos < start) return static_cast<int>(i);
    }
    return -1;
}

std::uint32_t MaskFromFlags(const std::vector<bool>& flags, bool reversebit) {
    std::uint32_t mask = 0;
    if (reversebit) {
        for (std::size_t i = 0; i < flags.size() && i < 32; ++i)
            if (flags[i]) mask |= std::uint32_t{1} << i;
    } else {
        // Unsigned arithmetic: with more than 32 items the first ones shift out.
        for (bool selected : flags) mask = mask * 2 + (selected ? 1u : 0u);
    }
    return mask;
}

std::vector<bool> FlagsFromMask(std::uint32_t mask, std::size_t count, bool reversebit) {
    std::vector<bool> flags(count, false);
    if (count == 0) return flags;
    if (reversebit) {
        std::uint32_t bit = 1;
        for (std::size_t i = 0; i < count && bit != 0; ++i, bit <<= 1) flags[i] = (mask & bit) != 0;
    } else {
        // The test bit walks down and wraps from bit 0 round to bit 31.
        std::uint32_t bit = std::uint32_t{1} << ((count - 1) % 32);
        for (std::size_t i = 0; i < count; ++i) {
            flags[i] = (mask & bit) != 0;
            bit = bit == 1 ? 0x80000000u : bit >> 1;
        }
    }
    return flags;
}

} // namespace ravelo
