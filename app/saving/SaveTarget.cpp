/*
 * Derives save paths from path text alone; no file is created or opened.
 */
#include "SaveTarget.h"

juce::File SaveTarget::initialFile(const juce::String& imagePath, const juce::String& currentImagePath)
{
    if (imagePath.isEmpty() || !juce::File::isAbsolutePath(imagePath))
        return {};
    const juce::File last(imagePath);
    juce::File initial = last;
    // "/a/one.png" with the open photo "/b/two.jpg" gives "/a/one.jpg".
    if (currentImagePath.isNotEmpty())
        initial = last.withFileExtension(juce::File(currentImagePath).getFileExtension());
    // Lower case serves the comparison alone: ".JPG" is accepted and returned as it stands.
    const juce::String extension = initial.getFileExtension().toLowerCase();
    if (extension != ".tiff" && extension != ".tif" && extension != ".jpg" && extension != ".jpeg" &&
        extension != ".png")
        return last.withFileExtension(".png");
    return initial;
}

juce::File SaveTarget::completed(const juce::File& chosen, const juce::String& imagePath)
{
    if (chosen.getFileExtension().isNotEmpty() || imagePath.isEmpty() || !juce::File::isAbsolutePath(imagePath))
        return chosen;
    // "/a/new" with the image path "/b/two.jpg" becomes "/a/new.jpg".
    return chosen.withFileExtension(juce::File(imagePath).getFileExtension());
}
