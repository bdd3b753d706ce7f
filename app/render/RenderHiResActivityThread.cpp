/*
 * Runs the full-size render and the optional preview render one after the other on the worker,
 * leaving the results in members that are read once the job has ended.
 */
#include "RenderHiResActivityThread.h"

#include "CanvasCopy.h"
#include "PhotoDocument.h"

RenderHiResActivityThread::RenderHiResActivityThread(PhotoDocument& photoDocument, juce::Component& parent,
                                                     bool shouldRerenderPreview)
    : ThreadedActivityWindow("Rendering...", parent), document(photoDocument), rerenderPreview(shouldRerenderPreview)
{
}

RenderHiResActivityThread::~RenderHiResActivityThread()
{
    // The worker uses this job's members: it ends before they go.
    stopThread(-1);
}

void RenderHiResActivityThread::run()
{
    try
    {
        result = document.renderFullSize();
    }
    catch (const std::bad_alloc&)
    {
        // The failure is only recorded, so the preview below is still rendered when asked for.
        outOfMemory = true;
    }
    if (!rerenderPreview)
        return;
    preview = document.getLayers().render(nullptr, false, false);
    previewCopy = makeCanvasCopy(preview);
}
