#include "SxScaleToFillImageButton.h"

SxScaleToFillImageButton::SxScaleToFillImageButton(const juce::String& componentName) : SxImageButton(componentName)
{
}

bool SxScaleToFillImageButton::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (!acceptsImageDrops || dropCallback == nullptr)
        return false;
    for (const auto& path : files)
        for (const char* extension : { "JPG", "PNG", "JPEG", "TIF", "TIFF" })
            if (path.endsWithIgnoreCase(extension))
                return true;
    return false;
}

void SxScaleToFillImageButton::filesDropped(const juce::StringArray& files, int x, int y)
{
    juce::ignoreUnused(x, y);
    if (dropCallback == nullptr)
        return;
    if (files.isEmpty())
        dropCallback->imageFileDropped(juce::File());
    else if (juce::File::isAbsolutePath(files[0]))
        dropCallback->imageFileDropped(juce::File(files[0]));
    else
        dropCallback->imageFileDropped(juce::File::getCurrentWorkingDirectory().getChildFile(files[0]));
}

juce::Rectangle<int> SxScaleToFillImageButton::placeImage(juce::Rectangle<int> imageSize) const
{
    if (!preservesProportions())
        return getLocalBounds();
    return sx::fitImage(imageSize, getLocalBounds(), true);
}
