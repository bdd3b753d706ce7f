#pragma once

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

// Drives another program's windows the way a user does, through the X server:
// real pointer and key events made by the XTEST extension, so they reach the
// program exactly as a user's would. Used by tests that run the built program.
namespace testing_support
{
    class XDriver
    {
    public:
        // A connection to $DISPLAY; isOpen() is false without a display or XTEST.
        // Makes sure the window-closing protocol's atoms exist, as a window
        // manager does, so that programs started afterwards accept close().
        XDriver();
        ~XDriver();
        XDriver(const XDriver&) = delete;
        XDriver& operator=(const XDriver&) = delete;

        bool isOpen() const { return display != nullptr; }

        // A mapped window whose title is exactly `title` (the window manager's
        // name or the old WM_NAME), other than `other`, waiting up to `limit`;
        // none when there is none by then.
        std::optional<unsigned long> findWindow(const std::string& title, std::chrono::milliseconds limit,
                                                unsigned long other = 0);

        // The window's top-left corner on the screen.
        std::optional<std::pair<int, int>> positionOf(unsigned long window);
        // Moves the window's top-left corner to (x, y) and waits until it is there.
        bool move(unsigned long window, int x, int y);

        // Moves the pointer to (x, y) inside the window; false when the window is gone.
        bool movePointer(unsigned long window, int x, int y);
        // Moves the pointer to (x, y) inside the window and clicks the left button.
        void click(unsigned long window, int x, int y);
        // Presses the left button at `from` inside the window, moves the pointer
        // to `to` in steps of at most 10 pixels and releases it there.
        void drag(unsigned long window, std::pair<int, int> from, std::pair<int, int> to);
        // Presses and releases the key (an X key name such as "s", "Return",
        // "Escape"), with Control held when asked, into the window under focus.
        void type(const std::string& keyName, bool withControl = false);

        // Asks the window to close as its title bar's close button does
        // (WM_DELETE_WINDOW). Only a program started after the driver was made
        // knows the protocol when no window manager runs.
        void close(unsigned long window);

    private:
        void flush();

        ::_XDisplay* display = nullptr;
    };
} // namespace testing_support
