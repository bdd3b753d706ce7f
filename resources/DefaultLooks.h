#pragma once

#include "PackedColor.h"

#include <cstdint>
#include <vector>

class PhotoDocument;
class SxPropertySet;

// The jigsaw looks the program ships as its default presets. Each look starts
// from the product's new document made with a fixed seed and sets the jigsaw's
// cut style, piece size, relief and what shows behind the pieces, so a look is
// the same on every build.
namespace DefaultLooks
{
    struct Look
    {
        const char* name;
        int64_t seed;
        // The cut sheet, 0 to 5 ("Puzzle 1_Tile" to "Puzzle 6_Tile").
        int32_t style;
        float pieceSize;
        float bevelSize;
        float shadowStrength;
        float grain;
        // What shows behind the pieces: the colour, or the paper when named.
        PackedColor backgroundColor;
        const char* paper;
    };

    const std::vector<Look>& all();

    // The look's settings, made on the document's open photo: the stack as
    // the program stores it, saved before any render so it holds no pieces and
    // every photo it is chosen for is cut afresh. Empty when the document has
    // no jigsaw layer.
    SxPropertySet makeSettings(const Look& look, PhotoDocument& document);
} // namespace DefaultLooks
