#include "SxQueuedEventsWake.h"

// The framework's own view of its display connection, as its module header gives it
// with the X headers (which the precompiled header leaves out).
#if JUCE_LINUX
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xmd.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#undef SIZEOF
#undef KeyPress
#include <juce_gui_basics/native/x11/juce_linux_XWindowSystem.h>
#include <juce_gui_basics/native/x11/juce_linux_X11_Symbols.h>
#endif

namespace
{
    constexpr int checkMilliseconds = 10;
}

SxQueuedEventsWake::SxQueuedEventsWake(juce::Component& windowToWake) : window(windowToWake)
{
    startTimer(checkMilliseconds);
}

SxQueuedEventsWake::~SxQueuedEventsWake() = default;

void SxQueuedEventsWake::timerCallback()
{
#if JUCE_LINUX
    auto* peer = window.getPeer();
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return;
    ::Display* display = system->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what the library has read already: nothing is read from the connection here.
    if (x11->xEventsQueued(display, QueuedAlready) == 0)
        return;
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    if (wakeAtom == 0)
        wakeAtom = x11->xInternAtom(display, "ZARNELLO_QUEUED_EVENTS_WAKE", False);
    wake.xclient.message_type = static_cast<Atom>(wakeAtom);
    wake.xclient.format = 32;
    x11->xSendEvent(display, wake.xclient.window, False, NoEventMask, &wake);
    x11->xFlush(display);
#endif
}
