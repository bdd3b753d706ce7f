#pragma once

#include "PixelMemory.h"

// The heap factories of the counted pixel maps. Map is counted (SxSmartPtr),
// has a zero-filling (width, height) constructor and a copy constructor, and
// reports a map without pixels through isEmpty().
namespace PixelMapFactory
{
    // A new width x height map, or null when its pixels cannot be allocated
    // (an empty size gives an empty map). The caller holds its single reference.
    template <typename Map> Map* create(int width, int height, int bytesPerPixel)
    {
        if (PixelMemory::byteSize(width, height, bytesPerPixel) < 0)
            return nullptr;
        auto* map = new Map(width, height);
        if (map->isEmpty() && width > 0 && height > 0)
        {
            map->release();
            return nullptr;
        }
        return map;
    }

    // A new heap copy of source, or null when the copy cannot be allocated.
    // The caller holds its single reference.
    template <typename Map> Map* clone(const Map& source)
    {
        auto* copy = new Map(source);
        if (copy->isEmpty() && !source.isEmpty())
        {
            copy->release();
            return nullptr;
        }
        return copy;
    }
} // namespace PixelMapFactory
