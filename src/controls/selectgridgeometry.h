#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravelo {

// Geometry and mask mapping of the selector grid, kept apart from the widget so that they
// can be checked without a window. Extents are in pixels; a grid line of `lineWidth` pixels
// follows every cell.

// The share of a client extent that each of `count` cells gets after the lines.
int DefaultCellExtent(int clientExtent, int count, int lineWidth);

// Column widths that fill the client width exactly, the wider ones last.
std::vector<int> FillColumnWidths(int clientWidth, int count, int lineWidth);

// Item index of a cell: column + row × column count, or −1 when that is not an item.
int SelectItemAt(int col, int row, int colCount, int itemCount);

// Offset of cell `index` from the client edge along one axis.
int CellStart(int index, const std::vector<int>& extents, int lineWidth);

// The cell whose span (the cell and the line after it) holds `pos`, or −1 outside the cells.
int CellIndexAt(int pos, const std::vector<int>& extents, int lineWidth);

// Item flags as a mask: without `reversebit` item 0 is the highest of n bits (the candidate
// layout for nine items), with it item i is bit i. Items past 32 bits fall away.
std::uint32_t MaskFromFlags(const std::vector<bool>& flags, bool reversebit);

// The same mapping back to `count` flags.
std::vector<bool> FlagsFromMask(std::uint32_t mask, std::size_t count, bool reversebit);

} // namespace ravelo
