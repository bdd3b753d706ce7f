/*
 * Adds the edge curl to the collage's handling: the slider's value goes to the selected strips,
 * and the selection's average goes back to the slider.
 */
#include "PhotoStripsControls.h"

#include "PhotoStrips.h"
#include "TileControlDispatch.h"
#include "TileSelectPanels.h"

PhotoStripsControls::PhotoStripsControls(PhotoStrips& owner) : PhotoJoinerControls(owner), strips(owner)
{
}

std::unique_ptr<TileSelectUI> PhotoStripsControls::createSelectUI() const
{
    return std::make_unique<PhotoStripsSelectUI>();
}

std::unique_ptr<PhotoJoinerGenerateTilesWizard> PhotoStripsControls::createWizard()
{
    return std::make_unique<PhotoStripsTilesWizard>(&strips);
}

void PhotoStripsControls::controlChanged(juce::Component* sender)
{
    if (sender != nullptr && sender->getName() == "edgeCurlSlider")
        if (auto* slider = dynamic_cast<juce::Slider*>(sender))
            strips.setSelectedEdgeCurl(static_cast<float>(slider->getValue()));
    // Runs for every sender, the curl slider and null included, because ending the change is left
    // to the base class.
    PhotoJoinerControls::controlChanged(sender);
}

void PhotoStripsControls::fillSelection()
{
    const std::optional<float> edgeCurl = strips.averageSelectedEdgeCurl();
    // The test is on the optional, not on its value, so an average of 0 is still shown, while an
    // empty result leaves the slider as it was.
    if (edgeCurl && getSelectUI() != nullptr)
        TileControlDispatch::showSliderValue(*getSelectUI(), "edgeCurlSlider", *edgeCurl);
}
