#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace sx
{
    // Shows a dialog in a window of its own (a top-level window, not yet
    // shown) as a modal window with the keyboard focus (taken again once the
    // display has put the window on the screen), and deletes it once it
    // is dismissed. As it closes, every other window it covered paints that
    // part again: the server's word that the part is uncovered can come late
    // (until the next input), and meanwhile the dialog's picture stays on the
    // screen. Then onClosed (may be empty) gets the result the dialog was
    // dismissed with; after it, unless it opened another modal window, the
    // window that was active when the dialog opened is active again with the
    // keyboard where it was, so the next key works without a click. Every
    // dialog window the kit opens goes through here.
    // Message thread only.
    void showDialogWindow(std::unique_ptr<juce::Component> window, std::function<void(int)> onClosed);

    // Has every other showing window paint again the part of `screenArea` that
    // it holds: what a window uncovers as it closes, hides or moves away (a
    // dialog, a tooltip, a pop-up menu). The display's word that the part is
    // uncovered can come late. Message thread only.
    void repaintWindowsUnder(const juce::Component& window, juce::Rectangle<int> screenArea);
} // namespace sx
