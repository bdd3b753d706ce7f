#include "MainWindowSize.h"

#include <algorithm>

namespace MainWindowSize
{
    juce::Point<int> initialContentSize(int desktopWidth)
    {
        const int w0 = int(0.3 * desktopWidth);
        return { std::max(std::min(w0, 1920), 1024), std::max(int(w0 * 0.65), 601) };
    }
} // namespace MainWindowSize
