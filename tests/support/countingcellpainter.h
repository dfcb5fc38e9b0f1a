#pragma once
#include "frame/numgrid.h"

#include <cstdint>
#include <functional>

namespace ravelo {

// Stands in front of a grid's cell painter for as long as it lives and counts the cells the
// grid paints while `when` holds.
class TCountingCellPainter : public TCellPainter {
public:
    TCountingCellPainter(TNumGrid& grid, std::function<bool()> when)
        : Grid(grid), Inner(grid.CellPainter()), When(std::move(when)) {
        Grid.SetCellPainter(this);
    }
    ~TCountingCellPainter() override { Grid.SetCellPainter(Inner); }

    void PaintCell(QPainter& painter, const TCellPaint& cell) const override {
        if (When()) ++Count;
        if (Inner) Inner->PaintCell(painter, cell);
    }

    mutable int64_t Count = 0;

private:
    TNumGrid& Grid;
    const TCellPainter* Inner;
    std::function<bool()> When;
};

} // namespace ravelo
