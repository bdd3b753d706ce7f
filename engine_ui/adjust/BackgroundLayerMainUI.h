#pragma once

#include "EffectPanel.h"

struct BackgroundSettings;
class GenericImageList;
class SxColorPicker;
class SxLabelSegmentController;
class SxLabelSlider;

// The background layer's panel, 256 x 110: the style segments ("Image",
// "Color", "Paper") and, sharing one place, the colour style's strength and
// colour or the paper style's list, tint and tint colour; update shows only
// the controls of the bound style. The segments' report reaches the owner,
// then the panel shows the new style's controls.
class BackgroundLayerMainUI : public EffectPanel, public SxControlChangedCallback
{
public:
    BackgroundLayerMainUI();

    // Binds the style, colour, strength, paper tint and tint colour to the settings.
    void bindTo(BackgroundSettings& settings);

    void update() override;
    void controlChanged(juce::Component* sender) override;

    SxLabelSegmentController& styleSegments;
    GenericImageList& paperList;
    SxLabelSlider& strengthSlider;
    SxLabelSlider& paperTintSlider;
    SxColorPicker& colorPicker;
    SxColorPicker& paperTintColorPicker;
    // The bound style; null until the owner binds it.
    int* styleModePointer = nullptr;

protected:
    // "mainTab" is mainTabWidth wide (0: the panel's width).
    explicit BackgroundLayerMainUI(int mainTabWidth);
};
