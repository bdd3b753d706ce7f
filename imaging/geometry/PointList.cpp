/*
 * Thins a polyline and refills it at an even pitch; the refill first thins the caller's own list
 * in place, so both the input and the output change.
 */
#include "PointList.h"

#include "PointUtilities.h"

#include <algorithm>

void decimatePointList(PointList& list, float spacing)
{
    if (list.size() < 2)
        return;
    PointList kept { list.front() };
    for (size_t i = 1; i < list.size(); ++i)
        if (pointDistance(kept.back(), list[i]) >= spacing)
            kept.push_back(list[i]);
    // A lone kept point still gets the last one, so a list of two or more points never drops below
    // two, even when they coincide.
    if (kept.size() == 1 || kept.back() != list.back())
        kept.push_back(list.back());
    list.swap(kept);
}

void smoothPointList(PointList& list, float spacing, PointList& out)
{
    decimatePointList(list, spacing);
    out.clear();
    if (list.empty())
        return;

    out.push_back(list.front());
    juce::Point<float> start = list.front();
    for (size_t i = 1; i < list.size(); ++i)
    {
        const juce::Point<float> q = list[i];
        const float stretch = spacing > 0.0f ? pointDistance(q, start) / spacing : 1.0f;
        const float steps = std::min(std::max(stretch, 1.0f), static_cast<float>(maxStepsPerStretch));
        const juce::Point<float> step = (q - start) / steps;
        const juce::Point<float> from = start;
        // start stays at the last point put out instead of moving on to q, so the remainder
        // carries over: with spacing 10 and a stretch of 25, steps is 2.5, points fall at 10 and
        // 20, and the next stretch is measured from 20.
        for (int k = 0; static_cast<float>(k) < steps - 1.0f; ++k)
        {
            start = from + step * static_cast<float>(k + 1);
            out.push_back(start);
        }
    }
    out.push_back(list.back());
}
