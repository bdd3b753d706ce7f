#pragma once

#include "SxBounds.h"
#include "SxCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxImageRgbaBytes;

// The crop panel shown in a call-out box over the crop button. Its apply
// button ("applyButton") reports to the control callback it is given. The
// bodies here are its null object, which keeps the rectangle and the aspect
// choice it is given and has only the apply button. Message thread only.
class CropPanel : public juce::Component
{
public:
    CropPanel();

    // Builds the panel's children; the image is set before.
    virtual void buildUI();
    // The uncropped photo; not owned.
    virtual void setImage(const SxImageRgbaBytes* image) { sourceImage = image; }
    // The crop rectangle in the unit square of the photo (left, top, right,
    // bottom) and the aspect choice.
    virtual SxBounds getCropRect(int& aspectIndex) const;
    virtual void setCropRect(const SxBounds& rectangle, int aspectIndex);

    virtual juce::Button* getApplyButton() const { return applyButton.get(); }
    void setControlCallback(SxControlChangedCallback* callback) { controlCallback = callback; }
    SxControlChangedCallback* getControlCallback() const { return controlCallback; }

protected:
    const SxImageRgbaBytes* sourceImage = nullptr;
    SxControlChangedCallback* controlCallback = nullptr;

private:
    std::unique_ptr<juce::Button> applyButton;
    SxBounds rectangle { 0.0f, 0.0f, 1.0f, 1.0f };
    int aspect = 0;
};

// Makes the crop panel that the crop flow shows: the main screen's services
// implement it. The base makes the null panel.
class CropPanelFactory
{
public:
    virtual ~CropPanelFactory() = default;

    virtual std::unique_ptr<CropPanel> createCropPanel();
};
