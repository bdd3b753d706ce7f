#pragma once

#include "BackgroundLayerMainUI.h"

class SxLabelSliderButton;

// The two panels every tile effect's Adjust tab shares.

// "Tile Background", 256 x 144: the background panel's style segments, colour,
// strength, paper list, tint and tint colour (with its style rule), and below
// them the chip of the colour that shows where a tile's image does not cover
// the tile, with its caption; the owner shows those two only while the last
// render painted that colour. Without style controls the style segments, the
// strength slider, the paper-tint slider and the tint chip stay hidden at every
// update.
class PhotoJoinerMainUI2 : public BackgroundLayerMainUI
{
public:
    PhotoJoinerMainUI2();

    void update() override;

    bool styleControlsShown = true;

    SxColorPicker& tileBackgroundColorPicker;
    juce::Label& tileBackgroundLabel;
};

// "Multiple Photo Selection Variation", 235 x 180: four shift amounts with
// their "Apply" buttons (size, rotation, location, image shift).
class PhotoJoinerMultiSelectUI : public EffectPanel
{
public:
    PhotoJoinerMultiSelectUI();

    SxLabelSliderButton& tileSizeSlider;
    SxLabelSliderButton& tileRotationSlider;
    SxLabelSliderButton& imageShiftSlider;
    SxLabelSliderButton& tileLocationSlider;
};
