#include "ActivePointers.h"

#include <algorithm>

void ActivePointers::pressed(const PointerEvent& pointer)
{
    pointers.push_back(pointer);
}

void ActivePointers::dragged(const PointerEvent& pointer)
{
    const auto held =
        std::find_if(pointers.begin(), pointers.end(),
                     [&](const PointerEvent& entry) { return entry.pointerIndex == pointer.pointerIndex; });
    if (held != pointers.end())
        *held = pointer;
}

void ActivePointers::released(const PointerEvent& pointer)
{
    if (pointers.size() < 2)
    {
        if (!pointers.empty())
            pointers.pop_back();
        return;
    }
    pointers.erase(std::remove_if(pointers.begin(), pointers.end(),
                                  [&](const PointerEvent& entry)
                                  { return entry.pointerIndex == pointer.pointerIndex; }),
                   pointers.end());
}
