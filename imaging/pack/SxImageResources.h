#pragma once

#include <juce_core/juce_core.h>

#include "SxImageRgbaBytes.h"

#include <cstdint>
#include <vector>

// The process-wide table of UI images compiled into the program: names, byte
// counts and the embedded bytes, in registration order. It is filled while the
// program starts, before its main code runs, and only read afterwards, from any
// thread.
class SxImageResources
{
public:
    static SxImageResources& getInstance();

    // Appends one entry; the bytes are static data and are never freed.
    void addEntry(const juce::String& name, const void* data, uint32_t size);

    // The first entry whose name equals `name` ignoring the case of ASCII
    // letters: its bytes and size; null and 0 when there is none.
    const void* findData(const juce::String& name, uint32_t& size) const;

    // The entry decoded through the program's image formats, as a new image the
    // caller holds the single reference to; null when there is no such entry or
    // its bytes do not decode.
    SxImageRgbaBytes* loadImage(const juce::String& name) const;

    int getNumEntries() const { return names.size(); }

private:
    SxImageResources() = default;

    juce::StringArray names;
    std::vector<uint32_t> sizes;
    std::vector<const void*> data;
};

// Register the main artwork and then the text tool's artwork with the table
// (both run during start-up, in this order).
void buildImageResources();
void registerEmbeddedImages();

// A UI image by name, or an image file by path: the table's image of that name,
// else the generated resource of that name when it decodes, else the image file
// the name leads to (relative to the current folder). A new image the caller
// holds the single reference to, or null when nothing yields an image.
SxImageRgbaBytes* loadUIImage(const juce::String& nameOrPath);

// The generated resources ("icon_png", "Shape_AlertWizard_jpg",
// "Zarnello_entitlements") found by the hash of their name: the bytes and their
// size, or null and 0.
const void* findGeneratedResource(const char* name, int& size);
