#pragma once

#include "PackedColor.h"

#include <cstdint>
#include <vector>

class PhotoDocument;
class SxPropertySet;

// The jigsaw looks the program ships as its default presets. Each look starts
// from the product's new document made with a fixed seed and sets the jigsaw's
// cut sheet, piece size, relief and shadow, and the background layer that shows
// between the pieces, so a look is the same on every build.
namespace DefaultLooks
{
    struct Look
    {
        const char* name;
        int64_t seed;
        // The cut sheet, 0 to 5 ("Puzzle 1_Tile" to "Puzzle 6_Tile"; 4 is the round one).
        int32_t style;
        // The round sheet is placed once, its disc sized by the piece size: up to
        // about 0.35 the disc and the shade it casts downwards fit inside a 16:9
        // photo; a larger disc has its shade cut by the bottom edge.
        float pieceSize;
        float bevelSize;
        // The drop shadow of each of the jigsaw's lights.
        float shadowStrength;
        float grain;
        // The background layer under the pieces: the colour, or the paper when named.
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
