#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sx
{
    // The centred caption of a kit text button: a label named the button's
    // name followed by "label", 12-point plain, text (250, 250, 250), laid over
    // the whole button and taking no clicks, so that they reach the button.
    // Added to `button` as a visible child (which the button deletes); null and
    // nothing added when `text` is empty.
    juce::Label* addButtonLabel(juce::Component& button, const juce::String& text);
} // namespace sx
