#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sx
{
    // Escape without shift, control, alt or command: the key that closes a
    // panel, a picker or a dialog.
    inline bool isPlainEscape(const juce::KeyPress& key)
    {
        return key.getKeyCode() == juce::KeyPress::escapeKey && !key.getModifiers().isAnyModifierKeyDown();
    }
} // namespace sx
