#include "BevelHeightMap.h"

#include "SxImageAlphaByte.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr uint8_t edgeFlag = 255;

    inline uint8_t edgeAt(const uint8_t* above, const uint8_t* at, const uint8_t* below, int x, int first, int last)
    {
        if (at[x] < 128)
            return 0;
        for (int i = first; i <= last; ++i)
            if (above[i] < 128 || below[i] < 128 || (i != x && at[i] < 128))
                return edgeFlag;
        return 0;
    }

    // The cone: the value an edge pixel dx columns and dy rows away contributes, for |dx|, |dy| up
    // to `reach`. It is symmetric in both offsets, so only non-negative offsets are stored.
    class ConeTable
    {
    public:
        ConeTable(int radius, int reach) : reach(reach), values(size_t(reach + 1) * size_t(reach + 1))
        {
            const double r2 = double(radius) * double(radius);
            for (int dy = 0; dy <= reach; ++dy)
            {
                const double ey = dy >= 1 ? dy - 0.5 : 0.0;
                for (int dx = 0; dx <= reach; ++dx)
                {
                    const double ex = dx >= 1 ? dx - 0.5 : 0.0;
                    const double w = (ex * ex + ey * ey) / r2;
                    values[size_t(dy) * (reach + 1) + dx] = w < 1.0 ? uint8_t((1.0 - std::sqrt(w)) * 255.0) : 0;
                }
            }
        }

        const uint8_t* row(int dy) const { return &values[size_t(dy) * (reach + 1)]; }

    private:
        const int reach;
        std::vector<uint8_t> values;
    };

    // Builds the map row by row. `reach` is the radius, limited to the image's larger side: edge
    // pixels never lie further away than that, so a larger reach would change nothing but memory.
    class BevelMapBuilder
    {
    public:
        BevelMapBuilder(const uint8_t* source, int width, int height, int radius)
            : source(source), width(width), height(height), radius(radius),
              reach(std::min(radius, std::max(width, height))), cone(radius, reach),
              flagStorage(size_t(reach + 1) * size_t(width)), flagRows(size_t(reach + 1)),
              nearest(size_t(width) + 2 * size_t(reach), reach + 2)
        {
            for (int i = 0; i <= reach; ++i)
                flagRows[size_t(i)] = &flagStorage[size_t(i) * width];
        }

        // Writes the distance values of every row through writeRow(y, distances).
        template <typename RowWriter> void build(RowWriter&& writeRow)
        {
            std::vector<uint8_t> distances(static_cast<size_t>(width));
            int* columnNearest = nearest.data() + reach;
            for (int r = 0; r < reach; ++r)
                computeFlags(r, flagRows[size_t(r)], r > 0 ? flagRows[size_t(r - 1)] : nullptr);
            for (int c = 0; c < width; ++c)
                columnNearest[c] = -reach - 7;
            for (int r = reach - 1; r >= 0; --r)
                for (int c = 0; c < width; ++c)
                    if (flagRows[size_t(r)][c] != 0)
                        columnNearest[c] = r + 1;

            for (int y = 0; y < height; ++y)
            {
                computeFlags(y + reach, flagRows[size_t(reach)], flagRows[size_t(reach - 1)]);
                updateNearest(columnNearest);
                scanRow(columnNearest, distances.data());
                writeRow(y, distances.data());
                rotateRowPointers(flagRows.data(), reach + 1);
            }
        }

    private:
        const uint8_t* row(int y) const { return source + size_t(y) * width; }

        // Edge flags of row r. The last row repeats the flags of the row above it (none while that
        // row lies within the radius of the top); rows below the image never lie nearer than the
        // last row, which carries the same flags, so they are left empty.
        void computeFlags(int r, uint8_t* flags, const uint8_t* flagsAbove) const
        {
            if (r < height - 1 || r == 0)
                markEdgeRow(flags, row(std::max(r - 1, 0)), row(r), row(height == 1 ? 0 : r + 1), width);
            else if (r == height - 1 && r >= radius)
                std::memcpy(flags, flagsAbove, size_t(width));
            else
                std::memset(flags, 0, size_t(width));
        }

        // Moves every column's nearest edge row (relative offset, positive below, -reach - 1 for
        // none) down to the next row; flagRows[i] holds the flags of row y + i.
        void updateNearest(int* columnNearest) const
        {
            const uint8_t* const* flags = flagRows.data();
            for (int c = 0; c < width; ++c)
            {
                const int g = columnNearest[c];
                int next;
                if (g >= 1)
                    next = g - 1;
                else if (g <= -reach)
                    next = flags[reach][c] != 0 ? reach : g - 1;
                else if (flags[-g][c] != 0)
                    next = -g;
                else
                    next = flags[1 - g][c] != 0 ? 1 - g : g - 1;
                columnNearest[c] = std::max(next, -reach - 1);
            }
        }

        // The largest cone value over the columns around every x. The scan only looks right of x
        // when the last maximum lies at or right of x (columns to the left only lose by moving
        // right), and jumps over stretches without any edge within reach.
        void scanRow(const int* columnNearest, uint8_t* distances) const
        {
            int lastMaximum = -1;
            bool afterZero = true;
            for (int x = 0; x < width;)
            {
                const int from = afterZero || lastMaximum >= x ? x : x - reach;
                int best = 0;
                for (int c = from; c <= x + reach; ++c)
                {
                    const int a = columnNearest[c];
                    if (a < -reach || a > reach)
                        continue;
                    const int value = cone.row(std::abs(a))[std::abs(c - x)];
                    if (value > 0 && value >= best)
                    {
                        best = value;
                        lastMaximum = c;
                    }
                }
                distances[x] = uint8_t(best);
                afterZero = best == 0;
                if (!afterZero)
                {
                    ++x;
                    continue;
                }
                int next = x + 1;
                while (next < width && columnNearest[next] < -reach)
                    ++next;
                const int resume = next >= width ? width : next - reach;
                if (resume > x + 1)
                {
                    std::memset(distances + x + 1, 0, size_t(resume - x - 1));
                    x = resume;
                }
                else
                    ++x;
            }
        }

        const uint8_t* const source;
        const int width, height, radius, reach;
        const ConeTable cone;
        std::vector<uint8_t> flagStorage;
        std::vector<uint8_t*> flagRows;
        std::vector<int> nearest;
    };
} // namespace

float SxBevelCallback::bevelProfile(float t, float, float, float) const
{
    return t;
}

void markEdgeRow(uint8_t* output, const uint8_t* above, const uint8_t* at, const uint8_t* below, int width)
{
    if (width <= 0)
        return;
    if (width == 1)
    {
        output[0] = at[0] >= 128 && (above[0] < 128 || below[0] < 128) ? edgeFlag : 0;
        return;
    }
    output[0] = edgeAt(above, at, below, 0, 0, 1);
    for (int x = 1; x < width - 1; ++x)
    {
        const uint8_t m = std::min(
            { above[x - 1], above[x], above[x + 1], at[x - 1], at[x + 1], below[x - 1], below[x], below[x + 1] });
        output[x] = at[x] >= 128 && m < 128 ? edgeFlag : 0;
    }
    output[width - 1] = edgeAt(above, at, below, width - 1, width - 2, width - 1);
}

void rotateRowPointers(uint8_t** rows, int count)
{
    if (count > 1)
        std::rotate(rows, rows + 1, rows + count);
}

void makeBevelHeightMap(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius,
                        const SxBevelCallback* profile)
{
    const int width = source.width;
    const int height = source.height;
    if (width < 1 || height < 1 || destination.width != width || destination.height != height)
        return;
    if (radius <= 0)
    {
        if (&source != &destination)
            std::memcpy(destination.data, source.data, size_t(width) * size_t(height));
        return;
    }

    std::vector<uint8_t> privateCopy;
    const uint8_t* pixels = source.data;
    if (&source == &destination)
    {
        privateCopy.assign(source.data, source.data + size_t(width) * size_t(height));
        pixels = privateCopy.data();
    }

    BevelMapBuilder builder(pixels, width, height, radius);
    builder.build(
        [&](int y, const uint8_t* distances)
        {
            const uint8_t* sourceRow = pixels + size_t(y) * width;
            uint8_t* out = destination.data + size_t(y) * width;
            for (int x = 0; x < width; ++x)
            {
                const int s = sourceRow[x];
                int j = std::max(int(distances[x]), s);
                if (profile != nullptr && s != 255)
                {
                    const float t = profile->bevelProfile(float(j) / 255.0f, float(x), float(y), 1.0f);
                    j = int(std::clamp(t, 0.0f, 1.0f) * 255.0f);
                }
                out[x] = uint8_t(float(255 - s) / 255.0f * float(j));
            }
        });
}
