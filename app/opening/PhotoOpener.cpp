/*
 * Opens a photo at once or keeps a single request until the window is idle, then reports the
 * outcome to the window.
 */
#include "PhotoOpener.h"

#include "PhotoDocument.h"

PhotoOpener::PhotoOpener(PhotoDocument& photoDocument, Window& openerWindow)
    : document(photoDocument), window(openerWindow)
{
}

void PhotoOpener::open(const juce::File& file, bool fromCommandLine)
{
    const Request request { file, fromCommandLine };
    if (window.isBusy())
        waiting = request;
    else
        openNow(request);
}

void PhotoOpener::workEnded()
{
    if (!hasWaitingPhoto() || window.isBusy())
        return;
    // The waiting slot is emptied before opening, so the window's callbacks already see no photo
    // waiting.
    openNow(std::exchange(waiting, Request()));
}

void PhotoOpener::openNow(const Request& request)
{
    ImageFileStatus status = ImageFileStatus::unreadable;
    if (!document.openImage(request.file, &status))
    {
        window.photoUnreadable(request.file, status);
        return;
    }
    window.photoOpened(request.file, request.fromCommandLine);
    // Damage is reported after photoOpened, when the window already follows the new photo.
    if (status == ImageFileStatus::damaged)
        window.photoDamaged(request.file);
}
