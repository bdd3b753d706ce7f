/*
 * Places the image of a picture button and handles a file drop in two steps: an interest test
 * while the drag is over the button, then the hand-over of one path to the callback.
 */
#include "SxScaleToFillImageButton.h"

#include "SxImageFileDrop.h"

#include <algorithm>

SxScaleToFillImageButton::SxScaleToFillImageButton(const juce::String& componentName) : SxImageButton(componentName)
{
}

bool SxScaleToFillImageButton::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (!acceptsImageDrops || dropCallback == nullptr)
        return false;
    // One matching path anywhere in the list is enough; an empty list gives false.
    return std::any_of(files.begin(), files.end(), sx::hasImageFileEnding);
}

void SxScaleToFillImageButton::filesDropped(const juce::StringArray& files, int x, int y)
{
    juce::ignoreUnused(x, y);
    // Tested again here, since the public pointer can be cleared between the drag and the drop.
    if (dropCallback == nullptr)
        return;
    dropCallback->imageFileDropped(sx::droppedFile(files[0]));
}

juce::Rectangle<int> SxScaleToFillImageButton::placeImage(juce::Rectangle<int> imageSize) const
{
    if (!preservesProportions())
        return getLocalBounds();
    return sx::fitImage(imageSize, getLocalBounds(), true);
}
