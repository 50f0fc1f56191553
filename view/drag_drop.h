#pragma once
// The arithmetic of dragging text within a script view and of dropping text
// into it, kept apart from the widget so that it can be checked on its own.

namespace kez {

// What a drop of the view's own dragged text (dragStart to dragEnd) at
// position drop does.
struct OwnDrop {
    bool changesNothing = false;  // a move that lands on the dragged text itself
    int insertAt = 0;             // where the text goes, in the text after the move's removal
};
// A move removes the source first, so a drop point after it comes back by
// the source's length. A move into the dragged text or to either of its ends
// changes nothing (at the ends it would give back the same text). A copy
// always inserts at the drop point, inside the dragged text as well.
OwnDrop ownDrop(int drop, int dragStart, int dragEnd, bool move);

// The auto-scroll step while dragging near an edge of the text area, for a
// pointer at pos between the sides low and high (pixels): -2 within 4 pixels
// of low, -1 within 8, +2 within 4 of high, +1 within 8, else 0. In lines
// vertically, characters horizontally.
int edgeScrollStep(int pos, int low, int high);

}  // namespace kez
