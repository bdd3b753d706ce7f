/*
 * Keeps the storage of a map with one byte per pixel and does the arithmetic, copying and line
 * drawing on it. The sizing constructors, the conversions from colour images and a growing reshape
 * go through allocate, which sets array, width, height and capacity together; the row loops rely
 * on these agreeing. Operations on two maps work on the part both cover, or on a boxed or placed
 * part of it, and leave the other values as they were. Lines are stepped in whole pixels, and each
 * pixel is checked against the map before it is written.
 */
#include "SxImageAlphaByte.h"

#include "FloatToInt.h"
#include "PixelMapFactory.h"
#include "PixelMemory.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

SxImageAlphaByte::SxImageAlphaByte(int w, int h)
{
    allocate(w, h);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageAlphaByte& other) : SxSmartPtr(other)
{
    // The new object gets its own array. If that fails, the copy stays empty and copyFrom is not
    // reached.
    if (allocate(other.width, other.height))
        copyFrom(other);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageRgbaBytes& image)
{
    setFromGrey(image);
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    PixelMemory::free(data);
}

SxImageAlphaByte* SxImageAlphaByte::create(int w, int h)
{
    return PixelMapFactory::create<SxImageAlphaByte>(w, h, 1);
}

SxImageAlphaByte* SxImageAlphaByte::clone() const
{
    return PixelMapFactory::clone(*this);
}

bool SxImageAlphaByte::allocate(int w, int h)
{
    // The old array goes first, so its values are lost even when the new one cannot be had.
    PixelMemory::free(data);
    width = w;
    height = h;
    const bool met = PixelMemory::allocateZeroed(data, width, height);
    // Computed from the members after the call, not from w and h: a refused size leaves the map 0
    // x 0, and the capacity must then be 0 too.
    capacity = static_cast<size_t>(width) * static_cast<size_t>(height);
    return met;
}

bool SxImageAlphaByte::reshape(int w, int h)
{
    const int64_t bytes = PixelMemory::byteSize(w, h, 1);
    // Sizes without any bytes and sizes beyond the array are left to allocate, which also settles
    // the failure case.
    if (bytes <= 0 || static_cast<size_t>(bytes) > capacity)
        return allocate(w, h);
    // The capacity stays as it is, so the map can grow back without allocating. With 10000 values
    // held, a change to 50 x 60 clears and uses the first 3000, and a later 100 x 100 still fits.
    width = w;
    height = h;
    std::memset(data, 0, static_cast<size_t>(bytes));
    return true;
}

template <typename PixelToByte>
void SxImageAlphaByte::setFromPixels(const SxImageRgbaBytes& image, PixelToByte pixelToByte)
{
    if (!allocate(image.width, image.height))
        return;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* source = image.getRow(y);
        uint8_t* target = getRow(y);
        for (int x = 0; x < width; ++x)
            target[x] = pixelToByte(source + x * SxImageRgbaBytes::bytesPerPixel);
    }
}

// Byte 0 of a source pixel is its alpha; the three colour bytes follow it.
void SxImageAlphaByte::setFromAlpha(const SxImageRgbaBytes& image)
{
    setFromPixels(image, [](const uint8_t* p) { return p[0]; });
}

// The sum is formed as int, so it cannot wrap at 255, and the division drops the remainder: 10, 20
// and 31 give 20.
void SxImageAlphaByte::setFromGrey(const SxImageRgbaBytes& image)
{
    setFromPixels(image, [](const uint8_t* p) { return static_cast<uint8_t>((p[1] + p[2] + p[3]) / 3); });
}

// The weight t becomes s in 256ths, and 127 is added before the shift for rounding. With t = 0.5,
// v = 100 and o = 200, s is 128 and (25600 + 127 + 12800) >> 8 gives 150. At t = 0 and t = 1 the
// result is exactly v and o. Limiting s to 65536 either way keeps the products within an int.
void SxImageAlphaByte::blendTowards(const SxImageAlphaByte& other, float t)
{
    // Weights outside 0..1 extrapolate; the results are clamped to bytes.
    const int s = std::clamp(truncateToInt(t * 256.0f), -65536, 65536);
    const int rows = std::min(height, other.height);
    const int columns = std::min(width, other.width);
    for (int y = 0; y < rows; ++y)
    {
        uint8_t* v = getRow(y);
        const uint8_t* o = other.getRow(y);
        for (int x = 0; x < columns; ++x)
            v[x] = static_cast<uint8_t>(std::clamp((o[x] * s + 127 + v[x] * (256 - s)) >> 8, 0, 255));
    }
}

void SxImageAlphaByte::invert()
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        data[i] = static_cast<uint8_t>(255 - data[i]);
}

namespace
{
    // The share o / 255 of what v lacks to 255 is added, so the result is never below v nor above
    // 255. For v = 100 and o = 128 that is 100 + 19840 / 255 = 177.
    inline uint8_t unionOf(int v, int o)
    {
        return static_cast<uint8_t>(v + (255 - v) * o / 255);
    }

    // Applies rule(v, o) to every value of the target and the other map's value
    // at the same position, over the part both cover.
    template <typename Rule> void combine(SxImageAlphaByte& target, const SxImageAlphaByte& other, Rule rule)
    {
        const int rows = std::min(target.height, other.height);
        const int columns = std::min(target.width, other.width);
        for (int y = 0; y < rows; ++y)
        {
            uint8_t* v = target.getRow(y);
            const uint8_t* o = other.getRow(y);
            for (int x = 0; x < columns; ++x)
                v[x] = rule(v[x], o[x]);
        }
    }
} // namespace

void SxImageAlphaByte::unite(const SxImageAlphaByte& other)
{
    combine(*this, other, unionOf);
}

void SxImageAlphaByte::unite(const SxImageAlphaByte& other, const SxBounds& box)
{
    // The region's last row and column belong to it, hence the <= in both loops.
    const PixelRegion region = PixelRegion::within(&box, std::min(width, other.width), std::min(height, other.height));
    for (int y = region.firstRow; y <= region.lastRow; ++y)
    {
        uint8_t* v = getRow(y);
        const uint8_t* o = other.getRow(y);
        for (int x = region.firstColumn; x <= region.lastColumn; ++x)
            v[x] = unionOf(v[x], o[x]);
    }
}

// The product is cut to a whole number: 200 times 128 gives 100, while 255 keeps v unchanged.
// Values outside the other map are kept, not cleared to 0.
void SxImageAlphaByte::multiply(const SxImageAlphaByte& other)
{
    combine(*this, other,
            [](uint8_t v, uint8_t o)
            { return static_cast<uint8_t>(static_cast<float>(o) / 255.0f * static_cast<float>(v)); });
}

void SxImageAlphaByte::uniteAt(const SxImageAlphaByte& other, juce::Point<float> at)
{
    uniteAt(other, at, 0, height - 1);
}

void SxImageAlphaByte::uniteAt(const SxImageAlphaByte& other, juce::Point<float> at, int firstRow, int lastRow)
{
    // Rows i of the other map whose position i + at.y can fall in the band, one spare on each side.
    const double firstI = std::max(0.0, std::floor(static_cast<double>(firstRow) - at.y) - 1.0);
    const double lastI = std::min(static_cast<double>(other.height) - 1.0, std::ceil(static_cast<double>(lastRow) - at.y) + 1.0);
    // The limits stay double up to here, so a huge offset cannot overflow. Past this test they lie
    // in 0..other.height - 1 and fit an int.
    if (!(firstI <= lastI))
        return;
    // Columns j of the other map whose position j + at.x lies in [0, width), and
    // whose target column trunc(at.x) + j lies in the map as well.
    const int shiftX = truncateToInt(at.x);
    // Both column tests are needed when at.x is negative and fractional. With at.x = -0.5, shiftX
    // is 0: j = 0 has position -0.5 and drops out, and j = width has a position inside the map but
    // a column just past it.
    int firstJ = other.width, lastJ = -1;
    for (int j = 0; j < other.width; ++j)
    {
        const float position = static_cast<float>(j) + at.x;
        const int column = shiftX + j;
        if (position >= 0.0f && position < static_cast<float>(width) && column >= 0 && column < width)
        {
            firstJ = std::min(firstJ, j);
            lastJ = j;
        }
    }
    for (int i = static_cast<int>(firstI); i <= static_cast<int>(lastI) && firstJ <= lastJ; ++i)
    {
        const float row = static_cast<float>(i) + at.y;
        // The exact row test. It removes the spare rows, and since each target row belongs to one
        // band only, separate bands never write the same row. A row position that is NaN fails the
        // negated comparison and is skipped.
        if (!(row >= 0.0f && row < static_cast<float>(height)) || truncateToInt(row) < firstRow ||
            truncateToInt(row) > lastRow)
            continue;
        uint8_t* v = getRow(truncateToInt(row)) + shiftX;
        const uint8_t* o = other.getRow(i);
        for (int j = firstJ; j <= lastJ; ++j)
            v[j] = unionOf(v[j], o[j]);
    }
}

void SxImageAlphaByte::fillRect(const SxBounds& box, uint8_t value)
{
    fillBox(data, width, height, box, value);
}

SxBounds SxImageAlphaByte::getBoundsAbove(uint8_t threshold) const
{
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = getRow(y);
        int first = 0;
        while (first < width && row[first] <= threshold)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        // Needs no lower limit, because it stops at `first` at the latest.
        while (row[last] <= threshold)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return { static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom) };
}

void SxImageAlphaByte::copyFrom(const SxImageAlphaByte& source)
{
    PixelCopy::copyFrom(view(), source.view());
}

void SxImageAlphaByte::copyRegionFrom(const SxImageAlphaByte& source, SxBounds& sourceBox, juce::Point<float> at)
{
    sourceBox = { static_cast<float>(truncateToInt(sourceBox.left)), static_cast<float>(truncateToInt(sourceBox.top)),
                  static_cast<float>(truncateToInt(sourceBox.right)),
                  static_cast<float>(truncateToInt(sourceBox.bottom)) };
    PixelCopy::copyRegion(view(), source.view(), sourceBox, at);
}

void SxImageAlphaByte::plotLinePixel(uint8_t value, int x, int y, int intensity)
{
    if (intensity != 255 && x >= 0 && y >= 0 && x < width && y < height)
        getRow(y)[x] = value;
}

void SxImageAlphaByte::drawThinLine(juce::Point<float> a, juce::Point<float> b, uint8_t value)
{
    const int x0 = truncateToInt(a.x), y0 = truncateToInt(a.y);
    const int x1 = truncateToInt(b.x), y1 = truncateToInt(b.y);
    const auto setInside = [this, value](int64_t x, int64_t y)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            getRow(static_cast<int>(y))[x] = value;
    };
    // Must come before the walk: with equal end points the span it divides by would be 0.
    if (x0 == x1 && y0 == y1)
    {
        setInside(x0, y0);
        return;
    }
    // Steps along the major axis; the minor coordinate is found by integer
    // division of the accumulated slope and kept between the end points. Steps
    // outside the map set nothing, so the walk starts and ends at its edges.
    const auto walk = [](int64_t major0, int64_t minor0, int64_t major1, int64_t minor1, int64_t majorSize, auto&& set)
    {
        const int64_t minorSpan = minor1 - minor0, majorSpan = major1 - major0;
        const int64_t low = std::min(minor0, minor1), high = std::max(minor0, minor1);
        const int64_t first = std::max<int64_t>(std::min(major0, major1), 0);
        const int64_t last = std::min(std::max(major0, major1), majorSize - 1);
        // Both factors can need more than 32 bits, so their product may not fit 64. From (0, 0) to
        // (4, 2), f runs 0, 2, 4, 6, 8 and the rows are 0, 0, 1, 1, 2. The division cuts toward
        // the first point's side, so swapping the ends gives 0, 1, 1, 2, 2.
        __int128 f = static_cast<__int128>(first - major0) * minorSpan;
        for (int64_t major = first; major <= last; ++major, f += minorSpan)
        {
            const int64_t minor = minor0 + static_cast<int64_t>(f / majorSpan);
            if (minor >= low && minor <= high)
                set(major, minor);
        }
    };
    // The axis with the larger span is the major one, so there is no gap along the line; a steep
    // line is walked by rows, with the coordinates swapped back in setInside.
    if (std::abs(int64_t { x1 } - x0) < std::abs(int64_t { y1 } - y0))
        walk(y0, x0, y1, x1, height, [&](int64_t y, int64_t x) { setInside(x, y); });
    else
        walk(x0, y0, x1, y1, width, [&](int64_t x, int64_t y) { setInside(x, y); });
}

void SxImageAlphaByte::drawLine(juce::Point<float> a, juce::Point<float> b, uint8_t value, float thickness)
{
    if (thickness == 1.0f)
    {
        drawThinLine(a, b, value);
        return;
    }
    // Anti-aliased thick-line rasterizer (Zingl); every pixel it would plot with
    // an intensity other than 255 (none) is set solid. It walks the whole line,
    // so end points absurdly far outside any image draw nothing.
    constexpr float farOutside = 1 << 20;
    // The limit also keeps dx and dy small enough for the doubled error terms below, and the
    // negated comparison turns NaN away.
    for (const float c : { a.x, a.y, b.x, b.y })
        if (!(std::abs(c) < farOutside))
            return;
    int x0 = truncateToInt(a.x), y0 = truncateToInt(a.y);
    const int x1 = truncateToInt(b.x), y1 = truncateToInt(b.y);
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    // A line of a single point has no length; 1 avoids a division by 0.
    const float ed = dx + dy == 0 ? 1.0f : std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
    // The reach to the side, compared with |e| / ed: thickness 3 gives 2. An error at that reach
    // would have intensity 255, the value plotLinePixel leaves out.
    const float wd = (thickness + 1.0f) / 2.0f;
    const auto plot = [&](int x, int y, int e)
    {
        const float intensity = std::max(0.0f, 255.0f * (static_cast<float>(std::abs(e)) / ed - wd + 1.0f));
        plotLinePixel(value, x, y, truncateToInt(intensity));
    };
    for (;;)
    {
        plot(x0, y0, err - dx + dy);
        int e2 = err;
        const int x2 = x0;
        // The step in x. Before it, pixels are added in the y direction until the error reaches ed
        // * wd; the end test follows them, so the last column gets its side pixels as well.
        if (2 * e2 >= -dx)
        {
            int y2 = y0;
            for (e2 += dy; static_cast<float>(e2) < ed * wd && (y1 != y2 || dx > dy); e2 += dx)
                plot(x0, y2 += sy, e2);
            if (x0 == x1)
                break;
            e2 = err;
            err -= dy;
            x0 += sx;
        }
        // The step in y, which may follow an x step in the same pass and so move diagonally. It
        // uses the error and the column from before that step, which is why e2 was restored and x2
        // saved.
        if (2 * e2 <= dy)
        {
            int x3 = x2;
            for (e2 = dx - e2; static_cast<float>(e2) < ed * wd && (x1 != x3 || dx < dy); e2 += dy)
                plot(x3 += sx, y0, e2);
            if (y0 == y1)
                break;
            err += dx;
            y0 += sy;
        }
    }
}
