/*
 * Checks the file name a save starts from and how a typed target is completed. Both take folder
 * and name from one path and, where needed, the extension from another.
 */
#include "SaveTarget.h"

#include <gtest/gtest.h>

TEST(SaveTarget, InitialFileTakesTheOpenPhotosExtensionOrPng)
{
    struct Case
    {
        const char* imagePath;
        const char* currentImagePath;
        const char* expected;
    };
    // Result.jpg with photo.TIF open gives result.TIF, the letter case kept. Endings such as .bmp
    // and .gif fall back to .png, and an empty image path gives no file at all.
    const Case cases[] = {
        { "/photos/photo.png", "/photos/photo.png", "/photos/photo.png" },
        { "/saved/result.jpg", "/photos/photo.TIF", "/saved/result.TIF" },
        { "/photos/photo.png", "", "/photos/photo.png" },
        { "/photos/scan.bmp", "/photos/scan.bmp", "/photos/scan.png" },
        { "/photos/photo.gif", "", "/photos/photo.png" },
        { "/photos/photo", "/photos/photo.jpeg", "/photos/photo.jpeg" },
        { "", "/photos/photo.png", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveTarget::initialFile(c.imagePath, c.currentImagePath).getFullPathName(), juce::String(c.expected))
            << c.imagePath << " / " << c.currentImagePath;
}

TEST(SaveTarget, ATargetWithoutExtensionGetsTheImagePathsOne)
{
    // An extension already typed is kept, and without an image path there is none to add.
    EXPECT_EQ(SaveTarget::completed(juce::File("/out/result"), "/photos/photo.tif"), juce::File("/out/result.tif"));
    EXPECT_EQ(SaveTarget::completed(juce::File("/out/result.jpg"), "/photos/photo.tif"), juce::File("/out/result.jpg"));
    EXPECT_EQ(SaveTarget::completed(juce::File("/out/result"), ""), juce::File("/out/result"));
}
