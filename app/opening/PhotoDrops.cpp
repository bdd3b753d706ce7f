/*
 * Accepts a drop as soon as one file matches one ending.
 */
#include "PhotoDrops.h"

bool PhotoDrops::isInterestedIn(const juce::StringArray& files, bool startedByHost,
                                const juce::String& projectExtension)
{
    if (startedByHost)
        return false;
    juce::StringArray endings { "vxk", "JPG", "PNG", "JPEG", "TIF", "TIFF" };
    // An empty ending would match every file.
    if (projectExtension.isNotEmpty())
        endings.add(projectExtension);
    // The endings carry no dot, so "scan.jpeg" matches and "myjpg" does too.
    for (const juce::String& file : files)
        for (const juce::String& ending : endings)
            if (file.endsWithIgnoreCase(ending))
                return true;
    return false;
}
