#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The buttons of the segment rows: the first (left), inner (centre) and last
// (right) segment of a row. Each paints itself from three slices of the
// embedded segment pictures: the "small" set below 27 px of height, the
// "phone" set from 27 px on; the active pictures while it is selected or held
// down. While an ancestor of its owner (the row) is disabled, it paints at
// opacity 0.4 (its caption at half strength); only a selected last segment
// stays at full strength. The row's own enabled flag only decides whether
// clicks are taken (SxSegmentClickSwitch). The mouse hovering changes nothing.
class SxSegmentButton : public juce::Button
{
public:
    // The name is the segment's index as decimal text.
    explicit SxSegmentButton(const juce::String& name);
    // Deletes its caption (the children still attached, last first).
    ~SxSegmentButton() override;

    bool selected = false;
    // The row that built the button; not owned, null at construction.
    juce::Component* owner = nullptr;

protected:
    // Draws the centre slice and the two end slices of `kind` ("L", "C" or
    // "R"), dimmed under a disabled ancestor of the owner unless `fullWhenSelected` and
    // selected.
    void paintSlices(juce::Graphics& g, bool isButtonDown, const juce::String& kind, bool fullWhenSelected);
};

class SxSegmentLeftButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SxSegmentCenterButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SxSegmentRightButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

namespace sx
{
    // The button for segment `index` of `count` (the first a left button, also
    // when it is the only one; the last a right button; the others centre
    // buttons), named by its index, with `owner` as its owner and a centred
    // caption ("SxSegmentButtonsLabel", (250, 250, 250), plain, `fontHeight`)
    // of (width - 5) x 23 that takes no clicks. The caller places it, adds it
    // and listens to it.
    std::unique_ptr<SxSegmentButton> makeSegmentButton(int index, int count, juce::Component* owner,
                                                       const juce::String& text, float fontHeight, int width,
                                                       int height);
} // namespace sx
