#pragma once

#include "PixelRegion.h"

#include <algorithm>
#include <climits>
#include <cstdint>

class SxImageAlphaByte;
class SxImageAlphaFloat;

// The smallest and largest of three values.
inline void extentOfThree(float a, float b, float c, float& low, float& high)
{
    low = std::min(std::min(a, b), c);
    high = std::max(std::max(a, b), c);
}

// Stamps the shadow of every item pixel, supersampled k times, into a stamp k
// times the item's size: the box spanned by where the shadows of its own height
// and of its upper and left neighbours' heights fall, keeping the larger alpha.
// The stamp is then box-averaged down to the item's size.
//
// The large stamp never exists whole: it is made in strips of rows on the
// render workers. A strip goes through every source row whose shadow can reach
// it and keeps what falls inside it; as the larger alpha wins, the order of the
// stamps does not matter, so the strips never wait for each other.
class ShadowStamper
{
public:
    // Where the shadow of a source position (x, y) of height h falls in the
    // large stamp: (x - baseX - h * stepX, y - baseY - h * stepY).
    struct Throw
    {
        float baseX, baseY, stepX, stepY;
    };

    // The stamp pixels covered, right and bottom one past the last.
    struct Box
    {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

        void add(const Box& other);
        bool isEmpty() const { return left > right || top > bottom; }
    };

    static constexpr int maxSupersampling = 3;

    // The item's alpha is the first byte of each of its pixels: an alpha map,
    // or the alpha of an image's own pixels, read in place. Item and heights
    // must have the same size; `supersampling` is k, from 1 to maxSupersampling.
    ShadowStamper(const PixelMapView& item, const SxImageAlphaFloat& heights, int supersampling);

    // Stamps the source positions of the region (in the large stamp's pixels)
    // into the item-sized target, whose values start at 0. `stamped` gets the
    // box stamped. False if the memory for a strip could not be had.
    bool stamp(const Throw& shadow, const PixelRegion& sources, SxImageAlphaByte& target, Box& stamped) const;

private:
    // Rows or columns, both ends included.
    struct Span
    {
        int first;
        int last;
    };
    struct HeightRange;
    struct Strip;
    struct Work;

    HeightRange heightRange(const PixelRegion& sources) const;
    // Makes a strip in the buffer (in the target without supersampling) and
    // averages it into the target.
    void stampStrip(const Work& work, const Strip& strip, uint8_t* buffer, SxImageAlphaByte& target,
                    Box& box) const;
    // Stamps the reaching source rows of one item row into the strip and adds
    // the box of its owned source rows.
    void stampItemRow(const Work& work, const Strip& strip, int itemY, Span reaching, uint8_t* stripData, Span owned,
                      Box& box) const;

    const PixelMapView item;
    const SxImageAlphaFloat& heightMap;
    const int k;
    const int width, height;
};
