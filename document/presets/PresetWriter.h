#pragma once

#include "PresetFiles.h"

class SxImageRgbaBytes;

// Writing preset files in the "VER3" form that PresetFiles reads: "VER3", the
// int32 picture offset, the int32 picture length, the pair stream of the
// settings, then a 400 x 400 JPEG picture that ends the file.
namespace PresetWriter
{
    constexpr int pictureSide = 400;

    // The picture of a render: the render scaled to cover the square, centred
    // (so a wide render loses equal parts left and right), over opaque grey.
    // Null when no image can be made; the caller holds the single reference.
    SxImageRgbaBytes* makePicture(const SxImageRgbaBytes& render);

    // The whole file for the settings and a picture made by makePicture.
    juce::MemoryBlock encode(const SxPropertySet& settings, const SxImageRgbaBytes& picture);

    // A settings file without a picture: "VER2", then the pair stream.
    juce::MemoryBlock encodeSettings(const SxPropertySet& settings);
    // Writes encodeSettings to the file through a temporary file renamed over
    // it (its folder made when missing); false, with the file as it was, when
    // that fails.
    bool saveSettingsFile(const juce::File& target, const SxPropertySet& settings);

    // The file a preset of that name and kind is saved to in the folder.
    juce::File targetFor(const juce::File& folder, const juce::String& name, PresetFiles::Kind kind);

    // Saves the preset through a temporary file renamed over the target, the
    // folder made when missing. Only once the new file is in place are the
    // same-named file of the other kind and the older ".jpg" picture beside it
    // removed, so a failure leaves every file as it was and answers false.
    bool save(const juce::File& folder, const juce::String& name, PresetFiles::Kind kind, const SxPropertySet& settings,
              const SxImageRgbaBytes& render);
} // namespace PresetWriter
