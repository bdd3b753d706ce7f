#pragma once

#include "EffectPanel.h"

class GenericImageList;
class SxColorPicker;
class SxLabelSegmentController;
class SxLabelSliderButton;
class SxLabelSliderPro;
class SxRoundRectangleButton;

// The panels of the jigsaw's Adjust tab, top to bottom. Each reports the named
// controls of its forwarding list, and every colour change, to its owner.

// The strip with the "Auto Generate" button, 256 x 58.
class PhotoJoinerMainUI : public EffectPanel
{
public:
    PhotoJoinerMainUI();
    SxRoundRectangleButton& autoGenerateButton;
};

// "Multiple Photo Selection Variation": three shift amounts with their "Apply"
// buttons, 235 x 144.
class PuzzlePiecesMultiSelectUI : public EffectPanel
{
public:
    PuzzlePiecesMultiSelectUI();
    SxLabelSliderButton& tileRotationSlider;
    SxLabelSliderButton& imageShiftSlider;
    SxLabelSliderButton& tileLocationSlider;
};

// "Photo Settings" of the selected pieces, with bring to front, send to back
// and put back, 235 x 288. Its values are pushed in by the owner.
class PuzzlePiecesSelectUI : public EffectPanel
{
public:
    PuzzlePiecesSelectUI();
};

// The settings of every piece: bevel, texture, texture scale and the item
// background chip, 256 x 162.
class PuzzlePiecesMainUI2 : public EffectPanel
{
public:
    PuzzlePiecesMainUI2();
    SxColorPicker& tileBackgroundColorPicker;
    juce::Label& itemBackgroundLabel;
    SxLabelSliderPro& textureStrengthSlider;
    SxLabelSliderPro& textureScaleSlider;
    SxLabelSliderPro& bevelSizeSlider;
};
