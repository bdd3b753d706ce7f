#include "SxUndo.h"

#include <algorithm>

void SxUndo::reset()
{
    for (auto& snapshot : snapshots)
        snapshot = SxPropertySet();
    cursor = -1;
    top = -1;
}

void SxUndo::push(SxPropertySet snapshot)
{
    ++cursor;
    if (cursor >= capacity)
    {
        cursor = capacity - 1;
        std::move(snapshots.begin() + 1, snapshots.end(), snapshots.begin());
    }
    snapshots[(size_t)cursor] = std::move(snapshot);
    top = cursor;
}

SxPropertySet SxUndo::undo()
{
    --cursor;
    if (cursor < 0)
    {
        cursor = 0;
        return {};
    }
    return snapshots[(size_t)cursor];
}

SxPropertySet SxUndo::redo()
{
    // At the newest snapshot there is nothing to redo, also once the history
    // is full: stepping "forward" onto the snapshot shown would rebuild the
    // stack for nothing.
    if (cursor >= top)
    {
        cursor = top;
        return {};
    }
    ++cursor;
    return snapshots[(size_t)cursor];
}

bool SxUndo::canUndo() const
{
    return cursor > 0 && !snapshots[(size_t)(cursor - 1)].isEmpty();
}

bool SxUndo::canRedo() const
{
    return cursor < top && !snapshots[(size_t)(cursor + 1)].isEmpty();
}
