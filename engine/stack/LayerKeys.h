#pragma once

#include <juce_core/juce_core.h>

// A key press as the layers read it for their shortcuts. The framework's key class is declared
// in a widget module, so the window hands the layers only the key's code and no engine file
// needs that module.
struct LayerKey
{
    int keyCode = 0;

    // The key's code as an upper-case character: 't' and 'T' both give 'T'.
    juce::juce_wchar shortcut() const;
};
