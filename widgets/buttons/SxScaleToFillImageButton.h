#pragma once

#include "SxCallbacks.h"
#include "SxImageButton.h"

// A picture button whose image covers the whole button (aspect fill, centred,
// cut by the button's edges; stretched when proportions are not kept),
// whatever its scale-to-fit flag. It can take a dropped image file: only while
// `acceptsImageDrops` is on and a `dropCallback` is set does it show interest
// in a drag that carries a path ending in JPG, PNG, JPEG, TIF or TIFF (any
// case); a drop passes the first path, made absolute (an empty file for an
// empty list), to the callback.
class SxScaleToFillImageButton : public SxImageButton, public juce::FileDragAndDropTarget
{
public:
    explicit SxScaleToFillImageButton(const juce::String& componentName);

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    bool acceptsImageDrops = false;
    // Not owned.
    SxScaleToFillImageButtonCallback* dropCallback = nullptr;

protected:
    juce::Rectangle<int> placeImage(juce::Rectangle<int> imageSize) const override;
};
