/*
 * Draws a button picture that changes with hover, press and toggle state, and decides which points
 * take the mouse. sx::setButtonImages stores the scaling, threshold and looks in the kit button
 * and hands the images to the framework. Painting picks an image, places it through placeImage and
 * remembers the rectangle in drawnBounds. Hit testing maps the mouse point back through that
 * rectangle, so it follows what was last painted.
 */
#include "SxImageButton.h"

#include "SxComponentTree.h"

#include <cmath>

juce::Rectangle<int> sx::fitImage(juce::Rectangle<int> imageSize, juce::Rectangle<int> area, bool cover)
{
    const int iw = imageSize.getWidth();
    const int ih = imageSize.getHeight();
    const int w = area.getWidth();
    const int h = area.getHeight();
    // An empty side would lead to a division by zero below; paintButton skips drawing when it gets
    // the empty result.
    if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0)
        return area.withSize(0, 0);

    const float imageRatio = static_cast<float>(ih) / static_cast<float>(iw);
    const float areaRatio = static_cast<float>(h) / static_cast<float>(w);
    // A 200 x 100 image in a 100 x 100 area has ratio 0.5 against 1: fitted, it takes the full
    // width and becomes 100 x 50, 25 down; covering, it takes the full height and becomes 200 x
    // 100, starting 50 left of the area.
    const bool fullHeight = cover ? areaRatio > imageRatio : imageRatio > areaRatio;
    const int drawnWidth = fullHeight ? juce::roundToInt(static_cast<float>(h) / imageRatio) : w;
    const int drawnHeight = fullHeight ? h : juce::roundToInt(static_cast<float>(w) * imageRatio);
    return { area.getX() + (w - drawnWidth) / 2, area.getY() + (h - drawnHeight) / 2, drawnWidth, drawnHeight };
}

void sx::setButtonImages(juce::ImageButton& button, bool resizeButtonNowToFitThisImage,
                         bool rescaleImagesWhenButtonSizeChanges, bool preserveImageProportions,
                         const juce::Image& normalImage, float imageOpacityWhenNormal,
                         juce::Colour overlayColourWhenNormal, const juce::Image& overImage, float imageOpacityWhenOver,
                         juce::Colour overlayColourWhenOver, const juce::Image& downImage, float imageOpacityWhenDown,
                         juce::Colour overlayColourWhenDown, float hitTestAlphaThreshold)
{
    juce::ignoreUnused(rescaleImagesWhenButtonSizeChanges);
    if (auto* kitButton = dynamic_cast<SxImageButton*>(&button))
    {
        // This undoes an earlier setScaleImageToFit(false), so an owner that wants the image's own
        // size must call that after setting the images.
        kitButton->scaleToFit = true;
        kitButton->keepProportions = preserveImageProportions;
        // The fraction is brought to the 0 to 255 scale of pixel alpha, so 0.2 becomes 51; values
        // outside 0 to 1 are clamped.
        kitButton->alphaThreshold =
            static_cast<juce::uint8>(juce::jlimit(0, 255, juce::roundToInt(255.0f * hitTestAlphaThreshold)));
        kitButton->normalLook = { imageOpacityWhenNormal, overlayColourWhenNormal };
        kitButton->overLook = { imageOpacityWhenOver, overlayColourWhenOver };
        kitButton->downLook = { imageOpacityWhenDown, overlayColourWhenDown };
    }
    // The framework holds the images themselves, and currentImage reads them back through its
    // getters.
    button.setImages(resizeButtonNowToFitThisImage, true, preserveImageProportions, normalImage, imageOpacityWhenNormal,
                     overlayColourWhenNormal, overImage, imageOpacityWhenOver, overlayColourWhenOver, downImage,
                     imageOpacityWhenDown, overlayColourWhenDown, hitTestAlphaThreshold);
}

SxImageButton::SxImageButton(const juce::String& componentName) : juce::ImageButton(juce::String())
{
    setName(componentName);
}

SxImageButton::~SxImageButton()
{
    deleteChildrenLastFirst(*this);
}

void SxImageButton::setScaleImageToFit(bool shouldScale)
{
    scaleToFit = shouldScale;
}

bool SxImageButton::hitTest(int x, int y)
{
    if (!sx::takesMouseClicks(*this) || !juce::Component::hitTest(x, y))
        return false;
    if (alphaThreshold == 0)
        return true;
    const juce::Image image = currentImage(isOver(), isDown());
    if (image.isNull())
        return true;
    // Before the first paint the rectangle is empty, so a button with a threshold takes no point
    // yet; the test also keeps the divisions below from dividing by zero.
    if (drawnBounds.isEmpty())
        return false;
    // Scales from drawn size to image pixels: with a 100-pixel-wide image drawn 50 wide at x 10,
    // mouse x 35 gives 25 * 100 / 50 = pixel 50.
    const int px = ((x - drawnBounds.getX()) * image.getWidth()) / drawnBounds.getWidth();
    const int py = ((y - drawnBounds.getY()) * image.getHeight()) / drawnBounds.getHeight();
    // A pixel position outside the image reads as transparent and so fails the comparison.
    return alphaThreshold < image.getPixelAt(px, py).getAlpha();
}

juce::Image SxImageButton::currentImage(bool highlighted, bool down) const
{
    // A toggled button keeps its down image even when it is not pressed.
    if (down || getToggleState())
        return getDownImage();
    return highlighted ? getOverImage() : getNormalImage();
}

juce::Rectangle<int> SxImageButton::placeImage(juce::Rectangle<int> imageSize) const
{
    if (!scaleToFit)
    {
        const int iw = static_cast<int>(static_cast<float>(imageSize.getWidth()) * imageScale);
        const int ih = static_cast<int>(static_cast<float>(imageSize.getHeight()) * imageScale);
        return { (getWidth() - iw) / 2, (getHeight() - ih) / 2, iw, ih };
    }
    if (!keepProportions)
        return getLocalBounds();
    return sx::fitImage(imageSize, getLocalBounds(), false);
}

void SxImageButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Disabling drops the hover and press looks, but a toggled button still shows its down image.
    if (!isEnabled())
    {
        shouldDrawButtonAsHighlighted = false;
        shouldDrawButtonAsDown = false;
    }
    juce::Image image = currentImage(shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    if (!image.isValid())
        return;

    drawnBounds = placeImage(image.getBounds());
    if (drawnBounds.isEmpty())
        return;
    // This choice mirrors currentImage, so that the opacity and overlay belong to the image being
    // drawn.
    const bool useDownLook = shouldDrawButtonAsDown || getToggleState();
    const Look& look = useDownLook ? downLook : (shouldDrawButtonAsHighlighted ? overLook : normalLook);
    getLookAndFeel().drawImageButton(g, &image, drawnBounds.getX(), drawnBounds.getY(), drawnBounds.getWidth(),
                                     drawnBounds.getHeight(), look.overlay, look.opacity, *this);
}
