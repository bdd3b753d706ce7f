#pragma once

#include "SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace sx
{
    // The framework's setImages with the same arguments, except that the images
    // are always rescaled with the button (scale-to-fit is switched on again);
    // `rescaleImagesWhenButtonSizeChanges` is taken for the framework's sake
    // and has no effect. For an SxImageButton it also keeps what the kit
    // button draws with.
    void setButtonImages(juce::ImageButton& button, bool resizeButtonNowToFitThisImage,
                         bool rescaleImagesWhenButtonSizeChanges, bool preserveImageProportions,
                         const juce::Image& normalImage, float imageOpacityWhenNormal,
                         juce::Colour overlayColourWhenNormal, const juce::Image& overImage, float imageOpacityWhenOver,
                         juce::Colour overlayColourWhenOver, const juce::Image& downImage, float imageOpacityWhenDown,
                         juce::Colour overlayColourWhenDown, float hitTestAlphaThreshold = 0.0f);

    // The rectangle that fits an image of `imageSize` inside `area` keeping its
    // proportions, centred (integer halves); with `cover` it covers `area`
    // instead, overflowing it on one axis.
    juce::Rectangle<int> fitImage(juce::Rectangle<int> imageSize, juce::Rectangle<int> area, bool cover);
} // namespace sx

// The kit's picture button and the one way every subsystem sets a picture
// button's images.
//
// SxImageButton is the framework's image button with
// - `imageScale` (0.5 after construction: built-in images are stored at twice
//   their on-screen size), the factor applied to the image's own size once
//   setScaleImageToFit(false) has been called;
// - the kit's hit-test rule: the mouse passes over it while it is disabled or
//   fully transparent; otherwise the hit-test alpha threshold decides, tested
//   against the rectangle of the last paint (a button without a valid image
//   accepts every point);
// - the children still attached deleted, last first, before the button goes.
// Its images are set with sx::setButtonImages, never with setImages directly:
// the framework keeps the opacities and overlays private, so the kit button
// draws only what sx::setButtonImages handed it.
class SxImageButton : public juce::ImageButton, public SxUpdateComponent
{
public:
    explicit SxImageButton(const juce::String& componentName);
    ~SxImageButton() override;

    // Off: the image is drawn at its own size times imageScale, centred.
    virtual void setScaleImageToFit(bool shouldScale);

    float imageScale = 0.5f;

protected:
    bool hitTest(int x, int y) override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Where the current image (of that size) goes inside the button. The base
    // fits it keeping its proportions (or fills the button without them) while
    // scale-to-fit is on, else draws it at imageScale, centred.
    virtual juce::Rectangle<int> placeImage(juce::Rectangle<int> imageSize) const;

    bool scalesImageToFit() const { return scaleToFit; }
    bool preservesProportions() const { return keepProportions; }

private:
    friend void sx::setButtonImages(juce::ImageButton&, bool, bool, bool, const juce::Image&, float, juce::Colour,
                                    const juce::Image&, float, juce::Colour, const juce::Image&, float, juce::Colour,
                                    float);

    struct Look
    {
        float opacity = 1.0f;
        juce::Colour overlay;
    };

    juce::Image currentImage(bool highlighted, bool down) const;

    bool scaleToFit = true;
    bool keepProportions = true;
    juce::uint8 alphaThreshold = 0;
    Look normalLook, overLook, downLook;
    juce::Rectangle<int> drawnBounds;

    JUCE_DECLARE_NON_COPYABLE(SxImageButton)
};
