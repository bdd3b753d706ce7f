#pragma once

#include "LayerSaveOptions.h"
#include "PackedColor.h"
#include "SxImageRgbaBytes.h"
#include "SxPlacement.h"
#include "SxSmartPtr.h"

// One tile of a tile effect: a rotated rectangle on the picture, the placement
// of the photo (or of the tile's own image) under it, and the tile's photo
// settings. The render values below the settings are redrawn from the seed by
// updateCorners and never stored.
class PhotoJoinerPlacement : public SxPlacement
{
public:
    PhotoJoinerPlacement();
    PhotoJoinerPlacement(const PhotoJoinerPlacement&) = default;
    PhotoJoinerPlacement& operator=(const PhotoJoinerPlacement&) = default;
    ~PhotoJoinerPlacement() override = default;

    // The tile's corners and inverse map, then its render values from its seed.
    void updateCorners() override;

    // Becomes a copy of other, sharing its custom image.
    virtual void copyFrom(const PhotoJoinerPlacement& other);
    virtual void releaseCustomImage();

    // Stores the tile as one nested set under key; imageSize is the size of the
    // image the tile lies on now.
    virtual void saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                                   juce::Point<float> imageSize) const;
    // Reads the nested set under key and fits it from the stored image size into
    // imageSize. A missing or zero stored size counts as imageSize. The custom
    // image is not read here: the layer reattaches it by imageLocation.
    virtual void loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set,
                                     const juce::String& key, juce::Point<float> imageSize);

    SxPlacement imagePlacement;
    SxRef<SxImageRgbaBytes> customImage;
    juce::String imageLocation;
    float contrastVariation = 0.0f;
    float colorVariation = 0.0f;
    float saturation = 0.0f;
    float curl = 0.0f;
    bool fixedCurlDepth = false;
    float paperTexture = 0.5f;
    float paperTextureScale = 0.5f;
    float grain = 0.0f;
    float paperFade = 0.0f;
    PackedColor paperFadeColor = packColor(255, 255, 255, 255);
    int32_t seed = 0;

    // Render values.
    int32_t variantIndex = 0;
    float curlExponent = 0.0f;
    float curlSpread = 1.0f;
    float fadeReach = 0.0f;
    float curlDepth = 0.1f;

    // Gives the image placement the aspect ratio of an image of that size by
    // lengthening one side, and recomputes its corners.
    void fitImagePlacementToAspect(juce::Point<float> imageSize);
};
