#pragma once

namespace sx
{
    // Rings the X display's bell at its own volume, the desktop's beep. Opens
    // one connection of its own on the first ring (the framework keeps its
    // display to itself); without a display it does nothing.
    void ringDesktopBell();
} // namespace sx
