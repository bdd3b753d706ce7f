/*
 * Checks dropped paths by their ending and turns them into files.
 */
#include "SxImageFileDrop.h"

bool sx::hasImageFileEnding(const juce::String& path)
{
    for (const char* ending : { "JPG", "PNG", "JPEG", "TIF", "TIFF" })
        if (path.endsWithIgnoreCase(ending))
            return true;
    return false;
}

juce::File sx::droppedFile(const juce::String& path)
{
    if (path.isEmpty())
        return {};
    // juce::File expects an absolute path, so relative ones are resolved separately below.
    if (juce::File::isAbsolutePath(path))
        return juce::File(path);
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}
