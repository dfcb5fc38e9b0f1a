#include "relay/namedialogplacement.h"

#include <gtest/gtest.h>

using namespace ravelo;

TEST(NameDialogPlacement, UnderTheCellAboveItNearTheBottomPushedLeftAtTheRight) {
    struct TCase {
        const char* What;
        QRect Cell, Screen;
        QPoint Expected;
    };
    const QSize dialog(209, 152);
    const QRect screen(0, 0, 1024, 768);
    const TCase cases[] = {
        {"under the cell, past the grid line", {100, 100, 40, 40}, screen, {100, 141}},
        {"ends exactly at the bottom", {100, 575, 40, 40}, screen, {100, 616}},
        {"one pixel too low: above the cell", {100, 576, 40, 40}, screen, {100, 424}},
        {"ends exactly at the right edge", {815, 100, 40, 40}, screen, {815, 141}},
        {"beyond the right edge: pushed left", {900, 100, 40, 40}, screen, {815, 141}},
        {"bottom-right corner", {990, 730, 34, 38}, screen, {815, 578}},
        {"a second screen to the right", {1700, 500, 40, 40}, {1024, 0, 800, 600}, {1615, 348}},
        {"a screen smaller than the dialog", {50, 50, 40, 40}, {0, 0, 200, 100}, {0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Expected, NameDialogPosition(c.Cell, 1, dialog, c.Screen));
    }
}

TEST(NameDialogPlacement, PickerUnderTheNameBoxOrAboveIt) {
    struct TCase {
        const char* What;
        QRect NameBox;
        QPoint Expected;
    };
    const QSize picker(197, 172);
    const QRect screen(0, 0, 1024, 768);
    const TCase cases[] = {
        {"at the name box's bottom-left corner", {300, 200, 116, 20}, {300, 220}},
        {"ends exactly at the bottom", {300, 576, 116, 20}, {300, 596}},
        {"near the bottom: above the name box", {300, 700, 116, 20}, {300, 528}},
        {"near the right edge: pushed left", {900, 200, 116, 20}, {827, 220}},
        {"both", {950, 740, 116, 20}, {827, 568}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Expected, CharFormPosition(c.NameBox, picker, screen));
    }
}
