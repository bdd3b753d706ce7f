/*
 * Manages a layer of photo tiles over a background: their settings, stored form, scaling and the
 * paper effects computed per point. Randomizing and a changed image empty the tile list and set
 * needsTileGeneration, while loading refills the list from the stored set and then attaches the
 * custom images. Tools hold raw pointers into the tiles, so toolItemsReplaced has to follow
 * whenever the list is emptied. Tile positions are in pixels of the preview image, whose size goes
 * along with each save and load; they are converted for full-size work and back. The composite
 * buffer is kept between renders while the input size stays the same.
 */
#include "PhotoJoiner.h"

#include "ColorKeys.h"
#include "LayerCallback.h"
#include "LayerLightTool.h"
#include "LightingPersistence.h"
#include "PixelBlend.h"
#include "PointUtilities.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <cmath>

namespace
{
    juce::Point<float> sizeOf(const SxImageRgbaBytes* image)
    {
        if (image == nullptr)
            return {};
        return { static_cast<float>(image->width), static_cast<float>(image->height) };
    }

    // A stored count bounded by the entries the set holds: in the stored file form the entries run from
    // prefix + "0" without a gap, so a hostile count cannot make more entries than the file carries. Sets made
    // in memory for undo and copies are the program's own and hold every entry.
    int boundedCount(const SxPropertySet& set, const juce::String& countKey, const juce::String& prefix,
                     const LayerSaveOptions& options)
    {
        const int count = std::max(0, set.getIntValue(countKey));
        if (options.forUndo || options.forCopy)
            return count;
        // With a stored count of 4 and the keys tile0, tile1 and tile3, the scan stops at the gap
        // and answers 2.
        int present = 0;
        while (present < count && set.containsKey(prefix + juce::String(present)))
            ++present;
        return present;
    }

    // One stored photo and the name tiles refer to it by; image is null when the set held no
    // usable picture.
    struct StoredImage
    {
        juce::String location;
        SxRef<SxImageRgbaBytes> image;
    };
} // namespace

// The qualified call runs this class's own reset; a subclass override is not reached during
// construction. The reset also creates autoTileData, which the other methods use directly, so it
// cannot be left out.
PhotoJoiner::PhotoJoiner() : shading(createDefaultShading())
{
    dependsOnLayerBelow = false;
    PhotoJoiner::resetToDefaults();
}

PhotoJoiner::~PhotoJoiner() = default;

std::unique_ptr<SxShading> PhotoJoiner::createDefaultShading()
{
    auto defaults = std::make_unique<SxShading>();
    defaults->ambientLight = packColor(191, 255, 255, 255);
    if (!defaults->lights.empty())
    {
        SxLight& light = *defaults->lights.front();
        light.lightElevationLowerModifier = 0.3f;
        light.shadowHeight = 5.0f;
        light.shadowStrength = 0.5f;
        light.shadowRadius = 4.0f;
    }
    return defaults;
}

std::unique_ptr<Layer> PhotoJoiner::createInstance() const
{
    return std::make_unique<PhotoJoiner>();
}

juce::String PhotoJoiner::getDisplayName() const
{
    return "Photo Joiner";
}

void PhotoJoiner::resetToDefaults()
{
    if (!autoTileData)
        autoTileData = std::make_unique<PhotoJoinerAutoTileData>();
    PhotoJoinerAutoTileData& block = *autoTileData;
    block.seed = systemRandomFloat();
    block.tileRatio = static_cast<int32_t>(systemRandomFloat() * 5.0f);
    block.tileSize = 0.8f;
    block.extraTiles = 0.0f;
    block.imageVariation = 0.5f;
    block.colorVariation = 0.5f;
    block.imageShift = 0.0f;
    block.tileRotation = 0.25f;
    block.tileShape = "00_shape";

    moveImageChecked = false;
    dropShadowHeight = 0.5f;
    dropShadowStrength = 0.5f;
    selectionSizeShift = selectionRotationShift = selectionLocationShift = selectionImageShift = 0.1f;
    background = BackgroundSettings();
    tileBackgroundColor = packColor(255, 255, 255, 255);

    // Runs last and draws the seed, sizes and shifts again, so a reset ends in a random
    // arrangement. The tile shape and drop shadow values set above stay.
    randomizeSettings();
}

void PhotoJoiner::randomizeSettings()
{
    PhotoJoinerAutoTileData& block = *autoTileData;
    // The cast cuts off the fraction: a draw of 0.7 gives 2.1 and so 2.
    block.tileRatio = static_cast<int32_t>(systemRandomFloat() * 3.0f);
    block.tileSize = systemRandomFloat();
    block.extraTiles = systemRandomFloat() * 0.5f + 0.25f;
    block.seed = systemRandomFloat();
    block.tileSizeShift = systemRandomFloat() * 0.5f;
    block.imageVariation = systemRandomFloat() * 0.4f + 0.35f;
    block.colorVariation = systemRandomFloat() * 0.2f;
    // Centred on zero, so the shift can go either way: a draw of 0.25 gives -0.1, a draw of 0.75
    // gives 0.1.
    block.saturateShift = systemRandomFloat() * 0.4f - 0.2f;
    block.imageShift = systemRandomFloat() * 0.3f + 0.2f;
    block.tileRotation = systemRandomFloat() * 0.25f + 0.25f;
    block.photoShift = systemRandomFloat() * 0.5f + 0.1f;
    block.curl = systemRandomFloat() * 0.2f;
    block.paperTexture = systemRandomFloat() * 0.15f + 0.1f;
    block.paperTextureScale = systemRandomFloat() * 0.2f + 0.4f;
    block.grain = systemRandomFloat() * 0.25f + 0.15f;
    block.paperFade = systemRandomFloat() * 0.5f + 0.15f;
    block.paperFadeColor = packColor(255, 255, 255, 255);

    tiles.clear();
    toolItemsReplaced();
    needsTileGeneration = true;
    // This destroys the old shading object, so the light tool must be given the new one straight
    // away or it would keep pointing at the old lights.
    shading = createDefaultShading();
    if (LayerLightTool* lights = LayerLightTool::of(lightTool))
        lights->setLightList(shading.get());
    updateUI();
}

// Prefers the callback's preview image and falls back to the input of the last render context.
// With neither, the size is 0 by 0, which attachCustomImages checks for before using it as a photo
// size.
juce::Point<float> PhotoJoiner::getPreviewImageSize() const
{
    if (callback != nullptr)
        if (const SxImageRgbaBytes* preview = callback->getPreviewImage())
            return sizeOf(preview);
    return sizeOf(renderContext.inputImage);
}

void PhotoJoiner::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    Layer::saveToPropertySet(set, options);
    set.setFloat("tileInset", tileInset);
    set.setBool("moveImageChecked", moveImageChecked);
    autoTileData->saveToPropertySet(set);
    shading->save(set, "SxShading");
    set.setFloat("dropShadowHeight", dropShadowHeight);
    set.setFloat("dropShadowStrength", dropShadowStrength);
    background.saveToPropertySet(set);
    saveColorKeys(set, "tileBackgroundColor", tileBackgroundColor);

    const juce::Point<float> imageSize = getPreviewImageSize();
    set.setInt("numOfTiles", static_cast<int32_t>(tiles.size()));
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->saveToPropertySet(options, set, "tile" + juce::String(i), imageSize);
    saveCustomImages(set, options);
}

void PhotoJoiner::saveCustomImages(SxPropertySet& set, const LayerSaveOptions& options) const
{
    // Tiles that share a location share one stored image: five tiles using two locations give a
    // count of 2 and the entries 0 and 1. A tile that names a location but has no image adds no
    // entry.
    std::vector<const PhotoJoinerPlacement*> distinct;
    for (const auto& tile : tiles)
    {
        if (tile->imageLocation.isEmpty() || !tile->customImage)
            continue;
        const bool known =
            std::any_of(distinct.begin(), distinct.end(),
                        [&](const PhotoJoinerPlacement* other) { return other->imageLocation == tile->imageLocation; });
        if (!known)
            distinct.push_back(tile.get());
    }

    set.setInt("imageLocationCount", static_cast<int32_t>(distinct.size()));
    for (size_t i = 0; i < distinct.size(); ++i)
    {
        const juce::String index(i);
        set.setString("imageLocation" + index, distinct[i]->imageLocation);
        if (options.forUndo || options.forCopy)
            set.addImage(distinct[i]->customImage.get(), "image" + index);
        else
            distinct[i]->customImage->saveToSet(set, "image" + index, false);
    }
}

void PhotoJoiner::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    compositeImage = {};
    tileInset = LightingPersistence::readFloat(set, "tileInset");
    moveImageChecked = LightingPersistence::readFlag(set, "moveImageChecked");
    autoTileData->loadFromPropertySet(set);
    dropShadowHeight = LightingPersistence::readFloatWithin(set, "dropShadowHeight", 0.0f, 0.0f, 1.0f);
    dropShadowStrength = LightingPersistence::readFloatWithin(set, "dropShadowStrength", 0.0f, 0.0f, 1.0f);
    // Stored lighting comes back as it was saved; without any, the first light
    // takes the elevation range of a loaded layer.
    if (!shading->load(set, "SxShading") && !shading->lights.empty())
        shading->lights.front()->lightElevationLowerModifier = 0.35f;
    background.loadFromPropertySet(set);
    tileBackgroundColor = loadColorKeys(set, "tileBackgroundColor");

    const juce::Point<float> imageSize = getPreviewImageSize();
    // The old tiles go before the new ones are read, and the tools are told at once because their
    // placement pointers have just become invalid.
    tiles.clear();
    toolItemsReplaced();
    const int count = boundedCount(set, "numOfTiles", "tile", options);
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<PhotoJoinerPlacement> tile = createPlacement();
        tile->loadFromPropertySet(options, set, "tile" + juce::String(i), imageSize);
        tiles.push_back(std::move(tile));
    }
    // Needs the finished tile list, since it matches the stored images against the location each
    // tile has just loaded.
    attachCustomImages(set, options, imageSize);

    refreshTiles();
    // Stored selection is not kept. Until a tile is selected, getPlacements gives tools other than
    // the placement tool an empty list.
    for (const auto& tile : tiles)
        tile->isSelected = false;
    selectFirstPending = true;
    updateUI();
    Layer::loadFromPropertySet(set, options);
}

void PhotoJoiner::attachCustomImages(const SxPropertySet& set, const LayerSaveOptions& options,
                                     juce::Point<float> imageSize)
{
    // Only images stored in the set are used: a stored location is a name, never a file to read, so that
    // a preset cannot make the program read a file and carry it into the user's next preset.
    std::vector<StoredImage> stored;
    const int count = boundedCount(set, "imageLocationCount", "imageLocation", options);
    for (int i = 0; i < count; ++i)
    {
        const juce::String index(i);
        StoredImage entry { set.getValue("imageLocation" + index), {} };
        // Has to mirror the two forms saveCustomImages writes, a direct image for undo and copies
        // and an encoded one for files.
        if (options.forUndo || options.forCopy)
            entry.image = SxRef<SxImageRgbaBytes>::share(set.getImage("image" + index));
        else
            entry.image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::loadFromSet(set, "image" + index));
        // A picture without area counts as missing, so fitImagePlacementToAspect is only given
        // sizes above zero.
        if (entry.image && (entry.image->width <= 0 || entry.image->height <= 0))
            entry.image = {};
        stored.push_back(std::move(entry));
    }

    for (const auto& tile : tiles)
    {
        if (tile->imageLocation.isEmpty())
            continue;
        // Searches from the back, so the last entry wins when a location is stored twice. If that
        // entry has no image, the tile gets the default placement below, even when an earlier
        // entry has one.
        const auto match =
            std::find_if(stored.rbegin(), stored.rend(),
                         [&](const StoredImage& entry) { return entry.location == tile->imageLocation; });
        if (match != stored.rend() && match->image)
        {
            tile->customImage = match->image;
            tile->fitImagePlacementToAspect(sizeOf(match->image.get()));
            continue;
        }
        // Without its image the tile's photo area covers the whole preview: 801 by 601 pixels puts
        // the centre at (400, 300). When the preview size is unknown, the loaded size is kept.
        tile->imagePlacement.center = { (imageSize.x - 1.0f) / 2.0f, (imageSize.y - 1.0f) / 2.0f };
        if (imageSize.x > 0.0f && imageSize.y > 0.0f)
            tile->imagePlacement.size = imageSize;
        tile->imagePlacement.updateCorners();
    }
}

// Existing tiles were laid out for the old image, so they are discarded and a new seed is drawn
// for the next arrangement.
void PhotoJoiner::imageChanged(SxImageRgbaBytes* image, bool flag)
{
    Layer::imageChanged(image, flag);
    compositeImage = {};
    needsTileGeneration = true;
    tiles.clear();
    toolItemsReplaced();
    autoTileData->seed = systemRandomFloat();
}

void PhotoJoiner::releaseBuffers()
{
    Layer::releaseBuffers();
    compositeImage = {};
}

// Builds the step that scales one tile and the photo inside it. The target size comes first, the
// source size second. Corners are derived from the scaled placements, so they are updated after
// both rescale calls. The sizes are captured by value, so the step does not depend on the images
// staying alive.
PreviewTilePlacements::Rescale PhotoJoiner::tileRescale(juce::Point<float> toSize, juce::Point<float> fromSize)
{
    return [toSize, fromSize](PhotoJoinerPlacement& tile)
    {
        tile.rescale(toSize, fromSize, rescaleStretch);
        tile.imagePlacement.rescale(toSize, fromSize, rescaleStretch);
        tile.imagePlacement.updateCorners();
        tile.updateCorners();
    };
}

void PhotoJoiner::rescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    // Goes from preview to full size: with a preview 1000 pixels wide and a full image 4000 wide,
    // the target is 4000 and the source 1000. rescaleFromImage swaps the two.
    previewPlacements.carry(tiles, tileRescale(sizeOf(fullImage), sizeOf(previewImage)));
}

void PhotoJoiner::rescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    previewPlacements.bringBack(tiles, tileRescale(sizeOf(previewImage), sizeOf(fullImage)));
}

// Answers the tiles themselves for the placement tool, and the photo areas of the selected tiles
// for another tool or null. The pointers belong to the tiles and are valid only until the list is
// replaced.
std::vector<SxPlacement*> PhotoJoiner::getPlacements(LayerTool* tool)
{
    std::vector<SxPlacement*> placements;
    placements.reserve(tiles.size());
    if (tool != nullptr && tool == placementTool)
    {
        for (const auto& tile : tiles)
            placements.push_back(tile.get());
        return placements;
    }
    // The other tools edit the photo inside the selected tiles.
    for (const auto& tile : tiles)
    {
        // Copied for unselected tiles too, so a photo area does not stay marked after its tile was
        // deselected.
        tile->imagePlacement.isSelected = tile->isSelected;
        if (tile->isSelected)
            placements.push_back(&tile->imagePlacement);
    }
    return placements;
}

bool PhotoJoiner::showsTileBackgroundControls() const
{
    return true;
}

bool PhotoJoiner::canAddTiles() const
{
    return true;
}

std::unique_ptr<PhotoJoinerPlacement> PhotoJoiner::createPlacement() const
{
    return std::make_unique<PhotoJoinerPlacement>();
}

void PhotoJoiner::refreshTiles()
{
    for (const auto& tile : tiles)
        tile->updateCorners();
}

// Must run before renderBackground, which does nothing without the buffer. A buffer of matching
// size is reused with its previous pixels still in it; a null input drops the buffer.
void PhotoJoiner::ensureCompositeImage(const LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    if (compositeImage && input != nullptr && compositeImage->width == input->width &&
        compositeImage->height == input->height)
        return;
    compositeImage = {};
    if (input != nullptr)
        compositeImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(input->width, input->height));
}

void PhotoJoiner::renderBackground(const LayerRenderContext& context)
{
    if (compositeImage)
        background.render(*compositeImage, context.baseOutputImage, BackgroundSettings::PaperFit::stretch,
                          packImageLoader);
}

PackedColor PhotoJoiner::applyPaperFade(const PhotoJoinerPlacement& tile, juce::Point<float> point, PackedColor c)
{
    float u = point.x;
    float v = point.y;
    tile.pointToUnit(u, v);
    // Distance from the tile's centre, scaled by the reach. With fadeReach 0 a corner gives 0.707
    // / 0.75 = 0.94 and, squared below, a weight of about 0.89; the middle of an edge gives 0.67
    // and 0.44; the centre gives 0 and keeps its colour.
    const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) / ((tile.fadeReach + 1.0f) * 0.75f);
    const float e = std::min(d, 1.0f) * std::min(d, 1.0f);
    const float r = nextTileRandomFloat();
    // The random part adds at most 0.01 either way for draws from 0 to 1, a slight grain in the
    // fade. The clamp keeps the amount from going negative when paperFade is near 0.
    const float a = std::clamp(tile.paperFade * 0.75f + (r * 0.02f - 0.01f), 0.0f, 1.0f);
    uint8_t pixel[4];
    storePixel(pixel, c);
    PixelBlend::mixColourIntoPixel(pixel, tile.paperFadeColor, a * e);
    return loadPixel(pixel);
}

// Takes a point in image pixels; a caller that already has unit coordinates can use
// curlHeightAtUnit directly.
float PhotoJoiner::curlHeight(const PhotoJoinerPlacement& tile, juce::Point<float> point)
{
    float u = point.x;
    float v = point.y;
    tile.pointToUnit(u, v);
    return curlHeightAtUnit(tile, u, v);
}

float PhotoJoiner::curlHeightAtUnit(const PhotoJoinerPlacement& tile, float u, float v)
{
    // The product is largest at a corner, 0.5 * 0.5 = 0.25, and 0 along both centre lines, so only
    // the corners lift. With curlSpread 1 and curlExponent 0, a corner reaches the full curlDepth,
    // while u = 1, v = 0.75 gives k = 0.5 and a quarter of it. A smaller spread reaches full
    // height further in; it must be above 0 because it divides.
    const float k = std::abs(u - 0.5f) * std::abs(v - 0.5f) / (tile.curlSpread * 0.25f);
    return std::pow(std::min(k, 1.0f), tile.curlExponent + 2.0f) * tile.curlDepth;
}
