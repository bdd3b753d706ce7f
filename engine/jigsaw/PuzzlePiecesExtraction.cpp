/*
 * Turns a cut template into the layer's puzzle pieces. The template is a grey image whose bright
 * regions are pieces and whose dark lines are cuts; cut-out shapes and the conform shape are first
 * stamped into it, then each remaining region gives one mask and one placement. Work happens in
 * the template's frame, and the finished pieces are carried to the image's frame at the end, so
 * shapes go one way and pieces the other. Renders enter through cutPiecesForRender, which picks
 * the frame to cut in. Random draws come from a shared generator that addPiece seeds again for
 * each piece, so the order of draws matters.
 */
#include "PuzzlePieces.h"

#include "CutTemplate.h"
#include "FloatToInt.h"
#include "LayerCallback.h"
#include "PuzzlePiecesMap.h"
#include "RegionRuns.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "ResourcePack.h"
#include "SeededRandom.h"
#include "SxBevelStraightSoft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
    constexpr int regionThreshold = 100;
    // The 20 pixels added to each piece's extent in createPiecesFromTemplate are twice this
    // margin. Change both together, or a mask no longer has the size of the frame it is laid into.
    constexpr int maskMargin = 10;

    // A rectangle of w x h pixels as a frame: centred on it, its size, not turned.
    SxPlacement frameOf(int width, int height)
    {
        return SxPlacement({ static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f },
                           { static_cast<float>(width), static_cast<float>(height) }, 0.0);
    }

    // The part of an image of imageSize that a template of templateSize stands for: the template's
    // aspect ratio fitted inside the image, centred.
    SxPlacement imageFrameOf(const SxImageAlphaByte& cutTemplate, juce::Point<int> imageSize)
    {
        // Boxes hold the first and last pixel, so sizes and centres need the extra 1: a fitted box
        // from 0 to 399 has width 400 and centre 200.
        SxBounds box(0.0f, 0.0f, static_cast<float>(cutTemplate.width - 1), static_cast<float>(cutTemplate.height - 1));
        box.fitInside(SxBounds(0.0f, 0.0f, static_cast<float>(imageSize.x - 1), static_cast<float>(imageSize.y - 1)));
        return SxPlacement({ (box.left + box.right + 1.0f) / 2.0f, (box.top + box.bottom + 1.0f) / 2.0f },
                           { static_cast<float>(truncateToInt(box.right - box.left + 1.0f)),
                             static_cast<float>(truncateToInt(box.bottom - box.top + 1.0f)) },
                           0.0);
    }

    // The whole-pixel box of the placement clipped to the template; an empty box stands for all of it.
    SxBounds stampBox(const SxPlacement& shape, const SxImageAlphaByte& cutTemplate)
    {
        SxBounds box = shape.getBounds();
        box.clipTo(SxBounds(0.0f, 0.0f, static_cast<float>(cutTemplate.width - 1),
                            static_cast<float>(cutTemplate.height - 1)));
        return box;
    }

    // Calls visit(row pointer + x, position in the mask) for every template pixel of the shape's box
    // whose unit-square position falls inside a mask of maskWidth x maskHeight.
    template <typename Visit>
    void forEachPixelOnMask(SxImageAlphaByte& cutTemplate, const SxPlacement& shape, int maskWidth, int maskHeight,
                            Visit&& visit)
    {
        const SxBounds box = stampBox(shape, cutTemplate);
        const int x0 = truncateToInt(box.left), x1 = truncateToInt(box.right);
        const int y0 = truncateToInt(box.top), y1 = truncateToInt(box.bottom);
        const float mw = static_cast<float>(maskWidth), mh = static_cast<float>(maskHeight);
        for (int y = y0; y <= y1; ++y)
        {
            uint8_t* row = cutTemplate.getRow(y);
            for (int x = x0; x <= x1; ++x)
            {
                float u = static_cast<float>(x);
                float v = static_cast<float>(y);
                shape.pointToUnit(u, v);
                const float mx = u * mw, my = v * mh;
                // The shape may be turned, so its box also holds pixels outside it. The upper
                // limits are exclusive, which lets a visitor truncate the position to an index: in
                // a mask 200 wide, mx stays below 200 and gives at most column 199.
                if (mx >= 0.0f && mx < mw && my >= 0.0f && my < mh)
                    visit(row + x, mx, my);
            }
        }
    }

    // The shape becomes one bright area: its mask is united into the template.
    void fillCutoutShape(SxImageAlphaByte& cutTemplate, const SxPlacement& shape, const SxImageAlphaByte& mask)
    {
        forEachPixelOnMask(cutTemplate, shape, mask.width, mask.height,
                           [&](uint8_t* t, float mx, float my)
                           {
                               // A union of coverages that cannot pass 255: a template value of
                               // 100 under a shape value of 128 becomes 100 + 155 * 128 / 255 =
                               // 177, a shape value of 0 changes nothing and 255 gives 255.
                               const int s = mask.sample(mx, my, ScaleFilter::bilinear);
                               *t = static_cast<uint8_t>(*t + (255 - *t) * s / 255);
                           });
    }

    // A dark cut just outside the shape's edge, through whatever pieces it lies on. The band's width in
    // mask pixels follows the shape's size on the image, k = max side / 1024. The band is made on the
    // mask, so it lies within the shape's rectangle: a shape that reaches its image's edge is not cut
    // along that edge.
    void outlineCutoutShape(SxImageAlphaByte& cutTemplate, const SxPlacement& shape, const SxImageAlphaByte& mask,
                            juce::Point<float> sizeOnImage)
    {
        // A shape 512 pixels long on the image has k = 0.5 and gets a band of 4 mask pixels, one
        // of 2048 has k = 2 and gets 1. The clamp keeps the band between one pixel and the mask's
        // longer side.
        const float k = std::max(sizeOnImage.x, sizeOnImage.y) / 1024.0f;
        const int longest = std::max(mask.width, mask.height);
        const int width = std::clamp(truncateToInt(std::max(2.0f / k, 1.0f)), 1, longest);
        // The band overwrites its source, so it is made in a copy and the layer's own shape mask
        // stays as it was. Without memory for the copy the shape is left without an outline.
        const SxRef<SxImageAlphaByte> band = SxRef<SxImageAlphaByte>::adopt(mask.clone());
        if (!band)
            return;
        const SxBevelStraightSoft profile;
        makeBevelHeightMap(*band, *band, width, &profile);
        forEachPixelOnMask(cutTemplate, shape, mask.width, mask.height,
                           [&](uint8_t* t, float mx, float my)
                           {
                               // Subtracting darkens pieces under the band, and the floor of 0
                               // prevents wrapping: 90 less a cut of 200 gives 0, not a bright
                               // 146.
                               const int cut = band->getRow(static_cast<int>(my))[static_cast<int>(mx)];
                               *t = static_cast<uint8_t>(std::max(*t - cut, 0));
                           });
    }

    // The template multiplied by the conform shape laid through its placement: nothing outside survives.
    void conformTemplate(SxImageAlphaByte& cutTemplate, SxPlacement placement, const SxImageAlphaByte& shape,
                         const SxPlacement& imageFrame, const SxPlacement& templateFrame)
    {
        const SxRef<SxImageAlphaByte> cover =
            SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(cutTemplate.width, cutTemplate.height));
        if (!cover)
        {
            // Without a cover the template is blackened, which still lets nothing outside the
            // shape survive, at the price of a cut without pieces.
            cutTemplate.fillRect(SxBounds(0.0f, 0.0f, static_cast<float>(cutTemplate.width - 1),
                                          static_cast<float>(cutTemplate.height - 1)),
                                 0);
            return;
        }
        // The target frame comes first and the present one second. The placement was passed by
        // value, so the layer's own stays in the image's frame.
        placement.remapPlacement(templateFrame, imageFrame);
        placement.updateCorners();
        placement.renderMaskFrom(*cover, shape, nullptr, 1.0f);
        cutTemplate.multiply(*cover);
    }

    // Finds the bright regions of the template and records each one's box and mask. The masks
    // are copied from the regions' runs on the render workers.
    void extractRegions(const SxImageAlphaByte& cutTemplate, PuzzlePiecesMap& map)
    {
        const RegionRuns regions = cutTemplate.findRegionRuns(regionThreshold, RegionRuns::maxRegions);
        std::vector<SxRef<SxImageAlphaByte>> masks(regions.size());
        // The vector has its full size beforehand and each job writes only its own slot, so the
        // jobs need no lock.
        RenderWorkers::forEach(
            static_cast<int>(regions.size()),
            [&](int i)
            {
                const SxBounds& box = regions.boxes[static_cast<size_t>(i)];
                // A region 50 pixels wide gets a mask 70 wide, with its pixels starting at column
                // 10.
                auto mask = SxRef<SxImageAlphaByte>::adopt(
                    SxImageAlphaByte::create(truncateToInt(box.right - box.left + 1.0f) + 2 * maskMargin,
                                             truncateToInt(box.bottom - box.top + 1.0f) + 2 * maskMargin));
                if (mask)
                    cutTemplate.copyRegion(regions, static_cast<size_t>(i), *mask, { maskMargin, maskMargin });
                masks[static_cast<size_t>(i)] = std::move(mask);
            });
        // Filling the map afterwards in region order makes the result independent of which worker
        // finished first. A region whose mask could not be created is left out of both lists,
        // which keeps boxes and masks at matching indices.
        for (size_t i = 0; i < masks.size(); ++i)
            if (masks[i])
            {
                map.regionBoxes.push_back(regions.boxes[i]);
                map.regionMasks.push_back(std::move(masks[i]));
            }
    }

    // The seed of a piece: the single-precision sum truncated to 64 bits, whose low 32 bits are kept.
    int32_t pieceSeed(float cx, float cy, int index, float blockSeed)
    {
        // With centre (120, 80), index 0 and a block seed of 0.5 the sum is 9600 + 1 + 500 =
        // 10101. Computing it in another order or precision can round large sums differently and
        // change the look of the pieces.
        const float sum = cx * cy + static_cast<float>(index + 1) + blockSeed * 1000.0f;
        // Converting a float beyond the range of int64_t is undefined, so sums near 2^63,
        // infinities and NaN all give seed 0.
        if (!std::isfinite(sum) || std::abs(sum) >= 9.2e18f)
            return 0;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(sum))));
    }
} // namespace

float SxBevelStraightSoft::bevelProfile(float t, float, float, float) const
{
    // A linear rise up to t = 0.2 and full depth from there on, so t = 0.1 gives 0.5. The other
    // parameters do not matter to this profile.
    return t < 0.2f ? t / 0.2f : 1.0f;
}

SxImageAlphaByte* PuzzlePieces::buildCutTemplate() const
{
    const juce::Point<float> preview = getPreviewImageSize();
    CutTemplateSettings settings;
    settings.style = autoTileData->tileRatio;
    settings.tileSize = autoTileData->tileSize;
    settings.tileInset = tileInset;
    settings.previewWidth = truncateToInt(preview.x);
    settings.previewHeight = truncateToInt(preview.y);
    // The leading :: is needed because this method hides the free function of the same name. The
    // same style goes into the settings and picks the sheet, so the two agree.
    return ::buildCutTemplate(settings, cutSheetLoader("Puzzle_Shapes", getCutSheetName(settings.style)));
}

void PuzzlePieces::createPuzzleMasks()
{
    juce::Point<int> imageSize;
    if (compositeImage)
        imageSize = { compositeImage->width, compositeImage->height };
    else
        imageSize = getPreviewImageSize().toInt();
    cutPieces(imageSize);
}

void PuzzlePieces::cutPiecesForRender(const LayerRenderContext& context)
{
    if (!tiles.empty() || !needsTileGeneration)
        return;
    SxImageRgbaBytes* preview = callback != nullptr ? callback->getPreviewImage() : nullptr;
    const SxImageRgbaBytes* input = context.inputImage;
    // With a preview of 1000 x 750 and an input of 4000 x 3000, a full-size render cuts at 1000 x
    // 750 and then rescales. If either image is missing or the sizes are equal, the direct cut
    // below is taken.
    const bool differentFrame =
        preview != nullptr && input != nullptr && (preview->width != input->width || preview->height != input->height);
    if (context.fullSizeRender && differentFrame)
    {
        // As when the user saves: cut on the preview, then carry the pieces to the full size.
        cutPieces({ preview->width, preview->height });
        rescaleToImage(preview, context.inputImage);
    }
    else
    {
        createPuzzleMasks();
    }
    // Cleared even when the cut gave no pieces; otherwise an empty result would be cut again at
    // each render.
    needsTileGeneration = false;
}

void PuzzlePieces::cutPieces(juce::Point<int> imageSize)
{
    // The checkbox is updated by a posted message because a cut can run during a render, away from
    // the message thread. The message queue owns the message and deletes it after delivery.
    moveImageChecked = true;
    (new PuzzlePiecesAdjustMoveImageCheckboxCallback(*this))->post();
    tiles.clear();
    // A block seed of 0.5 seeds the generator with 500; differences below a thousandth are lost in
    // the truncation.
    seedTileRandom(truncateToInt(autoTileData->seed * 1000.0f));
    const SxRef<SxImageAlphaByte> cutTemplate = SxRef<SxImageAlphaByte>::adopt(buildCutTemplate());
    if (cutTemplate)
        createPiecesFromTemplate(*cutTemplate, imageSize);
}

void PuzzlePieces::createPiecesFromTemplate(SxImageAlphaByte& cutTemplate, juce::Point<int> imageSize)
{
    tiles.clear();
    if (cutTemplate.isEmpty() || imageSize.x <= 0 || imageSize.y <= 0)
        return;
    const SxPlacement templateFrame = frameOf(cutTemplate.width, cutTemplate.height);
    const SxPlacement imageFrame = imageFrameOf(cutTemplate, imageSize);

    // Every cut-out shape that has an image, carried onto the template.
    const auto forEachShape = [&](auto&& stamp)
    {
        for (const auto& shape : layoutTiles)
        {
            if (!shape->shapeMask || shape->shapeMask->isEmpty())
                continue;
            // Copies just the placement part, so remapping leaves the layer's shape where the user
            // put it. The original is passed along too, because the outline's width is taken from
            // its size on the image.
            SxPlacement onTemplate = *shape;
            onTemplate.remapPlacement(templateFrame, imageFrame);
            stamp(onTemplate, *shape);
        }
    };
    // All shapes are filled before any is outlined. In a single pass, the fill of a later shape
    // would brighten over the cut of an earlier one where they overlap, and the two would join
    // into one region.
    forEachShape([&](const SxPlacement& onTemplate, const LayoutPuzzlePiecesPlacement& shape)
                 { fillCutoutShape(cutTemplate, onTemplate, *shape.shapeMask); });
    forEachShape([&](const SxPlacement& onTemplate, const LayoutPuzzlePiecesPlacement& shape)
                 { outlineCutoutShape(cutTemplate, onTemplate, *shape.shapeMask, shape.size); });

    const PuzzlePiecesAutoTileData& block = getPuzzleData();
    // Comes after the stamps so that parts of cut-out shapes lying outside the conform shape are
    // removed as well.
    if (block.conformShape && !block.conformShape->isEmpty())
        conformTemplate(cutTemplate, block.conformPlacement, *block.conformShape, imageFrame, templateFrame);

    PuzzlePiecesMap map;
    extractRegions(cutTemplate, map);

    for (size_t i = 0; i < map.regionBoxes.size(); ++i)
    {
        // A region from column 10 to 59 has its centre at (10 + 59 + 1) / 2 = 35 and an extent of
        // 50 + 20 = 70, the width of its mask. From 10 to 60 the centre 35.5 is truncated to 35
        // and the extent is 71.
        const SxBounds& box = map.regionBoxes[i];
        juce::Point<float> centre { static_cast<float>(truncateToInt((box.left + box.right + 1.0f) * 0.5f)),
                                    static_cast<float>(truncateToInt((box.top + box.bottom + 1.0f) * 0.5f)) };
        juce::Point<float> extent { static_cast<float>(truncateToInt(box.right - box.left + 1.0f) + 20),
                                    static_cast<float>(truncateToInt(box.bottom - box.top + 1.0f) + 20) };
        // The reference stays valid while the list grows, since the list holds pointers and the
        // pieces themselves do not move.
        PuzzlePiecesPlacement& piece = addPiece(static_cast<int>(i), centre, extent);
        piece.maskImage = std::move(map.regionMasks[i]);
    }

    for (const auto& tile : tiles)
    {
        auto& piece = static_cast<PuzzlePiecesPlacement&>(*tile);
        // The originals are recorded after the remap, so they are in the image's frame like the
        // live placement. Recorded earlier, they would hold template coordinates and could not
        // serve to put a piece back.
        piece.remapPlacement(imageFrame, templateFrame);
        piece.originalCenter = piece.center;
        piece.originalScale = piece.size;
        piece.originalOrientation = static_cast<float>(piece.orientation);
        piece.updateCorners();
    }

    // The selection is made before the shuffle, so the selected piece is the first region found,
    // wherever it ends up in the list.
    if (!tiles.empty())
        tiles.front()->isSelected = true;
    const int count = static_cast<int>(tiles.size());
    // Shuffles the list, and with it the drawing order. The generator continues from the last
    // piece's seed, so the same cut gives the same order; with no pieces nothing is drawn.
    for (int j = 0; j < count; ++j)
        std::swap(tiles[static_cast<size_t>(j)], tiles[static_cast<size_t>(randomIndex(nextTileRandomFloat(), count))]);
    selectFirstPending = true;
}

PuzzlePiecesPlacement& PuzzlePieces::addPiece(int index, juce::Point<float>& centre, juce::Point<float>& extent)
{
    const PhotoJoinerAutoTileData& block = *autoTileData;
    auto piece = std::make_unique<PuzzlePiecesPlacement>();
    piece->seed = pieceSeed(centre.x, centre.y, index, block.seed);
    // Seeding for each piece makes its variation depend on its centre, index and the block seed,
    // not on how many draws earlier pieces took.
    seedTileRandom(piece->seed);

    piece->center = { static_cast<float>(truncateToInt(centre.x)), static_cast<float>(truncateToInt(centre.y)) };
    piece->orientation = 0.0;
    piece->size = extent;
    piece->updateCorners();

    const juce::Point<float> photo = getPreviewImageSize();
    SxPlacement& inner = piece->imagePlacement;
    inner.center = photo * 0.5f;
    inner.size = photo;
    // With imageShift 1 the photo grows by up to a tenth and turns by up to 0.05 either way; a
    // draw of 0.5 gives a factor of 1.05. With imageShift 0 it keeps its size and is not turned,
    // yet both draws are still taken, so the curl below always gets the third one.
    const float enlarge = nextTileRandomFloat() * 0.1f * block.imageShift + 1.0f;
    inner.size = inner.size * enlarge;
    inner.orientation = (nextTileRandomFloat() * 0.1f - 0.05f) * block.imageShift;
    inner.updateCorners();

    piece->contrastVariation = block.imageVariation;
    piece->colorVariation = block.colorVariation;
    piece->saturation = block.saturateShift;
    piece->curl = nextTileRandomFloat() * block.curl;
    piece->paperFade = block.paperFade;
    piece->paperFadeColor = block.paperFadeColor;
    piece->grain = block.grain;
    piece->paperTexture = block.paperTexture;
    piece->paperTextureScale = block.paperTextureScale;
    // The index is that of the cut, so after the shuffle it no longer tells the piece's position
    // in the list.
    piece->puzzlePieceFileName = "puzzlePieceFileName" + juce::String(index);

    tiles.push_back(std::move(piece));
    return static_cast<PuzzlePiecesPlacement&>(*tiles.back());
}
