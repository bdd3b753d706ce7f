#pragma once

#include "ImageFileLoading.h"

#include <juce_core/juce_core.h>

class PhotoDocument;

// Opens photos into the document for the window's four roads (open dialog,
// drop, command line, second launch). The file is read first: only a photo
// that could be read replaces the open one and is announced to the window; an
// unreadable one changes nothing and is reported. While the window is busy (a
// render or a job uses the document) a photo waits, the latest one replacing
// any earlier, and opens when the window says the work has ended.
// Message thread only.
class PhotoOpener
{
public:
    class Window
    {
    public:
        virtual ~Window() = default;
        // Whether a render or a job is using the document now.
        virtual bool isBusy() const = 0;
        // The photo is open: settings, title and timers follow it.
        virtual void photoOpened(const juce::File& file, bool fromCommandLine) = 0;
        // The file could not be read (status unreadable or tooLarge); nothing changed.
        virtual void photoUnreadable(const juce::File& file, ImageFileStatus status) = 0;
        // The photo that just opened was damaged: it shows what could be read of it.
        virtual void photoDamaged(const juce::File& file) { juce::ignoreUnused(file); }
    };

    PhotoOpener(PhotoDocument& document, Window& window);

    // Opens now, or when the window's work ends.
    void open(const juce::File& file, bool fromCommandLine);
    // The window's work ended: opens the photo that waited, if any.
    void workEnded();

    bool hasWaitingPhoto() const { return waiting.file != juce::File(); }

private:
    struct Request
    {
        juce::File file;
        bool fromCommandLine = false;
    };

    void openNow(const Request& request);

    PhotoDocument& document;
    Window& window;
    Request waiting;
};
