/*
 * Draws a backdrop from its settings and composites it over the layer's input, row by row.
 * renderCached picks one of three paths: rows drawn straight into the output for a full-size
 * render, a new picture whose rows are composited as they are finished, or the kept picture
 * composited again when nothing is stale. Panel changes take an undo snapshot and then report the
 * layer as changed.
 */
#include "BackgroundLayer.h"

#include "RenderPhases.h"
#include "RenderWorkers.h"
#include "ResourcePack.h"

#include <algorithm>

BackgroundLayer::BackgroundLayer()
    : packItemNames([](const juce::String& group) { return getResourcePackItemNames(group, false); })
{
    dependsOnLayerBelow = false;
    // The qualified name fixes which reset runs; virtual dispatch from a constructor would not
    // reach a derived class anyway.
    BackgroundLayer::resetToDefaults();
}

std::unique_ptr<Layer> BackgroundLayer::createInstance() const
{
    return std::make_unique<BackgroundLayer>();
}

juce::String BackgroundLayer::getDisplayName() const
{
    return "Background Layer";
}

bool BackgroundLayer::isBackgroundLayer() const
{
    return true;
}

bool BackgroundLayer::usesTabButtons() const
{
    return true;
}

void BackgroundLayer::resetToDefaults()
{
    settings = BackgroundSettings();
}

void BackgroundLayer::randomizeSettings()
{
    updateUI();
}

void BackgroundLayer::createTools()
{
}

void BackgroundLayer::rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
}

void BackgroundLayer::rescaleFromImage(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
}

void BackgroundLayer::backgroundHook()
{
}

bool BackgroundLayer::backgroundQuery() const
{
    return false;
}

void BackgroundLayer::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    Layer::saveToPropertySet(set, options);
    settings.saveToPropertySet(set);
}

void BackgroundLayer::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    settings.loadFromPropertySet(set);
    updateUI();
    Layer::loadFromPropertySet(set, options);
}

void BackgroundLayer::renderLayer(LayerRenderContext& context)
{
    drawBackground(context, {});
}

void BackgroundLayer::drawBackground(LayerRenderContext& context, const std::function<void(int)>& finishRow)
{
    Layer::renderLayer(context);
    const SxImageRgbaBytes* input = context.inputImage;
    if (input == nullptr)
        return;
    // The picture is reused while its size matches the input, so a repeat render at the same size
    // allocates no new one.
    if (!backgroundImage || backgroundImage->width != input->width || backgroundImage->height != input->height)
        backgroundImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(input->width, input->height));
    // Without a picture the rows are still reported, so that the caller can start its output rows
    // from the input instead of leaving old pixels in them.
    if (backgroundImage)
        settings.render(*backgroundImage, context.baseOutputImage, BackgroundSettings::PaperFit::cover, packImageLoader,
                        finishRow);
    else if (finishRow)
        for (int y = 0; y < input->height; ++y)
            finishRow(y);
}

bool BackgroundLayer::drawBackgroundRows(LayerRenderContext& context,
                                         const std::function<void(int, const uint8_t*)>& finishRow)
{
    const SxImageRgbaBytes* input = context.inputImage;
    // Tested before anything is touched, so that after false the caller can go on to
    // drawBackground without the base render running twice.
    if (input == nullptr || settings.needsWholePicture(packImageLoader))
        return false;
    Layer::renderLayer(context);
    // This render keeps no picture, and one left from an earlier render could show old settings.
    backgroundImage = {};
    settings.renderRows(input->width, input->height, context.baseOutputImage, finishRow);
    return true;
}

SxImageRgbaBytes* BackgroundLayer::renderCached(LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    // A missing input counts as stale, so the branch below runs on each call without one.
    const bool stale = renderNeeded || !outputImage || input == nullptr || outputImage->width != input->width ||
                       outputImage->height != input->height;
    if (stale && input == nullptr)
    {
        renderLayer(context);
        renderNeeded = false;
    }
    if (input == nullptr)
        return outputImage.get();

    const RenderPhases::Scope phase("background");
    // Bounds include their last pixel: a picture 100 wide ends at 99.
    const SxBounds whole(0.0f, 0.0f, static_cast<float>(input->width - 1), static_cast<float>(input->height - 1));
    SxBounds region = context.bounds;
    region.clipTo(whole);
    const PixelRegion rows = PixelRegion::within(&region, input->width, input->height);
    // Starts the output row from the input (or clears it over the photo) and draws the background row over it,
    // within the region.
    const auto compositeRow = [&](int y, const uint8_t* background)
    {
        // Runs on the render workers, so a call writes to row y alone. The output is tested here
        // because the base render may run after this lambda is made.
        if (!outputImage || y < rows.firstRow || y > rows.lastRow)
            return;
        // Inner rows are a single row high: in a region from 10 to 20, row 15 gets 15 as top and
        // bottom. The first and last rows keep the region's own edges.
        const SxBounds row(region.left, y == rows.firstRow ? region.top : static_cast<float>(y), region.right,
                           y == rows.lastRow ? region.bottom : static_cast<float>(y));
        // When the input is the base image itself, the row starts out transparent, so a background
        // of partial opacity keeps its transparency instead of mixing with the photo.
        if (context.inputImage == context.baseOutputImage)
        {
            uint8_t* p = outputImage->getRow(y) + rows.firstColumn * SxImageRgbaBytes::bytesPerPixel;
            std::fill_n(p, static_cast<size_t>(rows.columns()) * SxImageRgbaBytes::bytesPerPixel, uint8_t { 0 });
        }
        else
        {
            outputImage->copyRegionFrom(*input, row, { row.left, row.top });
        }
        if (background != nullptr)
            outputImage->drawRowOver(background, row);
    };
    // Looks the picture up for each row, since drawBackground may replace it after this point.
    const auto compositeFromPicture = [&](int y)
    { compositeRow(y, backgroundImage ? backgroundImage->getRow(y) : nullptr); };
    // When the row path answers false it has changed nothing, and the next branch draws a whole
    // picture.
    if (stale && context.fullSizeRender && drawBackgroundRows(context, compositeRow))
        renderNeeded = false;
    else if (stale)
    {
        // Draws the entire picture, though compositeRow drops rows outside the region, so the kept
        // picture can serve a different region later.
        drawBackground(context, compositeFromPicture);
        renderNeeded = false;
    }
    else
    {
        RenderWorkers::forEachBand(rows,
                                   [&](int firstRow, int lastRow)
                                   {
                                       for (int y = firstRow; y <= lastRow; ++y)
                                           compositeFromPicture(y);
                                   });
    }
    // The picture is kept for the preview's next render; a full-size one is never drawn again.
    if (context.fullSizeRender)
        backgroundImage = {};
    return outputImage.get();
}

void BackgroundLayer::controlChanged(juce::Component*)
{
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}

void BackgroundLayer::imageListItemChosen(juce::Component* list, int index)
{
    // paperList starts out null, so a null list has to be ruled out before the two are compared.
    if (list != nullptr && list == paperList)
    {
        const juce::StringArray names = packItemNames("ScrapbookPapers");
        // An index outside the names, such as -1, or 3 with three names, keeps the current paper;
        // the undo state is saved all the same.
        if (juce::isPositiveAndBelow(index, names.size()))
            settings.paper = names[index];
    }
    saveUndoState();
    layerChanged(nullptr);
}
