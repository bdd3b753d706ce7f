#pragma once

#include "ThreadedActivityWindow.h"

#include "SxImageRgbaBytes.h"

class PhotoDocument;

// The full-size render as a busy-box job: the worker renders the document's
// stack at the photo's full size (PhotoDocument::renderFullSize) and, when
// asked, renders the preview again afterwards, with the canvas's framework
// copy of it. The document must not be touched while the job runs.
class RenderHiResActivityThread : public ThreadedActivityWindow
{
public:
    RenderHiResActivityThread(PhotoDocument& document, juce::Component& parent, bool rerenderPreview);
    ~RenderHiResActivityThread() override;

    // After the end: the full-size picture, the caller's (null when nothing rendered).
    SxRef<SxImageRgbaBytes> takeResult() { return std::move(result); }
    // After the end: whether the render stopped because memory ran out (no result then).
    bool ranOutOfMemory() const { return outOfMemory; }
    // After the end, with the preview rendered again: the stack's preview (it stays
    // the stack's) and its framework copy; null otherwise.
    SxImageRgbaBytes* getPreview() const { return preview; }
    const juce::Image& getPreviewCopy() const { return previewCopy; }
    bool rerendersPreview() const { return rerenderPreview; }

    void run() override;

private:
    PhotoDocument& document;
    const bool rerenderPreview;
    SxRef<SxImageRgbaBytes> result;
    bool outOfMemory = false;
    SxImageRgbaBytes* preview = nullptr;
    juce::Image previewCopy;
};
