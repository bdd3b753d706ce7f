/*
 * Builds the apply button, passes its clicks to the control callback, and keeps the crop rectangle
 * and aspect choice exactly as given.
 */
#include "CropPanel.h"

CropPanel::CropPanel() = default;

void CropPanel::buildUI()
{
    auto button = std::make_unique<juce::TextButton>("Apply");
    button->setName("applyButton");
    button->onClick = [this]
    {
        // The callback is read at click time, so it may be set or cleared after buildUI.
        if (controlCallback != nullptr)
            controlCallback->controlChanged(applyButton.get());
    };
    addAndMakeVisible(*button);
    button->setBounds(8, 8, 80, 24);
    applyButton = std::move(button);
}

SxBounds CropPanel::getCropRect(int& aspectIndex) const
{
    aspectIndex = aspect;
    return rectangle;
}

void CropPanel::setCropRect(const SxBounds& newRectangle, int aspectIndex)
{
    rectangle = newRectangle;
    aspect = aspectIndex;
}

std::unique_ptr<CropPanel> CropPanelFactory::createCropPanel()
{
    return std::make_unique<CropPanel>();
}
