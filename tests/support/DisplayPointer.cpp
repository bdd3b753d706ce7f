#include "DisplayPointer.h"

#include <X11/Xlib.h>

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
} // namespace testing_support
