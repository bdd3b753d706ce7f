#pragma once

namespace testing_support
{
    // Moves the display's pointer to (x, y) on the screen through a connection
    // of the test's own, and waits until the display has processed the move:
    // when it returns, the motion event for the program's windows is already
    // on the way to the program. False when there is no display.
    bool moveDisplayPointer(int x, int y);

    // Presses or releases a key (an X key symbol such as XK_Tab) on the
    // display, as the keyboard would, and waits until the display has
    // processed it: the window with the keyboard focus receives it. False
    // when there is no display or no test extension.
    bool setDisplayKey(unsigned long keySymbol, bool down);
} // namespace testing_support
