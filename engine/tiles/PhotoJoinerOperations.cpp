#include "PhotoJoiner.h"

#include "SeededRandom.h"

#include <algorithm>

void PhotoJoiner::bringSelectedToFront()
{
    std::stable_partition(tiles.begin(), tiles.end(), [](const auto& tile) { return !tile->isSelected; });
}

void PhotoJoiner::sendSelectedToBack()
{
    // Each selected tile in turn goes to the front, so the last of them ends first.
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
    {
        const auto found = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t.get() == tile; });
        std::rotate(tiles.begin(), found, std::next(found));
    }
}

void PhotoJoiner::cloneSelected()
{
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
        tile->fixedCurlDepth = selected.size() < 3;
        tile->curl = value;
    }
}

void PhotoJoiner::resetLight()
{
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
}

void PhotoJoiner::finishChange()
{
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}
