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
    cursor = std::min(cursor + 1, capacity - 1);
    if (cursor > top)
    {
        cursor = top;
        return {};
    }
    return snapshots[(size_t)cursor];
}
