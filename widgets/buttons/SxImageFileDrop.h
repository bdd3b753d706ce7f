#pragma once

#include <juce_core/juce_core.h>

// What the kit's drop targets accept of a dragged list of paths.
namespace sx
{
    // Whether the path ends, in any case, with "JPG", "PNG", "JPEG", "TIF" or
    // "TIFF" (the ending alone counts: no dot is required).
    bool hasImageFileEnding(const juce::String& path);

    // The dropped path made absolute against the working folder; the empty
    // file for an empty path.
    juce::File droppedFile(const juce::String& path);
} // namespace sx
