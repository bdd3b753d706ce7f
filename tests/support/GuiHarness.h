#pragma once

#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Driving real components in tests: the message pump, pixel probes, a window
// on the desktop, and mouse and key input delivered through the window's peer
// as the windowing system delivers it. The pump and the probes work without a
// display; the window and the input need one (Xvfb in CI).
namespace testing_support
{
    // Runs the message loop for `milliseconds`, then until every message posted
    // before that has run. Only for a test that proves nothing happens in that
    // time, or that plays a user's own timing: a step that needs a state waits
    // for it with pumpUntil.
    void pumpFor(int milliseconds);

    // Runs the message loop until `condition` holds or `limitMilliseconds` have
    // passed; whether the condition held. The limit is generous: a busy machine
    // only makes the wait longer.
    bool pumpUntil(const std::function<bool()>& condition, int limitMilliseconds = int(messageWaitLimitMs));

    // The component and its children as the framework paints them, at 1:1.
    juce::Image snapshotOf(juce::Component& component);

    // Whether the pixel at (x, y) is within `tolerance` of `expected` in each of
    // its four channels (alpha, red, green, blue).
    testing::AssertionResult pixelNear(const juce::Image& image, int x, int y, juce::Colour expected,
                                       int tolerance = 2);

    // Whether only the given channel (0 red, 1 green, 2 blue) of the colour
    // is high (above 150).
    bool dominatedBy(juce::Colour pixel, int channel);

    // A borderless window on the desktop showing `content` (not owned) at its
    // top left; the content keeps its size. Waits until the window is shown and
    // has the keyboard focus (or the limit passed). The content goes back off
    // the window when the window goes.
    class TestWindow : public juce::Component
    {
    public:
        explicit TestWindow(juce::Component& content, juce::Point<int> screenPosition = { 40, 40 });
        ~TestWindow() override;

    private:
        juce::Component& content;
    };

    // Mouse input through ComponentPeer::handleMouseEvent (the left button),
    // with event times that always rise. Every step but releaseAtOnce first
    // moves the system's pointer to the same place and lets the window see that
    // move, so that the framework's idea of the pointer and the display's
    // agree; a click's release follows its press at once, with no message run
    // between them.
    // Positions are in the given component's coordinates; the component must
    // be on a window.
    class MouseDriver
    {
    public:
        void moveTo(juce::Component& component, juce::Point<int> position);
        void press(juce::Component& component, juce::Point<int> position);
        void dragTo(juce::Component& component, juce::Point<int> position);
        void release(juce::Component& component, juce::Point<int> position);
        // The release alone, with no message run before it, as a release that
        // waited in the queue behind whatever the test did since the last step:
        // no timer has had a turn. `position` must be where the last step left
        // the pointer.
        void releaseAtOnce(juce::Component& component, juce::Point<int> position);
        void click(juce::Component& component, juce::Point<int> position);

        // Keys held down (Ctrl, Shift) through every following event.
        juce::ModifierKeys heldKeys;

    private:
        void send(juce::Component& component, juce::Point<int> position, bool buttonHeldWhileMoving,
                  bool buttonDownAfter);
        // The event alone, where the pointer already is.
        void deliver(juce::Component& component, juce::Point<int> position, bool buttonDown);

        juce::int64 lastTime = 0;
    };

    // A key press (down, then up) delivered through the peer of the window
    // that holds `component`, to the component with the keyboard focus.
    void pressKey(juce::Component& component, const juce::KeyPress& key);
} // namespace testing_support
