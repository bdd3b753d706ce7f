/*
 * Carries out edits on the finished puzzle and on the layout of its cut, and switches the layer
 * between the two. Callbacks are told apart by comparing the tool with layoutPlacementTool: that
 * tool works on layoutTiles and the conform shape, while other tools' calls go on to PhotoJoiner.
 * The flag cutPreviewActive decides which picture the next render makes, so the methods that
 * change it call layerChanged afterwards. Selection is a flag in each placement, and deletion
 * works from those flags.
 */
#include "PuzzlePieces.h"

#include "LayerApplication.h"
#include "LayerCallback.h"

#include <algorithm>

void PuzzlePieces::markSelectedMoved()
{
    for (PhotoJoinerPlacement* tile : getSelectedTiles())
        static_cast<PuzzlePiecesPlacement*>(tile)->hasTileBeenMoved = true;
}

// Works in two passes: the selected pieces first go back to where they were cut, and only then are
// their pictures laid out, since that needs the box of the whole puzzle.
void PuzzlePieces::putBackSelected()
{
    const std::vector<PhotoJoinerPlacement*> selected = getSelectedTiles();
    for (PhotoJoinerPlacement* tile : selected)
    {
        auto& piece = static_cast<PuzzlePiecesPlacement&>(*tile);
        piece.center = piece.originalCenter;
        piece.size = piece.originalScale;
        piece.orientation = piece.originalOrientation;
        piece.updateCorners();
        piece.hasTileBeenMoved = false;
    }

    // Taken once the selected pieces are back; one still lying far out would widen the box and
    // shift the pictures.
    SxBounds puzzle = SxBounds::emptyValue();
    for (const auto& tile : tiles)
        puzzle.addBounds(tile->getBounds());

    const SxImageRgbaBytes* preview = callback != nullptr ? callback->getPreviewImage() : nullptr;
    for (PhotoJoinerPlacement* tile : selected)
    {
        // With neither a picture of its own nor a preview, the piece keeps its old picture
        // placement, though it has already gone back.
        const SxImageRgbaBytes* source = tile->customImage ? tile->customImage.get() : preview;
        if (source == nullptr)
            continue;
        tile->imagePlacement.orientation = 0.0;
        coverArea(tile->imagePlacement, { source->width, source->height }, puzzle);
    }
    if (placementTool != nullptr)
        placementTool->refreshSelectionFrame();
}

void PuzzlePieces::placementChanged(LayerTool* tool, SxPlacement* placement, SxPlacement before, bool finished)
{
    if (tool != nullptr && tool == layoutPlacementTool)
        return;
    if (tool != nullptr && tool == placementTool && finished)
    {
        // The steps of an unfinished drag skip this, so a piece counts as moved and comes to the
        // front when the drag ends.
        markSelectedMoved();
        bringSelectedToFront();
    }
    PhotoJoiner::placementChanged(tool, placement, std::move(before), finished);
}

std::vector<SxPlacement*> PuzzlePieces::getPlacements(LayerTool* tool)
{
    if (tool == nullptr || tool != layoutPlacementTool)
        return PhotoJoiner::getPlacements(tool);
    std::vector<SxPlacement*> placements;
    PuzzlePiecesAutoTileData& data = getPuzzleData();
    // These pointers are borrowed from the layer and go stale when shapes are erased, which is why
    // placementsDeleted calls toolItemsReplaced.
    if (data.conformShape)
        placements.push_back(&data.conformPlacement);
    for (const auto& shape : layoutTiles)
        placements.push_back(shape.get());
    return placements;
}

void PuzzlePieces::placementsDeleted(LayerTool* tool)
{
    if (tool == nullptr || tool != layoutPlacementTool)
    {
        PhotoJoiner::placementsDeleted(tool);
        return;
    }
    // Tells below whether a shape went: of 3 shapes with one selected 2 remain, and the method
    // goes on; with nothing selected it returns without a redraw.
    const size_t before = layoutTiles.size();
    layoutTiles.erase(
        std::remove_if(layoutTiles.begin(), layoutTiles.end(), [](const auto& shape) { return shape->isSelected; }),
        layoutTiles.end());
    PuzzlePiecesAutoTileData& data = getPuzzleData();
    if (data.conformPlacement.isSelected)
    {
        // The placement outlives its shape, so its flag has to be cleared by hand.
        data.conformPlacement.isSelected = false;
        data.conformShape = {};
    }
    else if (layoutTiles.size() == before)
        return;
    toolItemsReplaced();

    if (!layoutTiles.empty())
    {
        layoutTiles.front()->isSelected = true;
        data.conformPlacement.isSelected = false;
    }
    else if (data.conformShape)
        data.conformPlacement.isSelected = true;
    updateUI();
    repaintAll(false);
    if (callback != nullptr)
        callback->refreshCanvas();
}

// With apply, the preview ends and the old pieces are dropped; new ones are only requested here,
// through needsTileGeneration. Without it, a running preview is refreshed and otherwise nothing
// happens.
void PuzzlePieces::regenerateTiles(bool apply)
{
    if (apply)
    {
        cutPreviewActive = false;
        tiles.clear();
        toolItemsReplaced();
        needsTileGeneration = true;
        selectFirstPending = true;
        setCurrentTool(placementTool);
        if (LayerApplication* application = LayerApplication::getInstance())
            application->endToolMode();
        saveUndoState();
    }
    else if (!cutPreviewActive)
        return;
    else if (const PuzzlePiecesWizardView* view = getWizardView())
        if (const juce::String chosen = view->getChosenConformShape(); chosen.isNotEmpty())
            getPuzzleData().tileShape = chosen;
    layerChanged(nullptr);
    updateUI();
}

void PuzzlePieces::wizardUpdated()
{
    cutPreviewActive = false;
    setCurrentTool(placementTool);
    layerChanged(nullptr);
}

void PuzzlePieces::endCutPreview()
{
    if (!cutPreviewActive)
        return;
    cutPreviewActive = false;
    // The application is not told: whoever tears the controls down picks the next tool.
    if (currentTool == layoutPlacementTool)
        currentTool = placementTool;
    releaseLayoutTool();
    layerChanged(nullptr);
}

void PuzzlePieces::releaseLayoutTool()
{
    LayerApplication* application = LayerApplication::getInstance();
    // A tool other than this layer's layout tool stays current.
    if (application != nullptr && layoutPlacementTool != nullptr &&
        application->getCurrentTool() == layoutPlacementTool)
        application->clearCurrentTool();
}

PuzzlePiecesWizardView* PuzzlePieces::getWizardView() const
{
    return dynamic_cast<PuzzlePiecesWizardView*>(getLayerControls());
}

void PuzzlePieces::imageListItemChosen(juce::Component* list, int index)
{
    if (PuzzlePiecesWizardView* view = getWizardView())
        view->imageListItemChosen(list, index);
}

void PuzzlePieces::setCustomShape(SxImageAlphaByte* image, juce::Component* sender)
{
    // The reference is made before the view is looked up, so it holds the image even when there is
    // no wizard view to take it.
    SxRef<SxImageAlphaByte> shape = SxRef<SxImageAlphaByte>::adopt(image);
    if (PuzzlePiecesWizardView* view = getWizardView())
        view->customShapeLoaded(std::move(shape), sender);
}

void PuzzlePieces::placementSelectionChanged(LayerTool* tool)
{
    PhotoJoiner::placementSelectionChanged(tool);
    if (tool != nullptr && tool == layoutPlacementTool && cutPreviewActive)
        if (PuzzlePiecesWizardView* view = getWizardView())
            view->layoutSelectionChanged();
}

void PuzzlePieces::toolItemsReplaced()
{
    PhotoJoiner::toolItemsReplaced();
    if (layoutPlacementTool != nullptr)
        layoutPlacementTool->itemsReplaced();
}

// The first tool given stays; a later one is destroyed on return. layoutPlacementTool merely
// points at the owned tool.
void PuzzlePieces::adoptLayoutTool(std::unique_ptr<LayerTool> tool)
{
    if (layoutPlacementTool != nullptr || tool == nullptr)
        return;
    ownedLayoutTool = std::move(tool);
    layoutPlacementTool = ownedLayoutTool.get();
}

void PuzzlePieces::selectFirstShape()
{
    PuzzlePiecesAutoTileData& data = getPuzzleData();
    if (!layoutTiles.empty())
    {
        data.conformPlacement.isSelected = false;
        for (const auto& shape : layoutTiles)
            shape->isSelected = false;
        layoutTiles.front()->isSelected = true;
    }
    else if (data.conformShape)
        data.conformPlacement.isSelected = true;
}

void PuzzlePieces::beginCutPreview()
{
    if (layoutPlacementTool != nullptr)
        setCurrentTool(layoutPlacementTool);
    cutPreviewActive = true;
    layerChanged(nullptr);
}
