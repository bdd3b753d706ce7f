#include "PhotoJoiner.h"

#include "LayerApplication.h"
#include "LayerCallback.h"
#include "LayerKeys.h"
#include "SeededRandom.h"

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
    if (index >= 0 && static_cast<size_t>(index) < tiles.size())
        tiles[static_cast<size_t>(index)]->isSelected = true;
    placementSelectionChanged(nullptr);
}

void PhotoJoiner::clicked(LayerTool* tool, juce::Point<float> point, bool)
{
    if (tool != nullptr && tool == addPlacementTool && !tiles.empty())
    {
        std::vector<PhotoJoinerPlacement*> candidates = getSelectedTiles();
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
        added->customImage = {};
        added->imageLocation.clear();
        added->center = point;
        added->updateCorners();
        const juce::Point<float> imageSize = getPreviewImageSize();
        added->imagePlacement.center = imageSize * 0.5f;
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

bool PhotoJoiner::handleKeyPress(const juce::KeyPress& key)
{
    LayerTool* tool = nullptr;
    switch (shortcutKeyOf(key))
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
