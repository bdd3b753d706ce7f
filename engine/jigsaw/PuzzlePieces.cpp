/*
 * Keeps a jigsaw layer's settings consistent through its life: defaults, random settings, saving,
 * loading, a changed photo and teardown. The generation settings sit in one
 * PuzzlePiecesAutoTileData block held through the base's pointer, while the cut-out shapes are a
 * list of the layer's own. Saving and loading add the jigsaw's entries to those of the tile-effect
 * base and must agree on the keys and on the image size given to the placements. Nothing is cut
 * here: loading only sets needsTileGeneration, which cutPiecesForRender reads at a later render.
 */
#include "PuzzlePieces.h"

#include "LightingPersistence.h"
#include "PointUtilities.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

PuzzlePieces::PuzzlePieces()
{
    // The block must have its jigsaw type before anything calls getPuzzleData, which casts it
    // without a check.
    PuzzlePieces::resetToDefaults();
}

PuzzlePieces::~PuzzlePieces()
{
    // The controls go while the layer is whole; a layer that goes needs no cut preview ended.
    cutPreviewActive = false;
    layerControls.reset();
    // Runs while the members still exist, so that the layout tool does not stay the application's
    // current tool after the layer has freed it.
    releaseLayoutTool();
}

std::unique_ptr<Layer> PuzzlePieces::createInstance() const
{
    return std::make_unique<PuzzlePiecesPro>();
}

juce::String PuzzlePieces::getDisplayName() const
{
    return "Puzzle Pieces";
}

bool PuzzlePieces::usesTabButtons() const
{
    return true;
}

void PuzzlePieces::setVisible(bool shouldBeVisible)
{
    PhotoJoiner::setVisible(shouldBeVisible);
    if (LayerControls* shown = getLayerControls())
        shown->update();
}

void PuzzlePieces::resetToDefaults()
{
    // A fresh block in place: an open wizard keeps its pointer to it.
    if (auto* block = dynamic_cast<PuzzlePiecesAutoTileData*>(autoTileData.get()))
        *block = PuzzlePiecesAutoTileData();
    else
        autoTileData = std::make_unique<PuzzlePiecesAutoTileData>();
    autoTileData->tileShape = "00_shape";
    PhotoJoiner::resetToDefaults();
}

void PuzzlePieces::randomizeSettings()
{
    PhotoJoiner::randomizeSettings();
    // Named draws fix the order: the first sets the grain, up to 0.15, and the second the style,
    // where 0.5 * 6 gives 3 and 0.99 * 6 is truncated to 5.
    const float first = systemRandomFloat();
    const float second = systemRandomFloat();
    autoTileData->grain = first * 0.15f;
    autoTileData->imageShift = 0.0f;
    autoTileData->tileRatio = static_cast<int32_t>(second * 6.0f);
    updateUI();
}

void PuzzlePieces::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    PhotoJoiner::saveToPropertySet(set, options);
    set.setFloat("paperTexture", paperTexture);
    set.setFloat("paperTextureScale", paperTextureScale);
    set.setFloat("bevelSize", bevelSize);

    const PuzzlePiecesAutoTileData& block = getPuzzleData();
    const juce::Point<float> imageSize = getPreviewImageSize();
    saveAlphaImageEntry(set, "conformShape", block.conformShape.get(), options);
    block.conformPlacement.save(set, "conformPlacement", imageSize, rescaleFit);
    set.setInt("puzzleStyle", puzzleStyle);
    set.setInt("numLayoutTiles", static_cast<int32_t>(layoutTiles.size()));
    for (size_t i = 0; i < layoutTiles.size(); ++i)
        layoutTiles[i]->saveToPropertySet(options, set, "layoutTile" + juce::String(i), imageSize);
}

void PuzzlePieces::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    layoutTiles.clear();
    // The three are their sliders' values, 0 to 1.
    paperTexture = LightingPersistence::readFloatWithin(set, "paperTexture", 0.25f, 0.0f, 1.0f);
    paperTextureScale = LightingPersistence::readFloatWithin(set, "paperTextureScale", 0.5f, 0.0f, 1.0f);
    bevelSize = LightingPersistence::readFloatWithin(set, "bevelSize", 1.0f, 0.0f, 1.0f);

    PuzzlePiecesAutoTileData& block = getPuzzleData();
    const juce::Point<float> imageSize = getPreviewImageSize();
    block.conformShape = loadAlphaImageEntry(set, "conformShape", options);
    block.conformPlacement.load(set, "conformPlacement", imageSize, rescaleFit);
    puzzleStyle = set.getIntValue("puzzleStyle");

    // A stored file holds its shapes from index 0 without a gap, so the count is bounded by what it carries.
    const bool inMemory = options.forUndo || options.forCopy;
    // A count of 5 with entries for 0 to 2 only stops at index 3 and gives three shapes; a zero or
    // negative count gives none. Sets for undo or copy are read by the count alone.
    const int count = set.getIntValue("numLayoutTiles");
    for (int i = 0; i < count; ++i)
    {
        const juce::String key = "layoutTile" + juce::String(i);
        if (!inMemory && !set.containsKey(key))
            break;
        auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
        shape->loadFromPropertySet(options, set, key, imageSize);
        layoutTiles.push_back(std::move(shape));
    }

    PhotoJoiner::loadFromPropertySet(set, options);
    // Must come after the base's load, because the loaded tiles decide it: with pieces present the
    // flag is false and cutPiecesForRender leaves them as they are.
    needsTileGeneration = tiles.empty();
}

void PuzzlePieces::imageChanged(SxImageRgbaBytes* image, bool flag)
{
    PhotoJoiner::imageChanged(image, flag);
    layoutTiles.clear();
    // Only the shape is dropped; conformPlacement keeps its values.
    getPuzzleData().conformShape = {};
}

bool PuzzlePieces::wantsSecondPass() const
{
    return cutPreviewActive;
}

bool PuzzlePieces::canAddTiles() const
{
    return false;
}

std::unique_ptr<PhotoJoinerPlacement> PuzzlePieces::createPlacement() const
{
    // getPiece casts each tile to PuzzlePiecesPlacement without a check, so placements made here
    // have to be of that type.
    return std::make_unique<PuzzlePiecesPlacement>();
}

bool PuzzlePiecesPro::showsTileBackgroundControls() const
{
    return false;
}

PuzzlePiecesAdjustMoveImageCheckboxCallback::PuzzlePiecesAdjustMoveImageCheckboxCallback(PuzzlePieces& target)
    : layer(&target)
{
}

void PuzzlePiecesAdjustMoveImageCheckboxCallback::messageCallback()
{
    // The flag is read when the message runs, not when it was posted, so several queued messages
    // all show the latest state.
    if (auto* pieces = dynamic_cast<PuzzlePieces*>(layer.get()))
        if (PhotoJoinerControlsView* controls = pieces->getControls())
            controls->showMoveImageChecked(pieces->moveImageChecked);
}
