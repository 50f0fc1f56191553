// The arithmetic of drag and drop: where a drop of the view's own text
// lands, and the auto-scroll steps.

#include "view/drag_drop.h"

#include <gtest/gtest.h>

namespace kez {
namespace {

TEST(OwnDrop, MoveAndCopyLandingPoints)
{
    const struct {
        int drop, start, end;
        bool move;
        bool nothing;
        int insertAt;
    } cases[] = {
        // Three characters at the line start, dropped ten further: seven after
        // the old start in the shortened text.
        {10, 0, 3, true, false, 7},
        {10, 0, 3, false, false, 10},  // a copy lands where the pointer was
        {2, 5, 8, true, false, 2},     // before the source: unchanged
        {2, 5, 8, false, false, 2},
        {9, 5, 8, true, false, 6},
        {6, 5, 8, true, true, 6},      // a move inside the dragged text
        {6, 5, 8, false, false, 6},    // a copy inside it inserts there
        {5, 5, 8, true, true, 5},      // a move to its own ends gives the same text
        {8, 5, 8, true, true, 8},
        {5, 5, 8, false, false, 5},    // a copy there doubles it
        {8, 5, 8, false, false, 8},
    };
    for (const auto& c : cases) {
        const OwnDrop d = ownDrop(c.drop, c.start, c.end, c.move);
        EXPECT_EQ(d.changesNothing, c.nothing) << c.drop << " " << c.start << "-" << c.end << " " << c.move;
        if (!c.nothing) {
            EXPECT_EQ(d.insertAt, c.insertAt) << c.drop << " " << c.start << "-" << c.end << " " << c.move;
        }
    }
}

TEST(EdgeScroll, StepsByDistanceFromEachSide)
{
    // A text area from 0 to 100 pixels.
    const struct {
        int pos;
        int step;
    } cases[] = {
        {-5, -2}, {0, -2}, {3, -2}, {4, -1}, {7, -1}, {8, 0}, {50, 0},
        {92, 0}, {93, 1}, {96, 1}, {97, 2}, {100, 2}, {120, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edgeScrollStep(c.pos, 0, 100), c.step) << c.pos;
    // The near side wins in a strip too narrow for both.
    EXPECT_EQ(edgeScrollStep(3, 0, 6), -2);
    EXPECT_EQ(edgeScrollStep(30, 20, 120), 0);
    EXPECT_EQ(edgeScrollStep(22, 20, 120), -2);
}

}  // namespace
}  // namespace kez
