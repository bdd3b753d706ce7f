/*
 * Works out the main window's sizes and where a stored window reopens. fittedPlace ties most of it
 * together: it drops an implausible frame, limits the stored numbers, picks a display by overlap
 * or distance, and moves the window only when the displays do not already cover it with its frame.
 * No state is kept; results depend on the arguments and the header's limits alone.
 */
#include "MainWindowSize.h"

#include <algorithm>
#include <cstdint>

namespace MainWindowSize
{
    namespace
    {
        // One side is widened to 64 bits before multiplying, so large areas do not overflow an
        // int. Areas that do not meet give 0.
        int64_t overlapOf(juce::Rectangle<int> area, juce::Rectangle<int> window)
        {
            const juce::Rectangle<int> common = area.getIntersection(window);
            return int64_t(common.getWidth()) * common.getHeight();
        }

        // Gives 0 for a point inside the area. The square orders distances just as the root would.
        int64_t squaredDistance(juce::Rectangle<int> area, juce::Point<int> point)
        {
            const juce::Point<int> nearest = area.getConstrainedPoint(point);
            const int64_t dx = int64_t(nearest.x) - point.x, dy = int64_t(nearest.y) - point.y;
            return dx * dx + dy * dy;
        }
    } // namespace

    juce::Point<int> initialContentSize(int desktopWidth)
    {
        // The height follows w0 before its limits. A desktop 1920 wide gives w0 = 576 and so 1024
        // x 601 (0.65 * 576 is only 374); one 7680 wide gives w0 = 2304 and so 1920 x 1497.
        const int w0 = int(0.3 * desktopWidth);
        return { std::max(std::min(w0, 1920), 1024), std::max(int(w0 * 0.65), 601) };
    }

    juce::Point<int> minimumSize(juce::Rectangle<int> usableArea)
    {
        return { std::min(minimumWidth, usableArea.getWidth()), std::min(minimumHeight, usableArea.getHeight()) };
    }

    juce::Point<int> fittedSize(juce::Point<int> windowSize, juce::Rectangle<int> usableArea)
    {
        // Only a room below the minimum shrinks a size. On 1024 x 600, a height of 700 becomes
        // 600, but a width of 1200 stays, because 1024 is not below minimumWidth.
        const auto fit = [](int size, int minimum, int room) { return room < minimum ? std::min(size, room) : size; };
        return { fit(windowSize.x, minimumWidth, usableArea.getWidth()),
                 fit(windowSize.y, minimumHeight, usableArea.getHeight()) };
    }

    juce::BorderSize<int> plausibleFrame(juce::BorderSize<int> frame,
                                         const std::vector<juce::Rectangle<int>>& usableAreas)
    {
        if (usableAreas.empty())
            return frame;
        int smallestWidth = usableAreas.front().getWidth(), smallestHeight = usableAreas.front().getHeight();
        for (const juce::Rectangle<int>& area : usableAreas)
        {
            smallestWidth = std::min(smallestWidth, area.getWidth());
            smallestHeight = std::min(smallestHeight, area.getHeight());
        }
        // Integer division sets the limit: with a smallest height of 600, a top or bottom side may
        // be at most 75.
        const auto plausible = [](int side, int room) { return side >= 0 && side <= room / 8; };
        const bool sane = plausible(frame.getTop(), smallestHeight) && plausible(frame.getBottom(), smallestHeight) &&
                          plausible(frame.getLeft(), smallestWidth) && plausible(frame.getRight(), smallestWidth);
        return sane ? frame : juce::BorderSize<int>();
    }

    juce::Rectangle<int> usableAreaFor(juce::Rectangle<int> bounds, juce::BorderSize<int> frame,
                                       const std::vector<juce::Rectangle<int>>& usableAreas)
    {
        const juce::Rectangle<int> window = frame.addedTo(bounds);
        // The "smallest" element here is the one with the largest overlap, then the shortest
        // distance; on a full tie the earlier area wins. An empty list would make this dereference
        // the end iterator.
        return *std::min_element(usableAreas.begin(), usableAreas.end(),
                                 [&](juce::Rectangle<int> a, juce::Rectangle<int> b)
                                 {
                                     const int64_t overlapA = overlapOf(a, window), overlapB = overlapOf(b, window);
                                     if (overlapA != overlapB)
                                         return overlapA > overlapB;
                                     return squaredDistance(a, window.getCentre()) <
                                            squaredDistance(b, window.getCentre());
                                 });
    }

    juce::Rectangle<int> fittedPlace(juce::Rectangle<int> bounds, juce::BorderSize<int> frame,
                                     const std::vector<juce::Rectangle<int>>& usableAreas)
    {
        if (usableAreas.empty())
            return bounds;
        frame = plausibleFrame(frame, usableAreas);
        bounds = { std::clamp(bounds.getX(), -farOff, farOff), std::clamp(bounds.getY(), -farOff, farOff),
                   std::clamp(bounds.getWidth(), 0, maximumWidth), std::clamp(bounds.getHeight(), 0, maximumHeight) };
        // The frame is taken off the display's area, so a window kept within room still has its
        // frame on that display.
        const juce::Rectangle<int> room = frame.subtractedFrom(usableAreaFor(bounds, frame, usableAreas));
        const juce::Point<int> smallest = minimumSize(room);
        const juce::Rectangle<int> place =
            bounds.withSize(std::max(bounds.getWidth(), smallest.x), std::max(bounds.getHeight(), smallest.y));
        // The areas are tested as one region, so a window lying across two adjoining displays
        // keeps its place.
        juce::RectangleList<int> screens;
        for (const juce::Rectangle<int>& area : usableAreas)
            screens.add(area);
        if (screens.containsRectangle(frame.addedTo(place)))
            return place;
        // For example, without a frame on an area of 1920 x 1040 at the origin, a 1200 x 800
        // window at (1800, 100) moves to (720, 100) and keeps its size.
        return place.constrainedWithin(room);
    }
} // namespace MainWindowSize
