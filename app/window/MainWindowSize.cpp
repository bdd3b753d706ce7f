#include "MainWindowSize.h"

#include <algorithm>

namespace MainWindowSize
{
    juce::Point<int> initialContentSize(int desktopWidth)
    {
        const int w0 = int(0.3 * desktopWidth);
        return { std::max(std::min(w0, 1920), 1024), std::max(int(w0 * 0.65), 601) };
    }

    juce::Point<int> minimumSize(juce::Rectangle<int> usableArea)
    {
        return { std::min(minimumWidth, usableArea.getWidth()), std::min(minimumHeight, usableArea.getHeight()) };
    }

    juce::Point<int> fittedSize(juce::Point<int> windowSize, juce::Rectangle<int> usableArea)
    {
        const auto fit = [](int size, int minimum, int room) { return room < minimum ? std::min(size, room) : size; };
        return { fit(windowSize.x, minimumWidth, usableArea.getWidth()),
                 fit(windowSize.y, minimumHeight, usableArea.getHeight()) };
    }
} // namespace MainWindowSize
