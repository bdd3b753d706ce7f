/*
 * Connects the layer to its interactive tools: it creates them, routes keys and clicks, and turns
 * edits of placements, lights and selection into changes of the tiles. Selection lives in each
 * tile's isSelected flag, and the other methods read it through getSelectedTiles. A finished edit
 * updates the controls, saves an undo state and reports the change to the layer. The tool pointers
 * are cleared together whenever the base class removes the tools or the UI, and a null pointer
 * means there is no such tool.
 */
#include "PhotoJoiner.h"

#include "LayerApplication.h"
#include "LayerCallback.h"
#include "LayerKeys.h"
#include "LayerLightTool.h"
#include "SeededRandom.h"

#include <algorithm>

// The pointers refer to tiles owned by the layer, so they must not be kept across a call that
// deletes or regenerates tiles.
std::vector<PhotoJoinerPlacement*> PhotoJoiner::getSelectedTiles() const
{
    std::vector<PhotoJoinerPlacement*> selected;
    for (const auto& tile : tiles)
        if (tile->isSelected)
            selected.push_back(tile.get());
    return selected;
}

void PhotoJoiner::selectTile(int index)
{
    for (const auto& tile : tiles)
        tile->isSelected = false;
    // An index out of range, such as -1, leaves nothing selected, and the controls are still told.
    if (index >= 0 && static_cast<size_t>(index) < tiles.size())
        tiles[static_cast<size_t>(index)]->isSelected = true;
    placementSelectionChanged(nullptr);
}

void PhotoJoiner::placementSelectionChanged(LayerTool*)
{
    if (LayerControls* shown = getLayerControls())
        shown->selectionChanged();
}

void PhotoJoiner::clicked(LayerTool* tool, juce::Point<float> point, bool)
{
    if (tool != nullptr && tool == addPlacementTool && !tiles.empty())
    {
        std::vector<PhotoJoinerPlacement*> candidates = getSelectedTiles();
        // With two or more tiles selected the model for the new tile is drawn from those; with
        // none or one it is drawn from all tiles.
        if (candidates.size() < 2)
        {
            candidates.clear();
            for (const auto& tile : tiles)
                candidates.push_back(tile.get());
        }
        const PhotoJoinerPlacement& original =
            *candidates[static_cast<size_t>(randomIndex(systemRandomFloat(), static_cast<int>(candidates.size())))];

        std::unique_ptr<PhotoJoinerPlacement> added = createPlacement();
        added->copyFrom(original); // a derived tile also takes its own fields
        // The new tile shows the picture, not the original's own image. Image and location are
        // cleared together so that saving and loading agree about it.
        added->customImage = {};
        added->imageLocation.clear();
        added->center = point;
        added->updateCorners();
        const juce::Point<float> imageSize = getPreviewImageSize();
        added->imagePlacement.center = imageSize * 0.5f;
        // Before a preview size is known, the copied size stays, because a zero size could not be
        // mapped back.
        if (imageSize.x > 0.0f && imageSize.y > 0.0f)
            added->imagePlacement.size = imageSize;
        added->imagePlacement.updateCorners();

        for (const auto& tile : tiles)
            tile->isSelected = false;
        added->isSelected = true;
        tiles.push_back(std::move(added));
        selectFirstPending = true;
    }
    updateUI();
    saveUndoState();
    layerChanged(nullptr);
}

bool PhotoJoiner::handleKeyPress(const LayerKey& key)
{
    LayerTool* tool = nullptr;
    switch (key.shortcut())
    {
    case 'T':
        tool = placementTool;
        break;
    case 'P':
        tool = moveImageTool;
        break;
    case 'L':
        tool = lightTool;
        break;
    default:
        return false;
    }
    // The key counts as handled even if its tool is missing or already selected; the owner is told
    // only about a real switch.
    if (tool != nullptr && !tool->isToolSelected())
        if (LayerApplication* application = LayerApplication::getInstance())
            if (LayerCallback* owner = application->getLayerCallback())
                owner->currentObjectChanged(tool);
    return true;
}

void PhotoJoiner::forgetTools()
{
    placementTool = moveImageTool = addPlacementTool = lightTool = nullptr;
}

void PhotoJoiner::toolItemsReplaced()
{
    // These two tools work on the tiles themselves and must drop what they hold about replaced
    // ones.
    for (LayerTool* tool : { placementTool, moveImageTool })
        if (tool != nullptr)
            tool->itemsReplaced();
}

void PhotoJoiner::createTools()
{
    LayerApplication* application = LayerApplication::getInstance();
    // A placement tool that exists means the set was already created, so a second call adds
    // nothing.
    if (application == nullptr || placementTool != nullptr)
        return;
    placementTool = addTool(application->createPlacementTool("placementTool", *this));
    moveImageTool = addTool(application->createPlacementTool("moveImageTool", *this));
    if (canAddTiles())
        addPlacementTool = addTool(application->createPlacementTool("addPlacementTool", *this));
    lightTool = addTool(application->createLightTool(*this, *shading));
    if (placementTool == nullptr)
        return;
    if (LayerControls* shown = getLayerControls())
        shown->toolsCreated();
    postSelectFirstTile();
    // Made current after the controls have heard of the tools.
    setCurrentTool(placementTool);
}

void PhotoJoiner::lightChanged(LayerTool*)
{
    updateUI();
    saveUndoState();
    layerChanged(nullptr);
}

void PhotoJoiner::lightToolUpdateUI(LayerTool*)
{
    updateUI();
}

void PhotoJoiner::toolChanged(LayerTool* tool)
{
    controlChanged(tool != nullptr ? tool->getToolComponent() : nullptr);
}

void PhotoJoiner::imageListItemChosen(juce::Component* list, int index)
{
    if (PhotoJoinerControlsView* shown = getControls())
        shown->imageListItemChosen(list, index);
}

void PhotoJoiner::lightsEdited(LayerTool*)
{
    if (LayerLightTool* lights = LayerLightTool::of(lightTool))
        lights->buildLightCallout(lights->getSelectedLight());
    updateUI();
}

void PhotoJoiner::destroyUI()
{
    Layer::destroyUI();
    forgetTools();
    controls = nullptr;
}

void PhotoJoiner::deleteTools()
{
    Layer::deleteTools();
    forgetTools();
}

void PhotoJoiner::placementChanged(LayerTool* tool, SxPlacement* placement, SxPlacement before, bool finished)
{
    if (placement == nullptr)
        return;
    SxBounds dirty = placement->getBounds();
    // Covers the old and the new place, so that the area the tile left is redrawn as well.
    dirty.addBounds(before.getBounds());
    if (compositeImage)
    {
        const SxBounds whole(0.0f, 0.0f, static_cast<float>(compositeImage->width - 1),
                             static_cast<float>(compositeImage->height - 1));
        dirty.clipTo(whole);
        // Adds a margin of 15 percent of the longer side: an area 200 by 100 grows by 30. The
        // second clip takes back what then reaches over the picture's edge.
        dirty.expand(0.15f * static_cast<float>(std::max(dirty.getWidth(), dirty.getHeight())));
        dirty.clipTo(whole);
    }
    // Steps in the middle of a drag end here, so one drag yields one undo state and the photo is
    // carried along once, from the start to the end position.
    if (!finished)
        return;

    // Both kept means the tile was moved or turned, both changed means it was scaled as a whole.
    // If just one side changed, the tile was stretched and the photo stays where it is.
    const bool widthKept = placement->size.x == before.size.x;
    const bool heightKept = placement->size.y == before.size.y;
    if (tool != nullptr && tool == placementTool && moveImageChecked && widthKept == heightKept &&
        before.size.x != 0.0f && before.size.y != 0.0f)
    {
        placement->updateCorners();
        // The tool hands over the old placement by value, so its inverse map can be renewed here
        // without touching the tile.
        before.updateCorners();
        // The larger ratio keeps the photo covering the tile: from 100 x 100 to 200 x 150 the
        // photo doubles.
        const float scale = std::max(placement->size.x / before.size.x, placement->size.y / before.size.y);
        for (PhotoJoinerPlacement* tile : getSelectedTiles())
        {
            SxPlacement& image = tile->imagePlacement;
            float u = image.center.x, v = image.center.y;
            // The photo's centre is expressed in the old tile's unit coordinates and read back
            // through the new tile, so it keeps its place relative to the tile through moves,
            // turns and scaling.
            before.pointToUnit(u, v);
            placement->unitToPoint(u, v);
            image.center = { u, v };
            image.orientation += placement->orientation - before.orientation;
            image.size *= scale;
            image.updateCorners();
        }
    }
    updateUI();
    saveUndoState();
    layerChanged(&dirty);
}

void PhotoJoiner::placementsDeleted(LayerTool* tool)
{
    if (tool == nullptr || tool != placementTool)
        return;
    const size_t before = tiles.size();
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->isSelected; }),
                tiles.end());
    // Nothing was selected, so no undo state is saved for a deletion that changed nothing.
    if (tiles.size() == before)
        return;
    // The tools must let go of the erased tiles before a new selection is announced.
    toolItemsReplaced();
    if (!tiles.empty())
        selectTile(0);
    updateUI();
    saveUndoState();
    layerChanged(nullptr);
}
