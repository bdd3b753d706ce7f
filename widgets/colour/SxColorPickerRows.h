#pragma once

#include "SxColorPicker.h"
#include "SxComponent.h"

#include <array>
#include <vector>

// Composites around colour chips, each bound to PackedColors of its owner and
// reporting to it through controlChanged with itself as the sender.

// The part the picker composites share: chips, each bound to one colour.
// - A chip's report writes the chip's colour into its bound colour, then
//   tells the callback and refreshes the chips (update). A colour equal in all
//   four bytes to the bound one changes nothing and reports nothing. With one
//   chip the sender is not looked at; with several, a sender that is none of
//   the chips writes nothing but still reports and refreshes.
// - The owner may delete the composite inside controlChanged.
// - buttonClicked reports the composite (nothing registers it by default).
class SxColorChipGroup : public SxComponent, public juce::Button::Listener, public SxColorPickerCallback
{
public:
    explicit SxColorChipGroup(const juce::String& componentName);
    ~SxColorChipGroup() override;

    void colorChanged(juce::Component* sender, PackedColor color) override;
    // Each chip shows its bound colour.
    void update() override;
    void buttonClicked(juce::Button* button) override;

    int getNumChips() const { return static_cast<int>(chips.size()); }
    SxColorPicker& getChip(int index) const { return *chips[static_cast<size_t>(index)].chip; }

    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;

protected:
    // Makes a white chip named componentName + "Color" + suffix, bound to
    // `bound` (required), reporting to this composite, showing the bound
    // colour; added as a visible child.
    SxColorPicker& addChip(const juce::String& suffix, PackedColor* bound);
    // A caption across the top (190 x 23 at the origin) and `count` chips,
    // named by their number from 1, chip i bound to boundColors[i].
    void addChipRow(const juce::String& captionName, const juce::String& labelText, PackedColor* const* boundColors,
                    int count);
    // Chip i at x = i * b + offsets[i], b = (width - reserved) / gaps
    // (truncating), each 23 x 23 at y = 25; nothing while the width is 0.
    void placeChipRow(const int* offsets, int reserved, int gaps);

private:
    struct Chip
    {
        SxColorPicker* chip;
        PackedColor* bound;
    };
    std::vector<Chip> chips;
};

// A caption at the right and a 23 x 23 chip at the right edge; 35 high.
class SxLabelColorPicker : public SxColorChipGroup
{
public:
    SxLabelColorPicker(const juce::String& componentName, const juce::String& labelText, PackedColor* boundColor);

    SxColorPicker& getChip() const { return SxColorChipGroup::getChip(0); }
    juce::Label& getLabel() const { return *label; }

private:
    juce::Label* label;
};

// One chip filling the composite.
class SxColorPickerStandAlone : public SxColorChipGroup
{
public:
    SxColorPickerStandAlone(const juce::String& componentName, PackedColor* boundColor);
};

// A caption across the top and five chips in a row at y = 25, spread over the
// width: b = (width - 125) / 4, chips at 11, b + 33, 2b + 55, 3b + 77, 4b + 99.
class SxLabelFiveColorPickers : public SxColorChipGroup
{
public:
    SxLabelFiveColorPickers(const juce::String& componentName, const juce::String& labelText,
                            const std::array<PackedColor*, 5>& boundColors);
    void resized() override;
};

// As the five, six chips: b = (width - 148) / 5, chips at 11, b + 34, 2b + 57,
// 3b + 80, 4b + 103, 5b + 124.
class SxLabelSixColorPickers : public SxColorChipGroup
{
public:
    SxLabelSixColorPickers(const juce::String& componentName, const juce::String& labelText,
                           const std::array<PackedColor*, 6>& boundColors);
    void resized() override;
};

// A caption and seven colour buttons (SxColorButton, named componentName +
// index) at y = 25: b = (width - 171) / 6, buttons at 11, b + 34, 2b + 57,
// 3b + 80, 4b + 103, 5b + 126, 6b + 149. A click reports the clicked button.
class SxLabelSevenColorButton : public SxComponent, public juce::Button::Listener
{
public:
    SxLabelSevenColorButton(const juce::String& componentName, const juce::String& labelText,
                            const std::array<juce::Colour, 7>& colours);
    ~SxLabelSevenColorButton() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    juce::Component& getButton(int index) const { return *buttons[static_cast<size_t>(index)]; }

    // Not owned; null after construction.
    SxControlChangedCallback* callback = nullptr;

private:
    std::array<juce::Component*, 7> buttons {};
};

// A flat colour button (also the history strip's button).
// - Idle: filled with the fill colour; with the outline on and an outline
//   colour that is not transparent, framed: a single black line when the
//   outline is opaque black, else a black inset line inside a white one.
// - Hovered or pressed: nothing at all while the outline colour is
//   transparent; else the fill with each channel moved (down by 40 when above
//   40, pressed by 90 when above 90; then up by 90 when below 90), alpha 0
//   shown as 40, and the black-and-white frame when the outline is on.
class SxColorButton : public juce::Button, public SxUpdateComponent
{
public:
    SxColorButton(const juce::String& componentName, juce::Colour fillColour, juce::Colour outlineColour,
                  bool drawOutline);
    ~SxColorButton() override;

    juce::Colour fillColour;
    juce::Colour outlineColour;
    bool drawOutline;

    // The kit's rule: the mouse passes over a disabled or transparent button.
    bool hitTest(int x, int y) override;

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

// A button showing transparency: four white and black quadrants under the
// chip's hover or press overlay, framed black inside white.
class SxTransparencyColorButton : public juce::Button, public SxUpdateComponent
{
public:
    explicit SxTransparencyColorButton(const juce::String& componentName);
    ~SxTransparencyColorButton() override;

    // The kit's rule: the mouse passes over a disabled or transparent button.
    bool hitTest(int x, int y) override;

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
