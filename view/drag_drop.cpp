#include "view/drag_drop.h"

namespace kez {

OwnDrop ownDrop(int drop, int dragStart, int dragEnd, bool move)
{
    OwnDrop result;
    if (move && dragStart <= drop && drop <= dragEnd) {
        result.changesNothing = true;
        result.insertAt = drop;
        return result;
    }
    result.insertAt = move && dragStart < drop ? drop - (dragEnd - dragStart) : drop;
    return result;
}

int edgeScrollStep(int pos, int low, int high)
{
    if (pos - low < 4)
        return -2;
    if (pos - low < 8)
        return -1;
    if (high - pos < 4)
        return 2;
    if (high - pos < 8)
        return 1;
    return 0;
}

}  // namespace kez
