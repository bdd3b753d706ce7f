#pragma once

#include "PointerEvent.h"

#include <vector>

// The pointers held down on the canvas, one entry per press, identified by
// their input source's index. A release with fewer than two entries drops the
// last one, whichever pointer it was; with more it drops the entries of the
// released pointer only.
class ActivePointers
{
public:
    void pressed(const PointerEvent& pointer);
    // Replaces the entry of the dragged pointer; an unknown pointer changes nothing.
    void dragged(const PointerEvent& pointer);
    void released(const PointerEvent& pointer);

    const std::vector<PointerEvent>& get() const { return pointers; }

private:
    std::vector<PointerEvent> pointers;
};
