/*
 * Lays out the fragment wizard's panel as a table of named controls and adapts the base wizard's
 * steps to it. The base makes the panel through createPanel, then calls bindControls to point the
 * sliders at floats in the block. The reset and grid buttons later reach resetVariation and
 * applyGrid, after which the base updates the panel and asks for new tiles. Control names are the
 * link between the table and the bindings, so both have to agree on them.
 */
#include "PhotoFragmentTilesWizard.h"

#include "PhotoFragmentAutoTileData.h"
#include "SeededRandom.h"

namespace
{
    using Kind = TileWizardPanel::Kind;
    const juce::Justification labelCentred = juce::Justification::centred;
    const juce::Justification labelTopRight = juce::Justification::topRight;
} // namespace

// The base binds fifteen slider names, of which eleven occur in this table; "seedSlider" and
// "pullToCenterSlider" complete the thirteen in the second list. "paperFadeSlider" and
// "seedSlider" have no caption of their own, so label3 and label6 stand beside them.
PhotoFragmentTilesWizardPopoverUI::PhotoFragmentTilesWizardPopoverUI()
    : TileWizardPanel(
          { {
                { "sxImageComponent", Kind::header, true, "8, 27, left + 254, top + 47" },
                { "resetImageButton", Kind::resetButton, true, "95, 32, left + 24, top + 24" },
                { "gridImageButton", Kind::gridButton, true, "151, 31, left + 24, top + 24" },
                { "sxImageComponent2", Kind::divider, false, "6, 411, left + 235, top + 2" },
                { "label2", Kind::label, true, "86, -5, left + 106, top + 40", "Photo Variation", "", labelCentred },
                { "rotationSliderPro", Kind::sliderRow, false, "0, 75, left + 235, top + 24", "Rotation" },
                { "variationSliderPro", Kind::sliderRow, false, "0, 133, left + 235, top + 24", "Exposure" },
                { "colorSliderPro", Kind::sliderRow, false, "0, 198, left + 235, top + 24", "Colorize" },
                { "sizeChangeSliderPro", Kind::sliderRow, false, "0, 103, left + 235, top + 24", "Image Shift" },
                { "pullToCenterSlider", Kind::sliderRow, false, "0, 375, left + 235, top + 24", "Center Pull" },
                { "curlSlider", Kind::sliderRow, false, "0, 257, left + 235, top + 24", "Curl" },
                { "paperTextureSlider", Kind::sliderRow, false, "0, 289, left + 235, top + 24", "Texture" },
                { "sizeShiftSliderPro", Kind::sliderRow, false, "0, 47, left + 235, top + 24", "Fragment Shift" },
                { "saturateShiftSlider", Kind::signedSliderRow, false, "0, 227, left + 235, top + 24", "Saturate" },
                { "paperTextureScaleSlider", Kind::sliderRow, false, "0, 317, left + 235, top + 24", "Texture Scale" },
                { "paperFadeSlider", Kind::slider, false, "75, 159, left + 118, top + 40" },
                { "paperFadeColorPicker", Kind::colorPicker, false, "209, 165, left + 24, top + 24" },
                { "label3", Kind::label, false, "-2, 169, left + 83, top + 24", "Exp. Color", "", labelTopRight },
                { "grainSlider", Kind::sliderRow, false, "0, 344, left + 235, top + 24", "Grain" },
                { "seedSlider", Kind::slider, false, "75, 10, left + 118, top + 40" },
                { "label6", Kind::label, false, "-2, 20, left + 83, top + 24", "Variation", "", labelTopRight },
                { "aspectImageList", Kind::list, false, "209, 15, left + 24, top + 24", "Photo Style",
                  "Thumbnail_Aspect_Shapes_Strips" },
            },
            { "rotationSliderPro", "variationSliderPro", "colorSliderPro", "sizeChangeSliderPro", "pullToCenterSlider",
              "curlSlider", "paperTextureSlider", "sizeShiftSliderPro", "saturateShiftSlider",
              "paperTextureScaleSlider", "paperFadeSlider", "grainSlider", "seedSlider" },
            { 317, 0 },
            { 243, 430 },
            73,
            520 })
{
}

std::unique_ptr<TileWizardPanel> PhotoFragmentTilesWizard::createPanel() const
{
    return std::make_unique<PhotoFragmentTilesWizardPopoverUI>();
}

void PhotoFragmentTilesWizard::bindControls(PhotoJoinerAutoTileData& block)
{
    PhotoJoinerGenerateTilesWizard::bindControls(block);
    // The base binds the seed under "seedSliderPro", which this panel lacks, so without this line
    // the slider would not change the seed.
    bindSlider("seedSlider", &block.seed);
    if (auto* fragments = dynamic_cast<PhotoFragmentAutoTileData*>(&block))
        bindSlider("pullToCenterSlider", &fragments->pullToCenter);
}

// Makes one random draw, for the seed. Unlike the base reset it leaves extraTiles and photoShift
// as they were; tile size and texture scale also survive.
void PhotoFragmentTilesWizard::resetVariation(PhotoJoinerAutoTileData& block)
{
    freshVariation(block);
    if (auto* fragments = dynamic_cast<PhotoFragmentAutoTileData*>(&block))
    {
        fragments->pullToCenter = 0.3f;
        fragments->edgeCurl = 0.15f;
    }
    block.curl = 0.2f;
    block.paperTexture = 0.25f;
    block.paperFade = 0.0f;
    block.paperFadeColor = opaqueWhite;
    block.grain = 0.125f;
}

// Straightens the layout but keeps the look: exposure, colour, saturation, curl and paper settings
// stay as they were. A new seed is still drawn, and the centre pull drops to 0.15, half of what a
// reset gives, not to zero.
void PhotoFragmentTilesWizard::applyGrid(PhotoJoinerAutoTileData& block)
{
    block.seed = systemRandomFloat();
    block.extraTiles = block.tileSizeShift = block.imageShift = block.tileRotation = 0.0f;
    if (auto* fragments = dynamic_cast<PhotoFragmentAutoTileData*>(&block))
        fragments->pullToCenter = 0.15f;
}
