/*
 * Edits the selected tiles, the lighting and the tiles' photos on behalf of the panels. List order
 * is drawing order, with the last tile on top. Corners are derived values, so an operation that
 * alters a center, size or orientation calls updateCorners afterwards. The operations leave the
 * undo state, rendering and panels to one later finishChange, except setCustomImage, which calls
 * it itself on success.
 */
#include "LayerLightTool.h"
#include "PhotoJoiner.h"

#include "SeededRandom.h"
#include "SxImageResources.h"

#include <algorithm>

void PhotoJoiner::bringSelectedToFront()
{
    // Stable, so both groups keep their inner order: with A and C selected, A B C D becomes B D A
    // C.
    std::stable_partition(tiles.begin(), tiles.end(), [](const auto& tile) { return !tile->isSelected; });
}

void PhotoJoiner::sendSelectedToBack()
{
    // Each selected tile in turn goes to the front, so the last of them ends first.
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        // The position is looked up again for each tile because the previous rotate shifted the
        // list. With B and D selected, A B C D becomes B A C D, then D B A C.
        const auto found = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t.get() == tile; });
        std::rotate(tiles.begin(), found, std::next(found));
    }
}

void PhotoJoiner::cloneSelected()
{
    // The selection is collected before the loop, so the selected copies appended below are not
    // cloned in turn. The collected pointers address the tiles themselves and stay valid when
    // push_back reallocates the list.
    for (PhotoJoinerPlacement* source : getSelectedTiles())
    {
        std::unique_ptr<PhotoJoinerPlacement> copy = createPlacement();
        copy->copyFrom(*source);
        copy->center += juce::Point<float>(20.0f, 20.0f);
        copy->updateCorners();
        copy->isSelected = true;
        source->isSelected = false;
        tiles.push_back(std::move(copy));
    }
}

void PhotoJoiner::varySelectedSize()
{
    const float s = selectionSizeShift;
    for (const auto& tile : tiles)
    {
        const float r = systemRandomFloat();
        if (!tile->isSelected)
            continue;
        // The factor is centred on 1 and spans a quarter of s: with s = 0.1, a draw of 0 gives
        // 0.9875 and a draw of 1 gives 1.0125. Both sides share it, so the tile keeps its
        // proportions.
        tile->size *= r * s * 0.25f + 1.0f - s * 0.125f;
        tile->updateCorners();
    }
}

void PhotoJoiner::varySelectedRotation()
{
    const float g = selectionRotationShift;
    for (const auto& tile : tiles)
    {
        const float r = systemRandomFloat();
        if (!tile->isSelected)
            continue;
        // Has to be copied before the turn, since remapPlacement needs the old transform beside
        // the new one.
        const SxTransform before = *tile;
        tile->orientation += static_cast<double>(g * r * 0.5f - g * 0.25f);
        tile->updateCorners();
        tile->imagePlacement.remapPlacement(*tile, before); // same size: the image only turns with the tile
    }
}

void PhotoJoiner::varySelectedLocation()
{
    const float u = selectionLocationShift;
    for (const auto& tile : tiles)
    {
        const float r = systemRandomFloat();
        if (!tile->isSelected)
            continue;
        // One k serves both axes, so the tile moves along its size's diagonal. With u = 0.1, k
        // lies between -0.015 and 0.015, at most 3 pixels across and 1.5 down for a 200 by 100
        // tile. The photo gets the same offset and so keeps its place within the tile.
        const float k = u * r * 0.3f - u * 0.15f;
        const juce::Point<float> offset(k * tile->size.x, k * tile->size.y);
        tile->center += offset;
        tile->imagePlacement.center += offset;
        tile->updateCorners();
        tile->imagePlacement.updateCorners();
    }
}

void PhotoJoiner::shiftSelectedImages()
{
    const float a = selectionImageShift;
    for (const auto& tile : tiles)
    {
        const float r1 = systemRandomFloat();
        const float r2 = systemRandomFloat();
        if (!tile->isSelected)
            continue;
        // Relative to the photo's size, not the tile's: with a = 0.1, a photo 1000 pixels wide
        // moves by at most 1 pixel, and its orientation changes by at most 0.005. The tile itself
        // stays put.
        const float t = a * r1 * 0.02f - a * 0.01f;
        SxPlacement& image = tile->imagePlacement;
        image.center += juce::Point<float>(t * image.size.x, t * image.size.y);
        image.orientation += static_cast<double>(a * r2 * 0.1f - a * 0.05f);
        image.updateCorners();
    }
}

void PhotoJoiner::setOnSelected(float PhotoJoinerPlacement::*field, float value)
{
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
        tile->*field = value;
}

void PhotoJoiner::setPaperFadeColorOnSelected(PackedColor colour)
{
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
        tile->paperFadeColor = colour;
}

void PhotoJoiner::setCurlOnSelected(float value)
{
    const std::vector<PhotoJoinerPlacement*> selected = getSelectedTiles();
    for (PhotoJoinerPlacement* tile : selected)
    {
        // Set on every call, so a curl given to three or more tiles also clears the flag on a tile
        // that had it from an earlier, smaller selection.
        tile->fixedCurlDepth = selected.size() < 3;
        tile->curl = value;
    }
}

void PhotoJoiner::resetLight()
{
    // The light tool's controls let go of the lights before they go, and show the new one after.
    LayerLightTool* lights = LayerLightTool::of(lightTool);
    if (lights != nullptr)
        lights->buildLightCallout(nullptr);
    if (shading == nullptr)
        shading = createDefaultShading();
    shading->removeAllLights();
    auto light = std::make_unique<SxLight>(SxLight::defaultAzimuth, SxLight::defaultElevation, SxLight::defaultColor);
    light->selected = true;
    light->shadowHeight = 5.0f;
    light->shadowStrength = 0.5f;
    light->shadowRadius = 4.0f;
    shading->addLight(std::move(light));
    shading->ambientLight = packColor(191, 255, 255, 255);
    if (lights != nullptr)
    {
        // The tool receives the new list before it is asked for the selected light, which the
        // callout is then built for.
        lights->setLightList(shading.get());
        lights->buildLightCallout(lights->getSelectedLight());
    }
}

void PhotoJoiner::finishChange()
{
    // The undo state is recorded from the model as it is now, so all edits must be complete before
    // this call.
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}

bool PhotoJoiner::coverArea(SxPlacement& image, juce::Point<int> imageSize, const SxBounds& area)
{
    if (imageSize.x <= 0 || imageSize.y <= 0)
        return false;
    // Bounds name the first and last pixel, so a width of 100 spans 0 to 99. That is why 1 is
    // taken off here and added back for the size below, where the cast drops any fraction: a span
    // of 132.7 gives 133.
    SxBounds box(0.0f, 0.0f, static_cast<float>(imageSize.x - 1), static_cast<float>(imageSize.y - 1));
    box.fitAround(area);
    image.center = { (box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f };
    image.size = { static_cast<float>(static_cast<int>(box.right - box.left + 1.0f)),
                   static_cast<float>(static_cast<int>(box.bottom - box.top + 1.0f)) };
    image.updateCorners();
    return true;
}

void PhotoJoiner::removeSelectedCustomImages()
{
    const juce::Point<float> preview = getPreviewImageSize();
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        // Tiles already showing the preview are skipped and keep whatever photo placement they
        // have.
        if (!tile->customImage)
            continue;
        tile->releaseCustomImage();
        tile->imagePlacement.center = { (preview.x - 1.0f) * 0.5f, (preview.y - 1.0f) * 0.5f };
        tile->imagePlacement.size = preview;
        tile->imagePlacement.updateCorners();
    }
}

bool PhotoJoiner::setCustomImage(const juce::String& path)
{
    // The absolute check comes first because juce::File expects a full path.
    if (!juce::File::isAbsolutePath(path) || !juce::File(path).existsAsFile())
        return false;
    const SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(loadUIImage(path));
    const juce::Point<float> preview = getPreviewImageSize();
    SxPlacement box;
    // The order matters: the image must exist before its size is read, and coverArea fills box
    // before resize uses it. No tile has been touched yet, so a failure at any step leaves the
    // layer as it was.
    if (!image ||
        !coverArea(box, { image->width, image->height }, SxBounds(0.0f, 0.0f, preview.x - 1.0f, preview.y - 1.0f)) ||
        !image->resize(static_cast<int>(box.size.x), static_cast<int>(box.size.y)))
        return false;
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        tile->releaseCustomImage();
        // All selected tiles share this one resized image. Only center and size are taken from
        // box, so each photo keeps its own angle.
        tile->customImage = image;
        tile->imageLocation = path;
        tile->imagePlacement.center = box.center;
        tile->imagePlacement.size = box.size;
        tile->imagePlacement.updateCorners();
    }
    finishChange();
    return true;
}

void PhotoJoiner::fitSelectedImages()
{
    const juce::Point<float> preview = getPreviewImageSize();
    const SxBounds area(0.0f, 0.0f, preview.x - 1.0f, preview.y - 1.0f);
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        const juce::Point<int> imageSize =
            tile->customImage ? juce::Point<int>(tile->customImage->width, tile->customImage->height) : preview.toInt();
        // For an empty image size this changes nothing, and the tile keeps its current photo
        // placement.
        coverArea(tile->imagePlacement, imageSize, area);
    }
}

std::optional<PhotoJoiner::SelectionAverages> PhotoJoiner::getSelectionAverages() const
{
    const std::vector<PhotoJoinerPlacement*> selected = getSelectedTiles();
    // Also keeps the divisions below from dividing by zero.
    if (selected.empty())
        return std::nullopt;
    SelectionAverages sum;
    uint32_t colourSums[4] = {};
    for (const PhotoJoinerPlacement* tile : selected)
    {
        sum.contrastVariation += tile->contrastVariation;
        sum.colorVariation += tile->colorVariation;
        sum.saturation += tile->saturation;
        sum.curl += tile->curl;
        sum.paperTexture += tile->paperTexture;
        sum.paperTextureScale += tile->paperTextureScale;
        sum.paperFade += tile->paperFade;
        sum.grain += tile->grain;
        // Each byte is summed in a counter of its own, so that no carry spills into the
        // neighbouring channel.
        for (int byte = 0; byte < 4; ++byte)
            colourSums[byte] += (tile->paperFadeColor >> (8 * byte)) & 0xffu;
    }
    const auto n = static_cast<uint32_t>(selected.size());
    const float count = static_cast<float>(n);
    for (float* value : { &sum.contrastVariation, &sum.colorVariation, &sum.saturation, &sum.curl, &sum.paperTexture,
                          &sum.paperTextureScale, &sum.paperFade, &sum.grain })
        *value /= count;
    // Integer division rounds down: bytes 10 and 13 average to 11. The bytes can be merged with |=
    // because paperFadeColor starts at 0 and each average fits in 8 bits.
    for (int byte = 0; byte < 4; ++byte)
        sum.paperFadeColor |= std::min(colourSums[byte] / n, 255u) << (8 * byte);
    return sum;
}
