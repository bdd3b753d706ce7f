/*
 * Lets layers match shortcut letters without caring about upper or lower case.
 */
#include "LayerKeys.h"

juce::juce_wchar LayerKey::shortcut() const
{
    return juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(keyCode));
}
