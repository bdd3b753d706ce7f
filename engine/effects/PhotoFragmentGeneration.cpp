/*
 * Breaks the preview picture into a fresh set of fragment tiles. The shape's mask is cut by random
 * cracks, then each region that is left large enough goes through addFragment, which appends a
 * tile, and hands its outline to that tile. The finished layout is shrunk about the picture's
 * middle, one tile is selected and the list is shuffled. Both functions use the tile generator: it
 * is seeded from the block before the cracks are drawn and seeded again for each fragment.
 */
#include "FloatToInt.h"
#include "PhotoFragment.h"
#include "PhotoFragmentCracks.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "TileGeneration.h"

#include <utility>

void PhotoFragment::generateFragments()
{
    PhotoFragmentAutoTileData& block = fragmentData();
    seedTileRandom(TileGeneration::generationSeed(block.seed));
    tiles.clear();
    if (block.tileShape.isEmpty())
        block.tileShape = "00_shape";
    selectFirstPending = true;

    // Without the shape, or without a picture, there is nothing to break.
    const juce::Point<float> previewSize = getPreviewImageSize();
    const SxRef<SxImageAlphaByte> mask =
        TileGeneration::makeShapeMask(packImageLoader, block.tileShape, previewSize, ScaleFilter::bilinear);
    // The old fragments are already gone here, so a missing mask leaves the layer with none.
    if (!mask)
        return;
    PhotoFragmentCracks::cutCracks(*mask, PhotoFragmentCracks::drawCracks(block.tileRatio, mask->width, mask->height));

    int added = 0;
    for (PhotoFragmentCracks::Region& region : PhotoFragmentCracks::findFragmentRegions(*mask))
    {
        const SxBounds& box = region.box;
        // The box is inclusive, hence the added 1: left 10 and right 20 give 15.5, cut to 15.
        const juce::Point<float> centre(float(int((box.right + box.left + 1.0f) * 0.5f)),
                                        float(int((box.bottom + box.top + 1.0f) * 0.5f)));
        const juce::Point<float> size(float(region.outline->width), float(region.outline->height));
        addFragment(added++, centre, size)->fragmentMask = std::move(region.outline);
    }

    // The whole layout shrinks to 80 % about the picture's middle.
    const juce::Point<float> middle = previewSize * 0.5f;
    SxPlacement frame(middle, previewSize, 0.0);
    SxPlacement shrunk(middle, previewSize * 0.8f, 0.0);
    frame.updateCorners();
    shrunk.updateCorners();
    for (const auto& fragment : tiles)
    {
        fragment->remapPlacement(shrunk, frame);
        fragment->updateCorners();
    }

    if (tiles.empty())
        return;
    // Selected before the shuffle, so the selected fragment is the first region found, wherever it
    // ends up in the list.
    tiles.front()->isSelected = true;
    TileGeneration::shuffle(tiles);
}

PhotoFragmentPlacement* PhotoFragment::addFragment(int index, juce::Point<float> centre, juce::Point<float> size)
{
    const PhotoJoinerAutoTileData& block = *autoTileData;
    const juce::Point<float> previewSize = getPreviewImageSize();
    // Without a composite image (a new photo, released buffers) the push apart centres on the preview.
    const juce::Point<float> compositeSize =
        compositeImage ? juce::Point<float>(float(compositeImage->width), float(compositeImage->height)) : previewSize;

    auto fragment = std::make_unique<PhotoFragmentPlacement>();
    fragment->seed = TileGeneration::tileSeed(centre, index, block.seed);
    // Starting from the fragment's own seed keeps its draws independent of how many the cracks or
    // earlier fragments used.
    seedTileRandom(fragment->seed);

    const int xi = truncateToInt(centre.x);
    const int yi = truncateToInt(centre.y);
    const float push = block.tileSizeShift * 0.25f;
    // Moves the centre away from the middle: at x 300 in a 1000 wide composite, a tileSizeShift of
    // 1 gives 300 - 200 * 0.25 = 250.
    fragment->center = { float(truncateToInt(float(xi) - (compositeSize.x * 0.5f - float(xi)) * push)),
                         float(truncateToInt(float(yi) - (compositeSize.y * 0.5f - float(yi)) * push)) };
    fragment->orientation = nextTileRandomFloat() * block.tileRotation * 0.3f - block.tileRotation * 0.15f;
    fragment->size = size;
    fragment->updateCorners();

    TileGeneration::placeImage(fragment->imagePlacement, previewSize, block.imageShift);
    TileGeneration::copyPhotoSettings(*fragment, block);

    tiles.push_back(std::move(fragment));
    return static_cast<PhotoFragmentPlacement*>(tiles.back().get());
}
