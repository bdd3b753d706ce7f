#pragma once

#include "PhotoJoinerPlacement.h"

#include <functional>
#include <memory>
#include <vector>

// The tiles' placements on the preview, kept while a full-size render has carried the tiles to the
// photo's size. Scaling a placement there and back by the two sizes' ratio can move it by a rounding
// step, enough to shift a tile by a whole pixel where it lies on the pixel grid, and every save would
// move the user's tiles again. A tile that still lies exactly where it was carried gets its kept
// placements back instead.
class PreviewTilePlacements
{
public:
    using Tiles = std::vector<std::unique_ptr<PhotoJoinerPlacement>>;
    using Rescale = std::function<void(PhotoJoinerPlacement&)>;

    // Keeps each tile's placements, carries the tile with toFullSize, and keeps where it lies then.
    void carry(Tiles& tiles, const Rescale& toFullSize);
    // Gives each tile still where carry left it its kept placements back, with its corners; carries
    // every other tile with toPreview (all of them when tiles came or went). Forgets what was kept.
    void bringBack(Tiles& tiles, const Rescale& toPreview);

private:
    struct Frame
    {
        juce::Point<float> center;
        juce::Point<float> size;
        double orientation = 0.0;

        static Frame of(const SxTransform& transform);
        void applyTo(SxTransform& transform) const;
        bool operator==(const Frame& other) const;
    };
    struct Kept
    {
        Frame tile, image, carriedTile, carriedImage;
    };

    std::vector<Kept> kept;
};
