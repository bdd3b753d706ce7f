#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
    class KeyPress;
}

// The layers' key shortcuts read a key press only through this, so that no other
// engine file needs the widget module that declares juce::KeyPress.

// The key's code as an upper-case character: 't' and 'T' both give 'T'.
juce::juce_wchar shortcutKeyOf(const juce::KeyPress& key);
