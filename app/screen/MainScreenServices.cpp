#include "MainScreenServices.h"

#include "SxComponentTree.h"

StyleBrowserPanel::StyleBrowserPanel()
{
    setComponentID("presetControlComponent");
}

void StyleBrowserPanel::slideIn()
{
    const juce::String height(getHeight());
    sx::setBounds(*this, "0, parent.height - " + height + ", left + parent.width, top + " + height);
}

void StyleBrowserPanel::slideOut()
{
    sx::setBounds(*this, "0, parent.height, left + parent.width, top + " + juce::String(getHeight()));
}

LayersPanel::LayersPanel()
{
    setComponentID("layerContainer");
}

CropPanel::CropPanel() = default;

void CropPanel::buildUI()
{
    auto button = std::make_unique<juce::TextButton>("Apply");
    button->setName("applyButton");
    button->onClick = [this]
    {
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

std::unique_ptr<StyleBrowserPanel> MainScreenServices::createStyleBrowser()
{
    return std::make_unique<StyleBrowserPanel>();
}

std::unique_ptr<LayersPanel> MainScreenServices::createLayersPanel()
{
    return std::make_unique<LayersPanel>();
}

std::unique_ptr<CropPanel> MainScreenServices::createCropPanel()
{
    return std::make_unique<CropPanel>();
}
