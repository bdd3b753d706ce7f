#pragma once

#include "RenderThread.h"

#include <memory>

class PhotoDocument;

// Turns changes of the document's layer stack into new previews. A whole or
// region request renders on one RenderThread at a time while the display
// blocks input; requests that arrive meanwhile are dropped, and the end of the
// render starts one more whole render when any layer was marked meanwhile, so
// nothing marked is ever left unrendered. The stack is never rendered
// asynchronously and synchronously at once: region renders are refused while a
// thread runs. While suspended (someone else uses the stack) nothing renders,
// not even that follow-up. Message thread only; the destructor waits for a
// running thread.
class PreviewRenderer : public RenderThread::Client
{
public:
    // The window side of a render.
    class Display
    {
    public:
        virtual ~Display() = default;
        // A render thread starts: block input, with the busy box shown when `showBusy`.
        virtual void previewRenderStarted(bool showBusy) = 0;
        // The thread's render ended with this picture (null when nothing rendered)
        // and its framework copy: show it and let input in again.
        virtual void previewRenderFinished(SxImageRgbaBytes* rendered, const juce::Image& renderedCopy) = 0;
        // A region was rendered on the message thread into this picture.
        virtual void previewRegionRendered(SxImageRgbaBytes* rendered, const SxBounds* region) = 0;
    };

    PreviewRenderer(PhotoDocument& document, Display& display);
    ~PreviewRenderer() override;

    // The stack asks for a render of `region` (null, the empty value or the
    // all-zero box: the whole preview). Starts a thread, unless one runs or
    // renders are suspended: then the request is dropped. Nothing happens
    // without a preview.
    void requestRender(bool showBusy, const SxBounds* region);
    // Renders a region (null: everything) at once; false, with nothing drawn,
    // while a thread runs or renders are suspended.
    bool renderRegion(const SxBounds* region, bool interactive);
    // A whole render, as requestRender, when any shown layer is marked for rendering.
    void renderMarkedLayers();

    bool isRendering() const { return thread != nullptr; }
    // Waits for a running render to end; its picture is not shown.
    void stopRendering() { thread.reset(); }
    // The next render shows no busy box (input is still blocked).
    void skipBusyOnce() { skipBusy = true; }
    // While suspended every request is dropped and no region renders.
    void setSuspended(bool suspended) { rendersSuspended = suspended; }

    // The region a request renders: the whole preview of width x height for
    // null, the empty value and the all-zero box; otherwise the box limited to
    // the preview.
    static SxBounds clampedRegion(const SxBounds* region, int width, int height);

    void renderThreadFinished(juce::uint64 threadNumber) override;

private:
    bool anyLayerMarked() const;

    PhotoDocument& document;
    Display& display;
    std::unique_ptr<RenderThread> thread;
    bool skipBusy = false;
    bool rendersSuspended = false;
};
