#include "LayerKeys.h"

// The one engine file that includes a widget module: juce::KeyPress is declared there.
#include <juce_gui_basics/juce_gui_basics.h>

juce::juce_wchar shortcutKeyOf(const juce::KeyPress& key)
{
    return juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
}
