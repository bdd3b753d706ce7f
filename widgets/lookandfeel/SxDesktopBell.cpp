/*
 * Rings the X bell through one connection, opened at the first call and kept; a failed open isn't
 * retried.
 */
#include "SxDesktopBell.h"

#include <X11/Xlib.h>

#include <memory>

namespace
{
    struct DisplayCloser
    {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };
} // namespace

void sx::ringDesktopBell()
{
    static const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (display == nullptr)
        return;
    XBell(display.get(), 0);
    // Xlib buffers requests, so without a flush the bell could sound late or not at all.
    XFlush(display.get());
}
