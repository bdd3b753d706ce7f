/*
 * Draws a scroll bar in layers: background, rounded thumb, a shade over half of the thumb, then an
 * outline. The same thumb path serves the fill, the shade and the outline, so they line up. Sizes
 * derive from the bar's thickness, which makes vertical and horizontal bars mirror each other.
 */
#include "SxScrollerLookAndFeel.h"

void SxScrollerLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                                int buttonDirection, bool isScrollbarVertical, bool isMouseOverButton,
                                                bool isButtonDown)
{
    juce::ignoreUnused(g, bar, width, height, buttonDirection, isScrollbarVertical, isMouseOverButton, isButtonDown);
}

int SxScrollerLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    // The shorter side is the thickness in either orientation: a bar of 10 by 200 gives a thumb of
    // at least 20.
    return 2 * juce::jmin(bar.getWidth(), bar.getHeight());
}

int SxScrollerLookAndFeel::getDefaultScrollbarWidth()
{
    return 0;
}

int SxScrollerLookAndFeel::getScrollbarButtonSize(juce::ScrollBar& bar)
{
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}

void SxScrollerLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                          bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                          bool isMouseOver, bool isMouseDown)
{
    juce::ignoreUnused(isMouseOver, isMouseDown);
    g.setColour(bar.findColour(juce::ScrollBar::backgroundColourId));
    g.fillRect(x, y, width, height);
    // Without a thumb only the background is drawn.
    if (thumbSize <= 0)
        return;

    // Bars 16 px thick or more get one more pixel of margin around the thumb. At 16 the margin j
    // is 2 and the thumb 12 thick with a corner radius of 6; at 10 it is 1, with 8 and 4.
    const int indent = juce::jmin(width, height) >= 16 ? 1 : 0;
    const int j = indent + 1;
    juce::Path thumb;
    if (isScrollbarVertical)
        thumb.addRoundedRectangle(static_cast<float>(x + j), static_cast<float>(thumbStartPosition + j),
                                  static_cast<float>(width - 2 * j), static_cast<float>(thumbSize - 2 * j),
                                  static_cast<float>(width - 2 * j) / 2.0f);
    else
        thumb.addRoundedRectangle(static_cast<float>(thumbStartPosition + j), static_cast<float>(y + j),
                                  static_cast<float>(thumbSize - 2 * j), static_cast<float>(height - 2 * j),
                                  static_cast<float>(height - 2 * j) / 2.0f);

    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillPath(thumb);

    {
        // The narrowed clip holds only inside this block; otherwise the outline below would be cut
        // to half of the thumb.
        const juce::Graphics::ScopedSaveState keepClip(g);
        const auto shadeStart = juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x10));
        const auto shadeEnd = juce::Colours::transparentBlack;
        if (isScrollbarVertical)
        {
            // Subtracting the halved width, not halving again, keeps odd sizes whole: a width of
            // 15 starts at 7 and covers the remaining 8.
            g.reduceClipRegion(x + width / 2, y, width - width / 2, height);
            // The shade is even from the middle to 60 % of the width and then fades out towards
            // the far edge.
            g.setGradientFill(juce::ColourGradient(shadeStart, static_cast<float>(x) + 0.6f * static_cast<float>(width),
                                                   0.0f, shadeEnd, static_cast<float>(x + width), 0.0f, false));
        }
        else
        {
            g.reduceClipRegion(x, y + height / 2, width, height - height / 2);
            g.setGradientFill(juce::ColourGradient(shadeStart, 0.0f,
                                                   static_cast<float>(y) + 0.6f * static_cast<float>(height), shadeEnd,
                                                   0.0f, static_cast<float>(y + height), false));
        }
        g.fillPath(thumb);
    }

    // Drawn last, so that neither the fill nor the shade covers it; 0x4c is about 30 % opacity.
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x4c)));
    g.strokePath(thumb, juce::PathStrokeType(0.4f));
}
