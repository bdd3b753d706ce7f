#pragma once

#include <juce_core/juce_core.h>

// Which dropped files the window takes: none while a host started the program;
// otherwise the drop is wanted when any file's path ends, in any letter case,
// with a photo ending ("JPG", "JPEG", "PNG", "TIF", "TIFF"), "vxk" or the
// product's project ending. Only the first file of a drop is opened.
namespace PhotoDrops
{
    bool isInterestedIn(const juce::StringArray& files, bool startedByHost, const juce::String& projectExtension);
} // namespace PhotoDrops
