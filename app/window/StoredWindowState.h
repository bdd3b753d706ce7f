#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The main window's place as the framework's window-state text holds it
// (juce::ResizableWindow::getWindowStateAsString): "x y width height", led by
// "fs" for a full-screen (maximised) window, whose place is then the one it
// returns to, and on Linux followed by "frame top left bottom right", the
// border the window manager had drawn around the window.
struct StoredWindowState
{
    bool fullScreen = false;
    juce::Rectangle<int> bounds;
    std::optional<juce::BorderSize<int>> frame;

    // None for a text the framework would not restore: fewer than four numbers
    // or an empty place.
    static std::optional<StoredWindowState> parse(const juce::String& text);
    juce::String toString() const;
};
