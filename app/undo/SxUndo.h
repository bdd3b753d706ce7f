#pragma once

#include "SxPropertySet.h"

#include <array>

// The editing history: the last five snapshots of the layer stack, oldest
// first, with a cursor on the one the user sees and a top that redo never
// passes. A push after some undos makes the new snapshot the newest, so the
// redo branch is lost; a sixth push drops the oldest. Undo before the oldest
// and redo past the newest give an empty set. Snapshots are copied in and out;
// images inside them are shared by reference. Message thread only.
class SxUndo
{
public:
    static constexpr int capacity = 5;

    SxUndo() = default;
    virtual ~SxUndo() = default;

    // Empties the history.
    void reset();
    void push(SxPropertySet snapshot);
    // The snapshot before the cursor, or an empty set at the oldest one.
    SxPropertySet undo();
    // The snapshot after the cursor, or an empty set at the newest one.
    SxPropertySet redo();

    // Whether undo, or redo, would give back a snapshot now: what the undo and
    // redo buttons and commands are enabled by.
    bool canUndo() const;
    bool canRedo() const;

    // The index of the snapshot the user sees; -1 while the history is empty.
    int getCursor() const { return cursor; }
    // The index of the newest snapshot redo may reach; -1 while empty.
    int getTop() const { return top; }

private:
    std::array<SxPropertySet, capacity> snapshots;
    int cursor = -1;
    int top = -1;
};
