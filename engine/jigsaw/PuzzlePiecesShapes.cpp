/*
 * Keeps the shapes laid on a jigsaw: any number of cut-out shapes in layoutTiles and a single
 * conform shape in the puzzle data. Adding one follows the same path for both kinds: take or load
 * an alpha image, turn it into a mask, drop the old selection, place the shape against the preview
 * size and let showShapes repaint. Steps that can fail mostly come before the layer is touched.
 * Selection spans both kinds, so code that reads, clears or inverts it has to visit the list and
 * the conform placement.
 */
#include "PuzzlePieces.h"

#include "CustomShape.h"
#include "CutoutShapes.h"
#include "LayerCallback.h"
#include "Resampling.h"
#include "SeededRandom.h"

#include <algorithm>
#include <atomic>

namespace
{
    // The shape trimmed to the box of its pixels above 50; null when none is.
    SxRef<SxImageAlphaByte> trimmedShape(const SxImageAlphaByte& image)
    {
        SxBounds box = image.getBoundsAbove(50);
        if (box.isEmptyValue())
            return {};
        SxRef<SxImageAlphaByte> trimmed =
            SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(box.getWidth(), box.getHeight()));
        // When no image can be made the null is passed on, so callers treat it like a shape with
        // no pixel above the threshold.
        if (trimmed)
            trimmed->copyRegionFrom(image, box, { 0.0f, 0.0f });
        return trimmed;
    }

} // namespace

juce::String PuzzlePieces::nextShapeMaskName()
{
    // One count serves every layer of the process and is atomic, so layers adding shapes on
    // different threads still get different names. The first name is shapeMask0, and the count
    // starts over with each run.
    static std::atomic<int32_t> counter { 0 };
    return "shapeMask" + juce::String(counter++);
}

bool PuzzlePieces::hasShapes() const
{
    return !layoutTiles.empty() || static_cast<bool>(getPuzzleData().conformShape);
}

// The first shape of the list decides, whether selected or not.
juce::String PuzzlePieces::getOpeningCutoutShape() const
{
    return layoutTiles.empty() ? juce::String() : layoutTiles.front()->listedShape;
}

bool PuzzlePieces::hasSelectedShape() const
{
    for (const auto& shape : layoutTiles)
        if (shape->isSelected)
            return true;
    return getPuzzleData().conformPlacement.isSelected;
}

void PuzzlePieces::deselectShapes()
{
    for (const auto& shape : layoutTiles)
        shape->isSelected = false;
    getPuzzleData().conformPlacement.isSelected = false;
}

void PuzzlePieces::invertSelectedShapes()
{
    // The pixels are inverted in place. A placement may hold no mask, so that is tested first.
    for (const auto& shape : layoutTiles)
        if (shape->isSelected && shape->shapeMask)
            shape->shapeMask->invert();
    PuzzlePiecesAutoTileData& data = getPuzzleData();
    if (data.conformShape && data.conformPlacement.isSelected)
        data.conformShape->invert();
    repaintAll(false);
    if (callback != nullptr)
        callback->refreshCanvas();
}

void PuzzlePieces::showShapes()
{
    if (layoutPlacementTool != nullptr)
        setCurrentTool(layoutPlacementTool);
    repaintAll(false);
    if (callback != nullptr)
        callback->refreshCanvas();
}

// data.conformShape must be set, as it is read without a test. On return the conform shape is the
// centred, upright and selected one; deselecting the others is left to the caller.
void PuzzlePieces::placeConformShape()
{
    PuzzlePiecesAutoTileData& data = getPuzzleData();
    const juce::Point<float> preview = getPreviewImageSize();
    // Right and bottom name the last pixel, not the one past it: a shape 400 wide gets right =
    // 399.
    SxBounds box(0.0f, 0.0f, static_cast<float>(data.conformShape->width - 1),
                 static_cast<float>(data.conformShape->height - 1));
    box.fitInside(SxBounds(0.0f, 0.0f, preview.x - 1.0f, preview.y - 1.0f));
    data.conformPlacement.center = preview * 0.5f;
    data.conformPlacement.orientation = 0.0;
    // Adding 1 turns the inclusive edges back into a length, and the cast drops the fraction:
    // edges 299.5 apart give 300.
    data.conformPlacement.size = { static_cast<float>(static_cast<int>(box.right - box.left + 1.0f)),
                                   static_cast<float>(static_cast<int>(box.bottom - box.top + 1.0f)) };
    data.conformPlacement.isSelected = true;
    data.conformPlacement.updateCorners();
}

// The caller must have set the size, since the corners are worked out here, and must have dropped
// the old selection, since the new shape is selected here.
void PuzzlePieces::appendCutoutShape(std::unique_ptr<LayoutPuzzlePiecesPlacement> shape, SxRef<SxImageAlphaByte> mask)
{
    const juce::Point<float> preview = getPreviewImageSize();
    // Separate statements fix the order of the draws: y takes the first and x the second. A draw
    // of 0.25 puts the centre a quarter of the way along that side.
    const float ry = systemRandomFloat();
    const float rx = systemRandomFloat();
    shape->center = { preview.x * rx, preview.y * ry };
    shape->orientation = 0.0;
    shape->updateCorners();
    shape->isSelected = true;
    shape->shapeMask = std::move(mask);
    shape->shapeMaskFileName = nextShapeMaskName();
    layoutTiles.push_back(std::move(shape));
    showShapes();
}

void PuzzlePieces::addCutoutShape(const juce::String& name)
{
    const SxRef<SxImageAlphaByte> listed = SxRef<SxImageAlphaByte>::adopt(cutSheetLoader("Puzzle_Cutout", name));
    SxRef<SxImageAlphaByte> mask;
    if (listed)
        mask = SxRef<SxImageAlphaByte>::adopt(makeListedCutoutShape(*listed));
    // Leaves before anything is deselected, so a name that yields no mask changes nothing.
    if (!mask)
        return;
    deselectShapes();

    auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
    // Cut-out shapes from the list start 355 wide and keep the mask's proportions: a 200 x 100
    // mask has ratio 2 and gets 355 x 177.5.
    const float ratio = static_cast<float>(mask->width) / static_cast<float>(mask->height);
    shape->size = { 355.0f, 355.0f / ratio };
    shape->listedShape = name;
    appendCutoutShape(std::move(shape), std::move(mask));
}

void PuzzlePieces::chooseConformShape(const juce::String& name)
{
    PuzzlePiecesAutoTileData& data = getPuzzleData();
    data.conformShape = {};
    // The wizard shows this entry chosen when it opens again.
    data.tileShape = name;
    // Has to come before placeConformShape, which selects the new shape.
    deselectShapes();
    // The entry "00_shape" means no conform shape: the old one is already dropped and nothing is
    // loaded. A name that fails to load, or an image that trims to nothing, ends the same way.
    if (name != "00_shape")
        if (const SxRef<SxImageAlphaByte> loaded =
                SxRef<SxImageAlphaByte>::adopt(cutSheetLoader("Puzzle_Conform", name)))
            if ((data.conformShape = trimmedShape(*loaded)))
                placeConformShape();
    showShapes();
}

bool PuzzlePieces::addCustomCutoutShape(SxRef<SxImageAlphaByte> image)
{
    // The size test also keeps the division by height further down from meeting a zero.
    if (!image || image->width <= 0 || image->height <= 0 || !validateCustomShape(*image))
        return false;
    SxRef<SxImageAlphaByte> mask = SxRef<SxImageAlphaByte>::adopt(makeCustomCutoutShape(*image));
    if (!mask)
        return false;
    deselectShapes();

    auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>(); // its label takes a draw before the size's
    const float a = static_cast<float>(image->width) / static_cast<float>(image->height);
    const float r1 = systemRandomFloat();
    const float r2 = systemRandomFloat();
    juce::Point<float> size(r2 * 100.0f + 275.0f, r1 * 100.0f + 275.0f);
    // Clearly elongated images draw anew from a smaller range, as their longer side is stretched
    // below. The first two draws are used up either way.
    if (a > 1.5f || a < 0.666f)
    {
        const float r3 = systemRandomFloat();
        const float r4 = systemRandomFloat();
        size = { r4 * 75.0f + 100.0f, r3 * 75.0f + 100.0f };
    }
    // The shorter side keeps its drawn length and the longer one follows from the proportions. An
    // image of 400 x 200 has a = 2; with r3 = 0.4 the height is 130 and the width 260.
    if (image->width < image->height)
        size.y = size.x / a;
    else
        size.x = size.y * a;

    shape->size = size;
    appendCutoutShape(std::move(shape), std::move(mask));
    return true;
}

bool PuzzlePieces::setCustomConformShape(SxRef<SxImageAlphaByte> image)
{
    if (!image || image->width <= 0 || image->height <= 0 || !validateCustomShape(*image))
        return false;
    SxRef<SxImageAlphaByte> trimmed = trimmedShape(*image);
    // Trimming and scaling work on a separate image, so a failure leaves the current conform shape
    // as it was.
    if (!trimmed || !scaleToLongerSide(*trimmed, 3000, ScaleFilter::automatic))
        return false;
    // Only the cut-out shapes need deselecting, because placeConformShape selects the conform
    // shape anyway.
    for (const auto& shape : layoutTiles)
        shape->isSelected = false;
    getPuzzleData().conformShape = std::move(trimmed);
    placeConformShape();
    showShapes();
    return true;
}
