#pragma once

#include "PackedColor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SxColorButton;
class SxRoundRectangleButton;

// The strip of history buttons that the colour-history views share: `count`
// SxColorButtons named "colorButton" + i, each 24 x 24, nine a row on a
// 28-px grid from `origin`, added to `parent` (which owns them) and listened
// to by `listener`. Button i shows history colour i; a button beyond the
// history shows transparent.
class SxColorHistoryButtons
{
public:
    static constexpr int side = 24;
    static constexpr int step = 28;
    static constexpr int perRow = 9;

    SxColorHistoryButtons(juce::Component& parent, juce::Button::Listener& listener, juce::Point<int> origin,
                          int count = 27);

    // Fills the buttons; with `outlined` a button whose colour has alpha gets
    // an opaque black outline, one without none.
    void show(const juce::Array<PackedColor>& colors, bool outlined);
    int size() const { return static_cast<int>(buttons.size()); }
    SxColorButton& get(int index) const { return *buttons[static_cast<size_t>(index)]; }

    // The number of a history button ("colorButton" + number); -1 for any
    // other component.
    static int indexOf(const juce::Component& button);

private:
    std::vector<SxColorButton*> buttons;
};

namespace sx
{
    // One of the history views' flat turquoise text buttons, added to `parent`
    // at `bounds` and listened to by `listener`.
    SxRoundRectangleButton* addHistoryTextButton(juce::Component& parent, juce::Button::Listener& listener,
                                                 const juce::String& name, const juce::String& text,
                                                 juce::Rectangle<int> bounds);
} // namespace sx
