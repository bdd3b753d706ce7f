/*
 * Passes a request for an image file to the current chooser, and separately words the alert for an
 * image that was not opened. chooseImageFile goes through getCurrent, which prefers a replacement
 * and otherwise builds the dialog chooser on first use. That chooser hands the callback on to
 * FileDialogs, so dialogs replaced there are used here too.
 */
#include "ImageChooser.h"

#include "FileDialogs.h"
#include "ImageLimits.h"
#include "SxAlertComponent.h"

namespace
{
    // The program's open dialog.
    class DialogImageChooser : public ImageChooser
    {
    public:
        void choose(const juce::File& startFolder, Callback onChosen) override
        {
            FileDialogs::Request request;
            request.title = "Image Selection";
            // Otherwise initialFile stays empty, and the program's own file dialog starts in the
            // user's home directory.
            if (startFolder.isDirectory())
                request.initialFile = startFolder;
            request.pattern = "*.jpg;*.jpeg;*.png;*.tiff;*.tif";
            FileDialogs::getCurrent().show(request, std::move(onChosen));
        }
    };

    std::unique_ptr<ImageChooser>& replacementChooser()
    {
        static std::unique_ptr<ImageChooser> chooser;
        return chooser;
    }
} // namespace

ImageChooser& ImageChooser::getCurrent()
{
    if (replacementChooser() != nullptr)
        return *replacementChooser();
    static DialogImageChooser dialog;
    return dialog;
}

void ImageChooser::replaceCurrent(std::unique_ptr<ImageChooser> chooser)
{
    // This destroys any earlier replacement, so a reference taken from getCurrent before must not
    // be used afterwards.
    replacementChooser() = std::move(chooser);
}

void chooseImageFile(ImageChooser::Callback onChosen, const juce::File& startFolder)
{
    ImageChooser::getCurrent().choose(startFolder, std::move(onChosen));
}

void alertImageNotOpened(const juce::File& file, ImageFileStatus status)
{
    const juce::String name = "\"" + file.getFileName() + "\"";
    juce::String message = name + " could not be read as a photo.";
    if (status == ImageFileStatus::tooLarge)
        message = name + " is too large. " + ImageLimits::tooLargeMessage();
    else if (status == ImageFileStatus::damaged)
        message = name + " is damaged or cut short.";
    new SxAlertComponent("photoUnreadableAlert", "Cannot Open Photo", message, nullptr);
}
