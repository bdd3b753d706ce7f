#pragma once

#include "PackedColor.h"

#include <juce_graphics/juce_graphics.h>

namespace sx
{
    // The framework colour of a packed colour (same red, green, blue, alpha).
    inline juce::Colour toColour(PackedColor color)
    {
        return juce::Colour(redOf(color), greenOf(color), blueOf(color), alphaOf(color));
    }
} // namespace sx
