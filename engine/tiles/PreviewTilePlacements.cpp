/*
 * Remembers where tiles and their images lay before a full-size render and puts them back
 * afterwards without rounding drift. carry records each tile's frames before and after the
 * scaling; bringBack compares the current frames with the recorded ones and either restores or
 * rescales. The two calls form a pair, matched by position in the tile list.
 */
#include "PreviewTilePlacements.h"

PreviewTilePlacements::Frame PreviewTilePlacements::Frame::of(const SxTransform& transform)
{
    return { transform.center, transform.size, transform.orientation };
}

void PreviewTilePlacements::Frame::applyTo(SxTransform& transform) const
{
    transform.center = center;
    transform.size = size;
    transform.orientation = orientation;
}

bool PreviewTilePlacements::Frame::operator==(const Frame& other) const
{
    // Exact comparison is intended: any difference, however small, counts as an edit made since
    // carry.
    return center == other.center && size == other.size && orientation == other.orientation;
}

void PreviewTilePlacements::carry(Tiles& tiles, const Rescale& toFullSize)
{
    kept.clear();
    kept.reserve(tiles.size());
    for (const auto& tile : tiles)
    {
        Kept entry;
        entry.tile = Frame::of(*tile);
        entry.image = Frame::of(tile->imagePlacement);
        toFullSize(*tile);
        entry.carriedTile = Frame::of(*tile);
        entry.carriedImage = Frame::of(tile->imagePlacement);
        kept.push_back(entry);
    }
}

void PreviewTilePlacements::bringBack(Tiles& tiles, const Rescale& toPreview)
{
    // Entries are matched by index, so a different tile count makes all of them unusable.
    const bool sameTiles = tiles.size() == kept.size();
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        PhotoJoinerPlacement& tile = *tiles[i];
        const bool untouched = sameTiles && Frame::of(tile) == kept[i].carriedTile &&
                               Frame::of(tile.imagePlacement) == kept[i].carriedImage;
        if (!untouched)
        {
            toPreview(tile);
            continue;
        }
        kept[i].tile.applyTo(tile);
        kept[i].image.applyTo(tile.imagePlacement);
        // applyTo sets centre, size and orientation alone, so the corners have to be computed
        // anew.
        tile.imagePlacement.updateCorners();
        tile.updateCorners();
    }
    kept.clear();
}
