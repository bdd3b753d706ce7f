#pragma once

#include <juce_graphics/juce_graphics.h>

namespace sx
{
    // Every typeface installed on the system, one plain font per typeface in
    // the framework's enumeration order. Enumerated on the first call and kept
    // for the rest of the run; every font list of the kit shares it. Message
    // thread only.
    const juce::Array<juce::Font>& installedFonts();

    // The first installed font whose typeface name equals `name` ignoring
    // case; null when none does.
    const juce::Font* findInstalledFont(const juce::String& name);
} // namespace sx
