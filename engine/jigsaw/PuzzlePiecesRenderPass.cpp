#include "PuzzlePiecesRenderPass.h"

#include "FloatToInt.h"
#include "JigsawGrainCache.h"
#include "LargeAllocations.h"
#include "PuzzlePieceDrawing.h"
#include "PuzzlePieces.h"
#include "RenderPhases.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxShading.h"
#include "TileLighting.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    // Sets the rows first..last of the map to zero within the region's columns.
    void clearRows(const PixelMapView& map, const PixelRegion& region, int first, int last)
    {
        const size_t bytes = static_cast<size_t>(region.columns()) * map.pixelBytes;
        for (int y = first; y <= last; ++y)
            std::memset(map.at(region.firstColumn, y), 0, bytes);
    }

    // The smallest region that holds both.
    PixelRegion unionOf(const PixelRegion& a, const PixelRegion& b)
    {
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
        return { std::min(a.firstColumn, b.firstColumn), std::min(a.firstRow, b.firstRow),
                 std::max(a.lastColumn, b.lastColumn), std::max(a.lastRow, b.lastRow) };
    }

    // The pixels both hold; empty when they share none.
    PixelRegion intersectionOf(const PixelRegion& a, const PixelRegion& b)
    {
        return { std::max(a.firstColumn, b.firstColumn), std::max(a.firstRow, b.firstRow),
                 std::min(a.lastColumn, b.lastColumn), std::min(a.lastRow, b.lastRow) };
    }

    SxBounds rowsOf(const PixelRegion& region, int first, int last)
    {
        return { static_cast<float>(region.firstColumn), static_cast<float>(first),
                 static_cast<float>(region.lastColumn), static_cast<float>(last) };
    }

    // The map made at that size unless it has that size already; false when it cannot be made.
    template <typename Map> bool makeMap(std::unique_ptr<Map>& map, int width, int height)
    {
        if (!map || map->width != width || map->height != height)
            map = std::make_unique<Map>(width, height);
        return !map->isEmpty();
    }
} // namespace

bool PuzzlePiecesWorkingImages::startRender(int width, int height)
{
    const bool kept = heights && heights->width == width && heights->height == height;
    if (!makeMap(heights, width, height) || !makeMap(pieces, width, height) || !makeMap(outlines, width, height) ||
        !makeMap(coverage, width, height))
        return false;
    if (kept && !clear)
        RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                                   [&](int first, int last)
                                   {
                                       const PixelRegion all = PixelRegion::whole(width, height);
                                       for (const PixelMapView& map :
                                            { heights->view(), pieces->view(), outlines->view(), coverage->view() })
                                           clearRows(map, all, first, last);
                                   });
    clear = false;
    return true;
}

PuzzlePiecesRenderPass::PuzzlePiecesRenderPass(PuzzlePieces& layerToRender, const LayerRenderContext& renderContext,
                                               const SxBounds* renderRegion, PuzzlePiecesWorkingImages* kept)
    : layer(layerToRender), context(renderContext), region(renderRegion), keptImages(kept)
{
}

void PuzzlePiecesRenderPass::run()
{
    if (!layer.compositeImage)
        return;
    SxImageRgbaBytes& composite = *layer.compositeImage;
    const int width = composite.width;
    const int height = composite.height;
    const bool fullSize = context.fullSizeRender;

    // Without kept images each is made when the pass first needs it, and the outlines go before the
    // lifted pieces' coverage is made.
    PuzzlePiecesWorkingImages ownImages;
    PuzzlePiecesWorkingImages& images = keptImages != nullptr ? *keptImages : ownImages;
    RenderPhases::Scope phase("pass: set-up");
    if (keptImages != nullptr && !keptImages->startRender(width, height))
        return;
    if (!makeMap(images.heights, width, height))
        return;
    SxImageAlphaFloat& heights = *images.heights;
    layer.renderBackground(context);
    const SxRef<SxImageAlphaByte> texture = layer.getReliefTexture();
    SxMaterial material = TileLighting::makeMaterial(heights, texture.get(), fullSize);
    material.textureDepth = layer.paperTexture * 0.25f;
    material.textureScale = layer.paperTextureScale * 0.4f + 0.3f;
    SxShading& shading = *layer.shading;
    shading.prepareLights(composite);
    if (!makeMap(images.pieces, width, height))
        return;
    SxImageRgbaBytes& pieces = *images.pieces;

    // Beyond a region only the pieces' alpha counts (for the shadows they cast into it).
    SxBounds lit = region != nullptr
                       ? *region
                       : SxBounds(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
    lit.clipTo({ 0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1) });
    const PixelRegion litPixels = PixelRegion::within(&lit, width, height);

    const float k = layer.autoTileData->tileSize * 0.5f + 1.2f;
    PuzzlePieceDrawing::Setup setup;
    setup.pieces = &pieces;
    setup.heights = &heights;
    setup.photo = context.baseOutputImage;
    setup.tileBackgroundColor = layer.tileBackgroundColor;
    setup.bevelRadius = ((layer.bevelSize * 0.75f + 0.25f) * 2.0f) * k * context.renderScale;
    setup.fullSizeRender = fullSize;
    if (region != nullptr)
        setup.shownRegion = &litPixels;
    // A preview reads the grain images it shares with the next preview; at full size each piece makes
    // the grain of its own box.
    if (fullSize)
        JigsawGrainCache::fullSizeRenderStarted(width, height, context.renderScale, layer.autoTileData->seed);
    const JigsawGrainCache::Grains grains =
        fullSize ? JigsawGrainCache::Grains {}
                 : JigsawGrainCache::forRender(width, height, context.renderScale, layer.autoTileData->seed);
    for (int i = 0; i < 3; ++i)
        setup.grain[i] = grains.images[i].get();
    const JigsawFullSizeGrain fullSizeGrain(context.renderScale, layer.autoTileData->seed);
    if (fullSize)
        setup.fullSizeGrain = &fullSizeGrain;
    const PuzzlePieceDrawing drawing(setup);

    // Which pieces this render draws, and which of them lie on an earlier piece.
    std::vector<int> drawn;
    for (size_t i = 0; i < layer.tiles.size(); ++i)
        if (region == nullptr || region->intersects(layer.tiles[i]->getBounds()))
            drawn.push_back(static_cast<int>(i));
    std::vector<char> lifted(drawn.size(), 0);
    phase.next("pass: overlaps");
    RenderWorkers::forEach(
        static_cast<int>(drawn.size()),
        [&](int i) { lifted[static_cast<size_t>(i)] = layer.overlapsEarlierPiece(drawn[static_cast<size_t>(i)]); });

    std::vector<int> firstBatch;
    std::vector<PixelRegion> touched;
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        SxBounds box;
        if (lifted[i] || !drawing.drawingBox(*layer.tiles[static_cast<size_t>(drawn[i])], box))
            continue;
        firstBatch.push_back(drawn[i]);
        touched.push_back(PixelRegion::within(&box, width, height));
    }

    // The first batch: pieces are prepared side by side into slots and laid down in list order
    // wherever their boxes meet; a worker that has finished a piece goes on to the next at once. At
    // full size there is one slot per worker, which bounds the memory the prepared pieces hold (a
    // large piece's prepared box takes megabytes); a preview's pieces are small, so it has several
    // slots per worker, which keeps the workers busy past a slow piece. The slots' buffers go before
    // the shadows are cast.
    std::atomic<bool> backgroundShown { false };
    std::vector<char> outlined(firstBatch.size(), 0);
    {
        phase.next("pass: slots made");
        const size_t workers = static_cast<size_t>(RenderWorkers::threadCount());
        const size_t slots = workers * (fullSize ? 1 : 8);
        // A batch that fills every worker keeps each piece on one thread.
        PuzzlePieceDrawing::Setup batchSetup = setup;
        if (firstBatch.size() >= workers)
            batchSetup.bandPixels = std::numeric_limits<int64_t>::max();
        const PuzzlePieceDrawing batchDrawing(batchSetup);
        std::vector<PuzzlePieceDrawing::Prepared> prepared(std::min(slots, firstBatch.size()));
        // Each slot's buffers are made once, here, for the largest box; growing them piece by piece
        // on the workers would leave the smaller ones behind in the workers' heaps, where no trim
        // reaches the free space at their tops. At full size the working maps are made here too, for
        // the largest piece; a preview's are small and grow with its pieces, since clearing them
        // for every slot up front would cost its render time.
        int boxColumns = 0, boxRows = 0, pieceWidth = 0, pieceHeight = 0;
        for (size_t i = 0; i < firstBatch.size(); ++i)
        {
            boxColumns = std::max(boxColumns, touched[i].columns());
            boxRows = std::max(boxRows, touched[i].lastRow - touched[i].firstRow + 1);
            const PuzzlePiecesPlacement& piece = layer.getPiece(static_cast<size_t>(firstBatch[i]));
            pieceWidth = std::max(pieceWidth, truncateToInt(piece.size.x));
            pieceHeight = std::max(pieceHeight, truncateToInt(piece.size.y));
        }
        for (PuzzlePieceDrawing::Prepared& slot : prepared)
        {
            slot.reserve(boxColumns, boxRows);
            if (fullSize)
                slot.reserveMaps(boxColumns, boxRows, pieceWidth, pieceHeight);
        }
        phase.next("pass: pieces prepared and laid down");
        RenderWorkers::forEachPreparedInRegionOrder(
            touched, static_cast<int>(prepared.size()),
            [&](int i, int slot)
            {
                PuzzlePiecesPlacement& piece = layer.getPiece(static_cast<size_t>(firstBatch[static_cast<size_t>(i)]));
                PuzzlePieceDrawing::Prepared& into = prepared[static_cast<size_t>(slot)];
                if (piece.maskImage)
                    batchDrawing.prepare(piece, *piece.maskImage, false, into);
                else
                    into.result = {};
            },
            [&](int i, int slot)
            {
                const PuzzlePieceDrawing::Result result = batchDrawing.apply(prepared[static_cast<size_t>(slot)]);
                if (result.tileBackgroundShown)
                    backgroundShown = true;
                outlined[static_cast<size_t>(i)] = result.drawn;
            });
    }

    // The heaps are left holding the pages of the slots' buffers and working maps; at full size they go
    // back before the shadows, the light and the lifted pieces each take a map of the picture's size.
    phase.next("pass: slots freed");
    if (fullSize)
        platform::returnFreedMemory();

    // Shadows of the first batch; then the outlines of its pieces, united in the order they were drawn,
    // limit its light. The outlines are drawn again here so that no full-size map waits through the shadows.
    phase.next("pass: shadows");
    shading.castShadows(pieces, heights, region, context.renderScale, 1.0f, fullSize);
    phase.next("pass: outlines");
    if (!makeMap(images.outlines, width, height))
        return;
    SxImageAlphaByte& united = *images.outlines;
    RenderWorkers::forEachInRegionOrder(
        touched,
        [&](int i)
        {
            if (outlined[static_cast<size_t>(i)])
                layer.getPiece(static_cast<size_t>(firstBatch[static_cast<size_t>(i)])).renderMask(united);
        });
    phase.next("pass: lighting");
    RenderWorkers::forEachBand(
        litPixels,
        [&](int first, int last)
        { shading.illuminateBand(pieces, pieces, &united, heights, material, 1.0f, rowsOf(litPixels, first, last)); },
        RenderWorkers::costlyWorkPixels);
    // The first batch wrote only inside its pieces' boxes and the lit region; elsewhere the working
    // images are still clear, so only that part is cleared (kept outlines too). Only the lit region is
    // composed: beyond a region the pieces are neither shadowed nor lit, and the caller keeps the
    // picture there as it was.
    PixelRegion written = litPixels;
    for (const PixelRegion& box : touched)
        written = unionOf(written, box);
    phase.next("pass: composed and cleared");
    RenderWorkers::forEachBand(written,
                               [&](int first, int last)
                               {
                                   const PixelRegion composed = intersectionOf(
                                       { written.firstColumn, first, written.lastColumn, last }, litPixels);
                                   if (!composed.isEmpty())
                                   {
                                       const SxBounds rows = rowsOf(composed, composed.firstRow, composed.lastRow);
                                       composite.drawOver(pieces, &rows);
                                   }
                                   clearRows(pieces.view(), written, first, last);
                                   clearRows(heights.view(), written, first, last);
                                   if (keptImages != nullptr)
                                       clearRows(united.view(), written, first, last);
                               });
    if (keptImages == nullptr)
        images.outlines.reset();
    if (!makeMap(images.coverage, width, height))
        return;
    SxImageAlphaByte& coverage = *images.coverage;

    // The lifted pieces, one by one on top. Each lifted piece's outline is lit with it and cleared after.
    phase.next("pass: lifted pieces");
    setup.coverage = &coverage;
    const PuzzlePieceDrawing liftedDrawing(setup);
    const TileLightPass lightPass(shading, material, context.renderScale, fullSize);
    PuzzlePieceDrawing::Prepared liftedPiece;
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        PuzzlePiecesPlacement& piece = layer.getPiece(static_cast<size_t>(drawn[i]));
        SxBounds box;
        if (!lifted[i] || !piece.maskImage || !liftedDrawing.drawingBox(piece, box))
            continue;
        liftedDrawing.prepare(piece, *piece.maskImage, true, liftedPiece);
        if (liftedDrawing.apply(liftedPiece).tileBackgroundShown)
            backgroundShown = true;
        TileLighting::setTileTexture(material, piece, layer.paperTexture * 0.25f, layer.paperTextureScale);
        lightPass.lightAndCompose({ composite, pieces, coverage, heights }, box, 1.0f);
    }
    if (backgroundShown)
        layer.tileBackgroundShown = true;
    images.renderFinished();
}
