/*
 * Keeps a tile's geometry, photo settings and seeded render values in step with each other and
 * with the picture the tile lies on. Saving writes the settings into a nested property set
 * together with the image size they refer to. Loading compares that stored size with the current
 * one, scales and shifts both placements to match, and ends with updateCorners, which redraws the
 * render values. Those values follow from seed, curl and fixedCurlDepth, so a change to one of
 * these reaches them at the next updateCorners.
 */
#include "PhotoJoinerPlacement.h"

#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "PlacementSet.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <cmath>

namespace
{
    juce::Point<float> readPoint(const SxPropertySet& set, const juce::String& prefix)
    {
        return { LightingPersistence::readFloat(set, prefix + ".x"), LightingPersistence::readFloat(set, prefix + ".y") };
    }

    void writeTransform(SxPropertySet& set, const juce::String& prefix, const SxTransform& transform)
    {
        set.setFloat(prefix + ".center.x", transform.center.x);
        set.setFloat(prefix + ".center.y", transform.center.y);
        set.setFloat(prefix + ".scale.x", transform.size.x);
        set.setFloat(prefix + ".scale.y", transform.size.y);
        set.setFloat(prefix + ".orientation", static_cast<float>(transform.orientation));
    }

    // Takes each stored value only when the inverse map can work with it.
    void takeUsable(SxTransform& transform, juce::Point<float> centre, juce::Point<float> extent, float angle)
    {
        if (std::isfinite(centre.x) && std::isfinite(centre.y))
            transform.center = centre;
        // A zero side would leave the inverse map dividing by zero, so such an extent is dropped
        // and the previous size stays. Negative sides pass.
        if (std::isfinite(extent.x) && std::isfinite(extent.y) && extent.x != 0.0f && extent.y != 0.0f)
            transform.size = extent;
        if (std::isfinite(angle))
            transform.orientation = angle;
    }

    bool isUsableImageSize(juce::Point<float> size)
    {
        return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
    }
} // namespace

PhotoJoinerPlacement::PhotoJoinerPlacement()
{
    size = { 1.0f, 1.0f };
    imagePlacement.size = { 1.0f, 1.0f };
}

void PhotoJoinerPlacement::updateCorners()
{
    SxTransform::updateCorners();
    // Seeding here makes repeated calls give the same values. The draws below are taken in a fixed
    // order, so adding, removing or swapping one changes the values drawn after it, and with them
    // the look of tiles already saved.
    seedTileRandom(seed);
    variantIndex = static_cast<int32_t>(nextTileRandomFloat() * 6.0f);
    curlExponent = nextTileRandomFloat() * 2.0f;
    curlSpread = nextTileRandomFloat() * 0.45f + 1.0f;
    // A fixed depth takes no draw, so fadeReach then gets the fourth number of the sequence
    // instead of the fifth. With curl 0.8 the fixed depth is 0.4, while a draw of 0.5 gives 0.2.
    curlDepth = fixedCurlDepth ? curl * 0.5f : nextTileRandomFloat() * curl * 0.5f;
    fadeReach = nextTileRandomFloat() * 0.75f;
}

void PhotoJoinerPlacement::copyFrom(const PhotoJoinerPlacement& other)
{
    *this = other;
}

void PhotoJoinerPlacement::releaseCustomImage()
{
    customImage = {};
}

void PhotoJoinerPlacement::saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set,
                                             const juce::String& key, juce::Point<float> imageSize) const
{
    SxPropertySet child;
    child.setFloat("origImageSize.x", imageSize.x);
    child.setFloat("origImageSize.y", imageSize.y);
    writeTransform(child, "transform", *this);
    child.setBool("isSelected", isSelected);
    writeTransform(child, "imagePlacement", imagePlacement);
    child.setFloat("contrastVariation", contrastVariation);
    child.setFloat("colorVariation", colorVariation);
    child.setFloat("saturation", saturation);
    child.setFloat("curl", curl);
    child.setBool("fixedCurlDepth", fixedCurlDepth);
    child.setFloat("paperTexture", paperTexture);
    child.setFloat("paperTextureScale", paperTextureScale);
    child.setInt("seed", seed);
    child.setFloat("grain", grain);
    child.setFloat("paperFade", paperFade);
    saveColorKeys(child, "paperFadeColor", paperFadeColor);
    // The location is written only while the tile holds its image; a location whose image is gone
    // is saved as empty, which loading treats as a tile without an image of its own.
    child.setString("imageLocation", customImage ? imageLocation : juce::String());
    storePlacementSet(options, set, key, child);
}

void PhotoJoinerPlacement::loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set,
                                               const juce::String& key, juce::Point<float> imageSize)
{
    releaseCustomImage();

    const SxPropertySet child = readPlacementSet(options, set, key);

    // Without a usable stored size the tile stays where it was stored; so it does without a current size.
    const juce::Point<float> stored = readPoint(child, "origImageSize");
    float fit = 1.0f;
    float cover = 1.0f;
    juce::Point<float> offset;
    if (isUsableImageSize(stored) && isUsableImageSize(imageSize))
    {
        // The tile uses the smaller ratio so the whole old layout fits, centred by offset; the
        // image under it uses the larger one so it still covers the picture. From 1000 x 500 to
        // 2000 x 2000 the ratios are 2 and 4, so fit is 2, cover is 4 and offset is (0, 500).
        fit = std::min(imageSize.x / stored.x, imageSize.y / stored.y);
        cover = std::max(imageSize.x / stored.x, imageSize.y / stored.y);
        offset = { (imageSize.x - stored.x * fit) / 2.0f, (imageSize.y - stored.y * fit) / 2.0f };
    }

    isSelected = LightingPersistence::readFlag(child, "isSelected");
    takeUsable(*this, offset + readPoint(child, "transform.center") * fit, readPoint(child, "transform.scale") * fit,
                     LightingPersistence::readFloat(child, "transform.orientation"));

    contrastVariation = LightingPersistence::readFloat(child, "contrastVariation");
    colorVariation = LightingPersistence::readFloat(child, "colorVariation");
    saturation = LightingPersistence::readFloat(child, "saturation");
    curl = LightingPersistence::readFloat(child, "curl");
    fixedCurlDepth = LightingPersistence::readFlag(child, "fixedCurlDepth");
    paperTexture = LightingPersistence::readFloat(child, "paperTexture");
    paperTextureScale = LightingPersistence::readFloat(child, "paperTextureScale");
    paperFade = LightingPersistence::readFloat(child, "paperFade");
    paperFadeColor = loadColorKeys(child, "paperFadeColor");
    seed = child.getIntValue("seed");
    grain = LightingPersistence::readFloat(child, "grain");
    imageLocation = child.getValue("imageLocation");

    // The centre moves with the tile layout by fit, while the size grows by cover.
    takeUsable(imagePlacement, offset + readPoint(child, "imagePlacement.center") * fit,
                                    readPoint(child, "imagePlacement.scale") * cover,
                                    LightingPersistence::readFloat(child, "imagePlacement.orientation"));
    imagePlacement.updateCorners();
    // Without an own image the picture itself lies under the tile, so the placement must take the
    // picture's proportions, which may differ from those of the stored size.
    if (imageLocation.isEmpty())
        fitImagePlacementToAspect(imageSize);

    // Comes last because the render values are drawn from the seed, curl and fixedCurlDepth read
    // above.
    updateCorners();
}

void PhotoJoinerPlacement::fitImagePlacementToAspect(juce::Point<float> imageSize)
{
    if (!isUsableImageSize(imageSize))
        return;
    // A portrait picture keeps the placement's width and gets a new height, other pictures the
    // reverse. For 600 x 800 the aspect is 0.75, so a width of 300 gives a height of 400.
    const float aspect = imageSize.x / imageSize.y;
    if (aspect < 1.0f)
        imagePlacement.size.y = imagePlacement.size.x / aspect;
    else
        imagePlacement.size.x = imagePlacement.size.y * aspect;
    imagePlacement.updateCorners();
}
