#pragma once

#include "ResourcePackIndex.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>

// A resource pack file: its index is read by the first lookup, once, whatever
// thread asks and whether or not the file exists; every entry read opens the
// file anew, so lookups may run on any number of threads.
class ResourcePack
{
public:
    explicit ResourcePack(juce::File packFile);

    // The program's pack: the application's short name with ".bin", beside the
    // running executable ("Zarnello.bin").
    static ResourcePack& getInstance();
    static juce::File fileBesideExecutable();

    const ResourcePackIndex& getIndex();

    // The entry's bytes; false, leaving `bytes` unchanged, when there is none.
    bool readEntry(const juce::String& group, const juce::String& item, juce::MemoryBlock& bytes);

    // The entry decoded as an image; the null image when missing or undecodable.
    juce::Image getImage(const juce::String& group, const juce::String& item);

    // The decoded entry as a new colour image, or as a new map of its greys
    // (R + G + B) / 3 with alpha unused; null when missing or undecodable. The
    // caller holds the single reference.
    SxImageRgbaBytes* getRgbaImage(const juce::String& group, const juce::String& item);
    SxImageAlphaByte* getAlphaImage(const juce::String& group, const juce::String& item);

private:
    juce::File file;
    std::once_flag loaded;
    ResourcePackIndex index;
};

// The program's pack, as the rest of the program reaches it.
void loadResourcePackIndex();
std::unique_ptr<uint8_t[]> readResourcePackEntry(const juce::String& group, const juce::String& item, int& size);
juce::Image getResourcePackImage(const juce::String& group, const juce::String& item);
SxImageRgbaBytes* getResourcePackRgbaImage(const juce::String& group, const juce::String& item);
SxImageAlphaByte* getResourcePackAlphaImage(const juce::String& group, const juce::String& item);
void getResourcePackData(const juce::String& group, const juce::String& item, juce::MemoryBlock& block);
juce::StringArray getResourcePackItemNames(const juce::String& group, bool withExtension);
int getResourcePackItemCount(const juce::String& group);
