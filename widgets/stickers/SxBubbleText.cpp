/*
 * Finds the largest text size for a bubble by trial: the text is laid out at one height after
 * another, from large to small, and the first layout that drops nothing is kept.
 */
#include "SxBubbleText.h"

#include "SxFittedText.h"

#include <cmath>

namespace
{
    constexpr int largestHeight = 225;
    constexpr int smallestHeight = 7;
    constexpr int maximumLines = 8;
    constexpr float lineAdvance = 0.85f;

    juce::Justification justificationFor(int alignmentMode)
    {
        switch (alignmentMode)
        {
        case 0:
            return juce::Justification::topLeft;
        case 2:
            return juce::Justification::topRight;
        default:
            // Mode 1, and also any value outside 0 to 2.
            return juce::Justification::centredTop;
        }
    }
} // namespace

namespace sx
{
    juce::Array<int> bubbleFontHeights()
    {
        juce::Array<int> heights;
        // Truncation takes at least 1 off each time, so the loop ends: 225, 213, 202 at the start
        // and 9, 8 at the end, as 8 gives 7.
        for (int height = largestHeight; height > smallestHeight; height = static_cast<int>(height * 0.95f))
            heights.add(height);
        return heights;
    }

    juce::Rectangle<float> bubbleTextBox(const SxBounds& textArea)
    {
        const float spanX = textArea.right - textArea.left + 1.0f;
        const float spanY = textArea.bottom - textArea.top + 1.0f;
        // Checked before the casts below, since converting a NaN or infinite float to int is
        // undefined.
        if (textArea.isEmptyValue() || !std::isfinite(textArea.left) || !std::isfinite(textArea.top) ||
            !std::isfinite(spanX) || !std::isfinite(spanY) || spanX < 1.0f || spanY < 1.0f)
            return {};

        const float w = static_cast<float>(static_cast<int>(spanX));
        const float h = static_cast<float>(static_cast<int>(spanY));
        // Edges 10 and 109 span 100, so the text starts at 15 and is 90 wide.
        return { textArea.left + 0.05f * w, textArea.top + 0.05f * h, 0.9f * w, 0.9f * h };
    }

    FittedBubbleText fitBubbleText(const juce::Font& face, const juce::String& text, juce::Rectangle<float> box,
                                   int alignmentMode)
    {
        FittedBubbleText fitted;
        if (box.isEmpty() || text.isEmpty())
            return fitted;

        for (const int height : bubbleFontHeights())
        {
            // A fresh arrangement for each height keeps the glyphs of a failed attempt out of the
            // result.
            juce::GlyphArrangement glyphs;
            const int dropped = addFittedText(glyphs, face.withHeight(static_cast<float>(height)), text, box.getX(),
                                              box.getY(), box.getWidth(), box.getHeight(),
                                              justificationFor(alignmentMode), maximumLines, 1.0f, lineAdvance, false);
            if (dropped == 0)
            {
                fitted.glyphs = std::move(glyphs);
                fitted.fontHeight = height;
                break;
            }
        }
        return fitted;
    }
} // namespace sx
