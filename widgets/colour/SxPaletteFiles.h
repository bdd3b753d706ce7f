#pragma once

#include "PackedColor.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The saved colour palettes: one folder ("ColorPalettes" beside the host's
// settings file) holding, per palette named N, the pair "N.vxl" (the colours)
// and "N.jpg" (a 200 x 200 preview of them).
//
// "N.vxl": a property list (root "plist", one "dict" of alternating "key" and
// "string" elements) with "totalColors", then per colour i "ColorRed" + i,
// "ColorGreen" + i, "ColorBlue" + i, "ColorAlpha" + i, then
// "propertyImageCount" and "propertyAlphaImageCount", both "0".
//
// Reading never trusts the files:
// - a palette file over maxFileBytes, not a regular file, or not a plain
//   document (SafeXml) reads as no colours; only key and string texts are
//   read, never an embedded image;
// - "totalColors" missing gives 27; negative or not a number gives 0; at most
//   maxColors; a missing channel reads 255, any other the low 8 bits of the
//   integer its text begins with;
// - a preview over maxFileBytes, not a JPEG, or whose header declares a side
//   over maxPreviewSide counts as missing.
// Writing makes the folder when missing and writes the preview, then the
// palette file, each to a file aside that takes its name only once complete,
// so a failed save leaves the old pair as it was.
class SxPaletteFiles
{
public:
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;
    static constexpr int maxColors = 4096;
    static constexpr int maxPreviewSide = 1024;
    static constexpr int previewSide = 200;

    struct Palette
    {
        juce::String name;
        juce::File file;
        juce::Array<PackedColor> colors;
    };

    explicit SxPaletteFiles(juce::File folder);
    // The folder beside the installed host's settings file; without a host no
    // folder (nothing is listed and nothing saved).
    static SxPaletteFiles ofHost();

    const juce::File& getFolder() const { return folder; }

    // Every "*.vxl" file directly in the folder (not a folder of that name),
    // sorted by name ignoring case.
    std::vector<Palette> list() const;

    // The palette file for a name: N.vxl, or with the name's extension
    // replaced; no file for an empty name or one naming another folder.
    juce::File fileFor(const juce::String& name) const;
    // The preview beside a palette file.
    static juce::File previewOf(const juce::File& paletteFile);

    static juce::Array<PackedColor> readColors(const juce::File& paletteFile);
    static juce::Array<PackedColor> parseColors(const void* bytes, size_t size);
    // The decoded preview, or a null image when it counts as missing.
    static juce::Image readPreview(const juce::File& paletteFile);
    static juce::Image decodePreview(const void* bytes, size_t size);
    // Whether the bytes start a JPEG whose frame header declares both sides
    // within maxPreviewSide.
    static bool isAcceptablePreview(const void* bytes, size_t size);

    // Writes the pair for `name`; false (and the old pair kept) on failure.
    bool save(const juce::String& name, const juce::Array<PackedColor>& colors) const;
    // The palette document and the preview's JPEG bytes.
    static juce::String paletteText(const juce::Array<PackedColor>& colors);
    static juce::MemoryBlock previewBytes(const juce::Array<PackedColor>& colors);

    // Deletes the palette file and, once that worked, its preview (a link
    // itself, never what it points to); true when both are gone.
    static bool remove(const juce::File& paletteFile);

private:
    juce::File folder;
};
