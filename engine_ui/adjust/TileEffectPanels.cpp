/*
 * Builds two fixed-layout panels from the helpers of their base classes, with positions given as
 * text. The first extends the background panel with a captioned colour chip and can suppress the
 * style controls it inherits. The second is made of slider-and-button rows and gives EffectPanel
 * the names of both halves, because TileControlDispatch treats a slider and its button as separate
 * senders.
 */
#include "TileEffectPanels.h"

#include "GenericImageList.h"
#include "SxColorPicker.h"
#include "SxLabelSegmentController.h"
#include "SxSliderComposites.h"

namespace
{
    const juce::Colour captionColour(250, 250, 250);
} // namespace

PhotoJoinerMainUI2::PhotoJoinerMainUI2()
    : BackgroundLayerMainUI(235),
      tileBackgroundColorPicker(addColorChip("tileBackgroundColorPicker", "200, 104, left + 24, top + 24", {})),
      tileBackgroundLabel(addLabel("label2", "Tile Background", "41, 102, left + 150, top + 24", 12.0f,
                                   juce::Justification::centredRight, captionColour))
{
    strengthSlider.innerSlider->setTooltip({});
    paperTintSlider.innerSlider->setTooltip({});
    setSize(256, 144);
}

void PhotoJoinerMainUI2::update()
{
    // The base update runs first so that the hiding below has the last word. This method only
    // hides: after styleControlsShown goes back to true, nothing here makes the four controls
    // visible again.
    BackgroundLayerMainUI::update();
    if (styleControlsShown)
        return;
    for (juce::Component* control : std::initializer_list<juce::Component*> { &strengthSlider, &styleSegments,
                                                                              &paperTintColorPicker, &paperTintSlider })
        control->setVisible(false);
}

PhotoJoinerMultiSelectUI::PhotoJoinerMultiSelectUI()
    : EffectPanel({ 0, 0 }, 235,
                  { "tileSizeSlider", "tileRotationSlider", "imageShiftSlider", "tileLocationSlider",
                    "tileSizeSliderButton", "tileRotationSliderButton", "imageShiftSliderButton",
                    "tileLocationSliderButton" }),
      tileSizeSlider(addApplyRow("tileSizeSlider", "Size Shift", "0, 41, left + 235, top + 24", {})),
      tileRotationSlider(addApplyRow("tileRotationSlider", "Rotation Shift", "0, 75, left + 235, top + 24", {})),
      imageShiftSlider(addApplyRow("imageShiftSlider", "Image Shift", "0, 143, left + 235, top + 24", {})),
      tileLocationSlider(addApplyRow("tileLocationSlider", "Location Shift", "0, 109, left + 235, top + 24", {}))
{
    addLabel("label", "Multiple Photo Selection Variation", "0, 9, left + 235, top + 24", 15.0f,
             juce::Justification::centred, captionColour);
    addImage("sxImageComponent", "ui_divider-line", "1, 1, left + 235, top + 2");
    // Rows stand 34 apart, at 41, 75, 109 and 143, so the last ends at 143 + 24 = 167, inside the
    // height of 180.
    setSize(235, 180);
}
