#pragma once

#include <juce_graphics/juce_graphics.h>

namespace sx
{
    // The framework's GlyphArrangement::addFittedText with a line-height
    // factor: step by step the stock layout, except that when the text is
    // split over several lines the shrunk font height is the available height
    // divided by the number of lines and by lineHeightFactor (never below 8),
    // so a factor of 1.0 gives the stock result. A text with a line break is
    // laid out line by line as the stock one does.
    //
    // Returns how many glyphs an over-long line lost to its ellipsis: with
    // ellipsisStep the framework's count (glyphs removed less the dots put in
    // their place), without it the glyphs removed.
    int addFittedText(juce::GlyphArrangement& glyphs, const juce::Font& font, const juce::String& text, float x,
                      float y, float width, float height, juce::Justification layout, int maximumLines,
                      float minimumHorizontalScale, float lineHeightFactor, bool ellipsisStep);
} // namespace sx
