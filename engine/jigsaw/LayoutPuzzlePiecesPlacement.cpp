/*
 * Stores a cut-out shape's position, selection and mask as one nested property set and reads it
 * back for an image that may have another size. Saving writes the size of the image the shape lies
 * on beside the position; loading compares it with the present size to scale and shift the shape.
 * The corners are updated last, once the loaded position is in place.
 */
#include "LayoutPuzzlePiecesPlacement.h"

#include "LightingPersistence.h"
#include "PlacementSet.h"
#include "PuzzlePiecesStorage.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Keeps the division in loadFromPropertySet from meeting zero, negative, infinite or NaN
    // sizes. When either size fails, the factor stays 1 and the offset 0, so the stored position
    // is taken unscaled.
    bool isUsableImageSize(juce::Point<float> size)
    {
        return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
    }
} // namespace

LayoutPuzzlePiecesPlacement::LayoutPuzzlePiecesPlacement()
    : SxPlacement({ 0.0f, 0.0f }, { 1.0f, 1.0f }, 0.0),
      shapeMaskFileName("shapeMask" + juce::String(systemRandomFloat() * 1000.0f))
{
}

void LayoutPuzzlePiecesPlacement::saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set,
                                                    const juce::String& key, juce::Point<float> imageSize) const
{
    SxPropertySet nested;
    nested.setFloat("transform.center.x", center.x);
    nested.setFloat("transform.center.y", center.y);
    nested.setFloat("transform.scale.x", size.x);
    nested.setFloat("transform.scale.y", size.y);
    nested.setFloat("transform.orientation", static_cast<float>(orientation));
    nested.setFloat("origImageSize.x", imageSize.x);
    nested.setFloat("origImageSize.y", imageSize.y);
    nested.setBool("isSelected", isSelected);
    nested.setString("shapeMaskFileName", shapeMaskFileName);
    if (options.forUndo || options.forCopy)
        nested.setString("listedShape", listedShape);
    saveAlphaImageEntry(nested, "shapeMask", shapeMask.get(), options);
    storePlacementSet(options, set, key, nested);
}

void LayoutPuzzlePiecesPlacement::loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set,
                                                      const juce::String& key, juce::Point<float> imageSize)
{
    const SxPropertySet nested = readPlacementSet(options, set, key);

    const juce::Point<float> saved = loadStoredPoint(nested, "origImageSize");
    float fit = 1.0f;
    juce::Point<float> offset;
    if (isUsableImageSize(saved) && isUsableImageSize(imageSize))
    {
        // From 400 x 300 to 800 x 900 the ratios are 2 and 3, so fit is 2 and offset (0, 150). A
        // stored centre of (200, 150) becomes (400, 450), again the middle of the image.
        fit = std::min(imageSize.x / saved.x, imageSize.y / saved.y);
        offset = (imageSize - saved * fit) * 0.5f;
    }

    isSelected = LightingPersistence::readFlag(nested, "isSelected");
    takeUsableValues(loadStoredPoint(nested, "transform.center") * fit + offset,
                     loadStoredPoint(nested, "transform.scale") * fit,
                     LightingPersistence::readFloat(nested, "transform.orientation"));
    shapeMask = loadAlphaImageEntry(nested, "shapeMask", options);
    // Loading without either option leaves listedShape at the value it had before.
    if (options.forUndo || options.forCopy)
        listedShape = nested.getValue("listedShape");
    updateCorners();
}
