#pragma once

#include <juce_core/juce_core.h>

// Where a standalone save goes, from the settings' "ImagePath" (the last
// opened photo, or the last saved file when the image location is not kept)
// and the open photo's path.
namespace SaveTarget
{
    // The save dialog's initial file: "ImagePath" given the open photo's
    // extension; given ".png" instead when that extension is not one the
    // program writes. The empty file (the dialog starts in no particular
    // place) when "ImagePath" is empty.
    juce::File initialFile(const juce::String& imagePath, const juce::String& currentImagePath);

    // The chosen file given "ImagePath"'s extension when it has none.
    juce::File completed(const juce::File& chosen, const juce::String& imagePath);
} // namespace SaveTarget
