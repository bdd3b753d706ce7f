#pragma once

#include "SxBounds.h"

#include <juce_graphics/juce_graphics.h>

namespace sx
{
    // The heights a bubble text is tried at, largest first: 225, then each
    // int(previous x 0.95) while it stays above 7.
    juce::Array<int> bubbleFontHeights();

    // Where a bubble's text goes inside its picture: the text area (inclusive
    // edges, w = int(right - left + 1), h likewise) less 5 % of w and h on
    // each side. Empty when the area is the empty value, not finite or not
    // positive.
    juce::Rectangle<float> bubbleTextBox(const SxBounds& textArea);

    // A bubble text laid out in `box` in `face` at the first of
    // bubbleFontHeights at which nothing is dropped: top-left, top-centred or
    // top-right for alignment 0, 1 and 2, at most 8 lines advancing by 0.85 of
    // the height, never squeezed. fontHeight is 0 and no glyphs are laid out
    // when no height fits (or the box or the text is empty).
    struct FittedBubbleText
    {
        juce::GlyphArrangement glyphs;
        int fontHeight = 0;
    };
    FittedBubbleText fitBubbleText(const juce::Font& face, const juce::String& text, juce::Rectangle<float> box,
                                   int alignmentMode);
} // namespace sx
