#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scroller's scroll bars: no default thickness (an owner that wants bars
// sets one), buttons that draw nothing, and a rounded thumb in the thumb colour
// with a faint shade on its far half and a thin dark outline, on the bar's
// background colour. No track is drawn.
class SxScrollerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    // Twice the bar's thickness.
    int getMinimumScrollbarThumbSize(juce::ScrollBar& bar) override;
    int getDefaultScrollbarWidth() override;
    // The bar's thickness plus 2.
    int getScrollbarButtonSize(juce::ScrollBar& bar) override;
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
};
