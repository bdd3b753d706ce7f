/*
 * Acts as a user on other programs' windows: it finds a window by its title, then fakes pointer
 * and key input through the XTest extension. Callers give points relative to a window's top left
 * corner, which positionOf turns into screen coordinates. All requests share the one display
 * connection opened by the constructor, which stays null when there is no display or no XTest.
 * Searching, locating and pointer actions cope with a null connection; move, type, close and flush
 * need an open one.
 */
#include "XDriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace testing_support
{
    namespace
    {
        // The length 1024 counts 32-bit units, so at most 4096 bytes are read. A missing property
        // or a window that has gone gives an empty text.
        std::string textProperty(Display* display, Window window, Atom property)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            std::string text;
            if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                                   &after, &data) == Success &&
                data != nullptr)
            {
                // Only format 8 holds plain bytes; other formats leave the text empty, but the
                // data must be freed all the same.
                if (format == 8)
                    text.assign(reinterpret_cast<char*>(data), count);
                XFree(data);
            }
            return text;
        }

        // The window manager's name, else WM_NAME, in whatever text type it is set.
        std::string titleOf(Display* display, Window window)
        {
            const std::string title = textProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False));
            return title.empty() ? textProperty(display, window, XA_WM_NAME) : title;
        }

        // IsViewable requires every ancestor to be mapped too, so a window inside a hidden parent
        // does not count.
        bool isMapped(Display* display, Window window)
        {
            XWindowAttributes attributes {};
            return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
        }

        // Lists direct children only, bottom of the stack first, and copies them so that Xlib's
        // array can be freed. A failed query gives an empty list.
        std::vector<Window> childrenOf(Display* display, Window window)
        {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            std::vector<Window> result;
            if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
            {
                result.assign(children, children + count);
                XFree(children);
            }
            return result;
        }

        // Windows of other programs come and go while the tree is walked: a request
        // about one that has gone fails, and the walk goes on without it.
        XErrorHandler previousErrorHandler = nullptr;

        // Only errors typical of a vanished window are swallowed; others go to the handler that
        // was installed before.
        int ignoreGoneWindows(Display* display, XErrorEvent* error)
        {
            if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
                return 0;
            return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
        }

        // A user's button or key stays down a moment, and a drag's moves come
        // apart in time: the events reach the program in order all the same.
        void pause()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    } // namespace

    XDriver::XDriver()
    {
        Display* opened = XOpenDisplay(nullptr);
        // The handler belongs to the process and is installed once. A second XDriver installing it
        // again would save ignoreGoneWindows as its own predecessor, and any other error would
        // then recurse without end.
        if (previousErrorHandler == nullptr)
            previousErrorHandler = XSetErrorHandler(ignoreGoneWindows);
        int event = 0, error = 0, major = 0, minor = 0;
        if (opened != nullptr && !XTestQueryExtension(opened, &event, &error, &major, &minor))
        {
            XCloseDisplay(opened);
            opened = nullptr;
        }
        display = opened;
        if (display != nullptr)
        {
            // False makes the server create an atom it lacks, so both exist from here on, even for
            // clients that only look up existing ones.
            XInternAtom(display, "WM_PROTOCOLS", False);
            XInternAtom(display, "WM_DELETE_WINDOW", False);
            flush();
        }
    }

    XDriver::~XDriver()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    void XDriver::flush()
    {
        // Waits until the server has handled every request sent so far, and so also brings in
        // their errors. False keeps queued events.
        XSync(display, False);
    }

    // Walks the whole window tree again every 100 ms until a visible match appears. The limit is
    // checked only between walks, so even a limit of zero gets one full walk. `other` is skipped,
    // which lets a caller find a second window with the same title.
    std::optional<unsigned long> XDriver::findWindow(const std::string& title, std::chrono::milliseconds limit,
                                                     unsigned long other)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (display != nullptr)
        {
            std::vector<Window> pending = childrenOf(display, DefaultRootWindow(display));
            while (!pending.empty())
            {
                // Taking from the back makes the walk depth first and looks at the topmost sibling
                // before those beneath it.
                const Window window = pending.back();
                pending.pop_back();
                if (window != other && titleOf(display, window) == title && isMapped(display, window))
                    return window;
                for (Window child : childrenOf(display, window))
                    pending.push_back(child);
            }
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    // Translates the window's own corner (0, 0) into root coordinates, so the answer holds however
    // deeply the window is nested.
    std::optional<std::pair<int, int>> XDriver::positionOf(unsigned long window)
    {
        int x = 0, y = 0;
        Window child = 0;
        if (display == nullptr ||
            !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
            return std::nullopt;
        return std::make_pair(x, y);
    }

    // A window manager may carry out the move later or place the window elsewhere, so the position
    // is polled until it matches exactly. A window that has gone never matches and gives false
    // after 30 seconds.
    bool XDriver::move(unsigned long window, int x, int y)
    {
        XMoveWindow(display, window, x, y);
        flush();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (positionOf(window) != std::make_pair(x, y))
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    bool XDriver::movePointer(unsigned long window, int x, int y)
    {
        const auto origin = positionOf(window);
        if (!origin)
            return false;
        // Screen -1 is the one the pointer is on. With the window at (100, 50), the point (10, 20)
        // becomes (110, 70).
        XTestFakeMotionEvent(display, -1, origin->first + x, origin->second + y, CurrentTime);
        flush();
        return true;
    }

    void XDriver::click(unsigned long window, int x, int y)
    {
        if (!movePointer(window, x, y))
            return;
        pause();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        flush();
        pause();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        flush();
    }

    void XDriver::drag(unsigned long window, std::pair<int, int> from, std::pair<int, int> to)
    {
        // The origin is read once, so the path stays fixed on the screen even if the drag moves
        // the window itself.
        const auto origin = positionOf(window);
        if (!origin)
            return;
        const auto moveTo = [&](int x, int y)
        {
            XTestFakeMotionEvent(display, -1, origin->first + x, origin->second + y, CurrentTime);
            flush();
            pause();
        };
        moveTo(from.first, from.second);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        flush();
        pause();
        // About one move per 10 pixels of the longer axis, and at least one. From (0, 0) to (35,
        // 20) there are 3 steps: (11, 6), (23, 13), (35, 20). Multiplying before dividing makes
        // the last step land exactly on the target.
        const int steps =
            std::max(1, std::max(std::abs(to.first - from.first), std::abs(to.second - from.second)) / 10);
        for (int step = 1; step <= steps; ++step)
            moveTo(from.first + (to.first - from.first) * step / steps,
                   from.second + (to.second - from.second) * step / steps);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        flush();
    }

    void XDriver::type(const std::string& keyName, bool withControl)
    {
        // The name is an X keysym name such as "Return"; an unknown one gives key code 0 and
        // nothing is typed. Shift is not pressed for symbols that need it.
        const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keyName.c_str()));
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        if (key == 0)
            return;
        // Control goes down before the key and comes up after it, so the program sees it held for
        // the whole stroke.
        if (withControl)
            XTestFakeKeyEvent(display, control, True, CurrentTime);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        flush();
        pause();
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        if (withControl)
            XTestFakeKeyEvent(display, control, False, CurrentTime);
        flush();
    }

    // Sends the message a window manager sends for its close button, so the program decides itself
    // how to close and may ask first.
    void XDriver::close(unsigned long window)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the message goes to the client that created the window.
        XSendEvent(display, window, False, NoEventMask, &event);
        flush();
    }
} // namespace testing_support
