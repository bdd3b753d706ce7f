/*
 * Carries a render from request to display: requestRender starts a thread, its message returns
 * through renderThreadFinished, and that shows the picture and may request the next render. The
 * thread pointer doubles as the busy flag, so freeing the thread is what admits new requests.
 */
#include "PreviewRenderer.h"

#include "PhotoDocument.h"

PreviewRenderer::PreviewRenderer(PhotoDocument& photoDocument, Display& previewDisplay)
    : document(photoDocument), display(previewDisplay)
{
}

PreviewRenderer::~PreviewRenderer()
{
    thread.reset();
}

SxBounds PreviewRenderer::clampedRegion(const SxBounds* region, int width, int height)
{
    // Edges are limited to the last pixel's index: in an 800 x 600 preview, a box from -20 to 900
    // across becomes 0 to 799.
    const float maxX = static_cast<float>(width - 1);
    const float maxY = static_cast<float>(height - 1);
    if (region == nullptr || region->isEmpty())
        return SxBounds(0.0f, 0.0f, maxX, maxY);
    return SxBounds(juce::jmin(juce::jmax(region->left, 0.0f), maxX), juce::jmin(juce::jmax(region->top, 0.0f), maxY),
                    juce::jmax(juce::jmin(region->right, maxX), 0.0f),
                    juce::jmax(juce::jmin(region->bottom, maxY), 0.0f));
}

void PreviewRenderer::requestRender(bool showBusy, const SxBounds* region)
{
    const SxImageRgbaBytes* preview = document.getPreviewImage();
    if (preview == nullptr || preview->isEmpty() || rendersSuspended || thread != nullptr)
        return;

    const SxBounds box = clampedRegion(region, preview->width, preview->height);
    // The exchange comes first, so an accepted request uses up the skip even when it wanted no
    // busy box. A dropped request has returned above and leaves the skip in place.
    const bool show = !std::exchange(skipBusy, false) && showBusy;
    display.previewRenderStarted(show);
    document.getLayers().setFullSizeMode(false);
    thread = std::make_unique<RenderThread>(document.getLayers(), box, *this);
    thread->startThread();
}

bool PreviewRenderer::renderRegion(const SxBounds* region, bool interactive)
{
    if (thread != nullptr || rendersSuspended)
        return false;
    document.getLayers().setFullSizeMode(false);
    display.previewRegionRendered(document.getLayers().render(region, interactive, false), region);
    return true;
}

void PreviewRenderer::renderMarkedLayers()
{
    if (anyLayerMarked())
        requestRender(true, nullptr);
}

bool PreviewRenderer::anyLayerMarked() const
{
    const LayerManager& layers = document.getLayers();
    // Layer 0 counts when marked, whether it is visible or not.
    for (int i = 0; i < layers.getNumLayers(); ++i)
    {
        const Layer* layer = layers.getLayer(i);
        // A hidden layer stays marked until it is shown again.
        if (layer->needsRender() && (i == 0 || layer->isVisible() || layer->isAlwaysVisible()))
            return true;
    }
    return false;
}

void PreviewRenderer::renderThreadFinished(juce::uint64 threadNumber)
{
    // A render stopped before its message arrived is over already.
    if (thread == nullptr || thread->getNumber() != threadNumber)
        return;
    SxImageRgbaBytes* rendered = thread->getResult();
    const juce::Image renderedCopy = thread->getResultCopy();
    // The results are fetched before this frees the thread, and it must be freed before the
    // follow-up below, which requestRender would otherwise drop.
    thread.reset();
    display.previewRenderFinished(rendered, renderedCopy);
    // After a render without a picture no follow-up starts; a layer that stayed marked could
    // otherwise cause renders without end.
    if (rendered != nullptr)
        renderMarkedLayers();
}
