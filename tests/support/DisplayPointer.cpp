/*
 * Drives the X pointer and keyboard through one connection that both functions share; each queues
 * its request and then calls XSync, so the server has handled it before the function returns true.
 */
#include "DisplayPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace testing_support
{
    namespace
    {
        struct DisplayCloser
        {
            void operator()(Display* display) const { XCloseDisplay(display); }
        };

        Display* testDisplay()
        {
            // Opened on the first call and kept until the process exits; a failed open stays null,
            // so later calls don't try again.
            static const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
            return display.get();
        }
    } // namespace

    bool moveDisplayPointer(int x, int y)
    {
        Display* display = testDisplay();
        if (display == nullptr)
            return false;
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
        XSync(display, False);
        return true;
    }

    bool setDisplayKey(unsigned long keySymbol, bool down)
    {
        Display* display = testDisplay();
        if (display == nullptr)
            return false;
        const KeyCode code = XKeysymToKeycode(display, keySymbol);
        // Keycode 0 means that no key of the current keyboard mapping yields the symbol.
        if (code == 0 || XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime) == 0)
            return false;
        XSync(display, False);
        return true;
    }
} // namespace testing_support
