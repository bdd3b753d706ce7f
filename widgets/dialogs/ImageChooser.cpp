#include "ImageChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The framework's file chooser with the system's dialog where there is one,
    // shown without a nested message loop.
    class DialogImageChooser : public ImageChooser
    {
    public:
        void choose(Callback onChosen) override
        {
            dialog = std::make_unique<juce::FileChooser>("Image Selection", juce::File(),
                                                         "*.jpg;*.jpeg;*.png;*.tiff;*.tif", true);
            dialog->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [onChosen = std::move(onChosen)](const juce::FileChooser& chooser)
                                { onChosen(chooser.getResult()); });
        }

    private:
        std::unique_ptr<juce::FileChooser> dialog;
    };

    std::unique_ptr<ImageChooser>& replacement()
    {
        static std::unique_ptr<ImageChooser> chooser;
        return chooser;
    }
}

ImageChooser& ImageChooser::getCurrent()
{
    if (replacement() != nullptr)
        return *replacement();
    static DialogImageChooser dialog;
    return dialog;
}

void ImageChooser::replaceCurrent(std::unique_ptr<ImageChooser> chooser)
{
    replacement() = std::move(chooser);
}

void chooseImageFile(ImageChooser::Callback onChosen)
{
    ImageChooser::getCurrent().choose(std::move(onChosen));
}
