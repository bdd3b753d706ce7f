#pragma once

#include "ImageFileLoading.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Asks the user for one existing image file. The question never blocks: the
// answer arrives later, on the message thread, through a callback.
class ImageChooser
{
public:
    // Receives the chosen file, or the empty file when the user cancelled; the
    // caller must not try to load the empty file.
    using Callback = std::function<void(const juce::File&)>;

    virtual ~ImageChooser() = default;

    // The dialog starts in `startFolder` when it is an existing folder.
    virtual void choose(const juce::File& startFolder, Callback onChosen) = 0;

    // The chooser that chooseImageFile uses: the program's open dialog titled
    // "Image Selection", unless another has been put in its place.
    static ImageChooser& getCurrent();

    // Puts another chooser in place of the dialog (tests answer without a
    // user); null brings the dialog back. Message thread only.
    static void replaceCurrent(std::unique_ptr<ImageChooser> replacement);
};

// Shows the current image chooser, starting in `startFolder` when it is an
// existing folder; see ImageChooser::Callback.
void chooseImageFile(ImageChooser::Callback onChosen, const juce::File& startFolder = {});

// Tells the user that the chosen image file was not opened: "Cannot Open
// Photo", saying whether it was too large, damaged or not readable at all.
void alertImageNotOpened(const juce::File& file, ImageFileStatus status);
