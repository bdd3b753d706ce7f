#pragma once

#include "SxPropertySet.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

class LayerCallback;
class LayerManager;

// Reading the program's preset files (".pre" and ".prel").
//
// Three forms are read: "VER3" (an int32 picture offset, an int32 picture
// length, the pair stream, then the picture; the pair stream ends where the
// picture starts), "VER2" (the pair stream alone) and a whole file holding the
// XML property list. Integers are 32-bit little-endian. A damaged file reads
// as an empty set: one that is too short, whose picture lies outside the file,
// whose pair count goes beyond the pairs it holds, larger than 64 MiB, or
// that parses as none of the forms. Nothing is allocated from a size the file
// declares before the file is known to hold that much.
namespace PresetFiles
{
    enum class Kind
    {
        // Holds a whole layer stack, which replaces the current one.
        effect,
        // Holds some layers, appended on top of the current stack.
        layer,
    };

    // A layer preset ends with ".prel" (any case) or lies in a folder named
    // "Layer_Presets"; any other file is an effect preset.
    Kind kindOf(const juce::File& file);

    // The settings stored in the bytes; layer presets accept only the two
    // binary forms. Empty when the bytes hold none.
    SxPropertySet readSettings(const juce::MemoryBlock& bytes, Kind kind);

    // The settings stored in the file (its kind from its name); empty when the
    // file cannot be read or holds none.
    SxPropertySet readFile(const juce::File& file);
    // The same, read as a preset of that kind whatever its name.
    SxPropertySet readFile(const juce::File& file, Kind kind);

    // The picture inside a "VER3" file, decoded; null when the file is not
    // "VER3", holds no decodable JPEG at its offset, or declares a picture
    // larger than the largest preview (so a hostile header allocates nothing).
    juce::Image readEmbeddedPicture(const juce::File& file);
    juce::Image readEmbeddedPicture(juce::InputStream& input);

    // A ".jpg" picture file, with the same size limits.
    juce::Image readPictureFile(const juce::File& file);

    // The largest side of a preview picture that is decoded.
    constexpr int largestPictureSide = 4096;

    enum class LoadResult
    {
        // Unreadable or empty: the stack is as it was.
        nothing,
        // An effect preset replaced the layers above the photo layer.
        replaced,
        // A layer preset's layers were appended.
        appended,
        // The layer preset would pass the application's layer limit; the
        // stack is as it was.
        tooManyLayers,
    };

    // Whether the settings give layers to apply, tried on a stack of their own:
    // an effect preset at least one visible effect layer (the check its
    // thumbnail's render makes), a layer preset at least one layer of a known
    // class. A preset that gives none (no or a nonsensical layer count, unknown
    // class names) would only empty the stack. A layer preset beyond the
    // layer limit counts as usable: applying it says so.
    bool holdsUsableLayers(const SxPropertySet& settings, Kind kind, LayerCallback* layerCallback);

    // Reads the file and applies it to the stack: an effect preset rebuilds
    // the stack above its photo layer, a layer preset appends its layers. New
    // layers report to `layerCallback`.
    LoadResult load(const juce::File& file, LayerManager& layers, LayerCallback* layerCallback);

    // The same with settings already read from a preset of that kind.
    LoadResult apply(const SxPropertySet& settings, Kind kind, LayerManager& layers, LayerCallback* layerCallback);
} // namespace PresetFiles
