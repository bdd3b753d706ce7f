#include "SxImageAlphaByte.h"
#include "SxImageShort.h"

#include "FloatToInt.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
    constexpr size_t maxRegions = 1000;
    constexpr int floodFillThreshold = 100;

    SxBounds seedBox(int seedX, int seedY)
    {
        return SxBounds(float(seedX), float(seedY), float(seedX), float(seedY));
    }

    struct FillPoint
    {
        int x, y;
    };

    // Scanline fill of the 4-connected area around a seed. `area.fillable(i)` says whether the
    // pixel at index i belongs to the area and is not filled yet, `area.fill(i)` fills it. The
    // stack holds the first pixel of every run met in the rows above and below a filled run.
    template <typename Area> SxBounds scanlineFill(int width, int height, int seedX, int seedY, Area& area)
    {
        if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
            return seedBox(seedX, seedY);
        int left = seedX, right = seedX, top = seedY, bottom = seedY;
        std::vector<FillPoint> stack { { seedX, seedY } };
        const int64_t maxTaken = int64_t(width) * height;
        for (int64_t taken = 0; !stack.empty() && taken < maxTaken; ++taken)
        {
            const FillPoint p = stack.back();
            stack.pop_back();
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);

            const size_t row = size_t(p.y) * size_t(width);
            const bool hasAbove = p.y > 0;
            const bool hasBelow = p.y < height - 1;
            bool inRunAbove = false, inRunBelow = false;
            const auto visitNeighbours = [&](int x)
            {
                if (hasAbove)
                {
                    const bool fillable = area.fillable(row - size_t(width) + size_t(x));
                    if (fillable && !inRunAbove)
                        stack.push_back({ x, p.y - 1 });
                    inRunAbove = fillable;
                }
                if (hasBelow)
                {
                    const bool fillable = area.fillable(row + size_t(width) + size_t(x));
                    if (fillable && !inRunBelow)
                        stack.push_back({ x, p.y + 1 });
                    inRunBelow = fillable;
                }
            };

            for (int x = p.x; x < width && area.fillable(row + size_t(x)); ++x)
            {
                area.fill(row + size_t(x));
                right = std::max(right, x);
                visitNeighbours(x);
            }
            inRunAbove = inRunBelow = false;
            for (int x = p.x - 1; x >= 0 && area.fillable(row + size_t(x)); --x)
            {
                area.fill(row + size_t(x));
                left = std::min(left, x);
                visitNeighbours(x);
            }
        }
        return SxBounds(float(left), float(top), float(right), float(bottom));
    }

    struct LabelArea
    {
        const uint8_t* source;
        int16_t* labels;
        int threshold;
        int16_t label;

        bool fillable(size_t i) const { return source[i] >= threshold && labels[i] == 0; }
        void fill(size_t i) const { labels[i] = label; }
    };

    // Source values 100..255 rescaled to 1..255, so that every filled pixel is non-zero.
    std::array<uint8_t, 256> makeFillValues()
    {
        std::array<uint8_t, 256> values {};
        for (int s = floodFillThreshold; s < 256; ++s)
        {
            const int v = int(float(s - floodFillThreshold) / 155.0f * 255.0f);
            values[size_t(s)] = uint8_t(v == 255 ? 255 : v + 1);
        }
        return values;
    }

    const std::array<uint8_t, 256> fillValues = makeFillValues();

    struct MaskArea
    {
        const uint8_t* source;
        uint8_t* destination;

        bool fillable(size_t i) const { return source[i] >= floodFillThreshold && destination[i] == 0; }
        void fill(size_t i) const { destination[i] = fillValues[source[i]]; }
    };

    bool sameSize(const SxImageAlphaByte& image, int width, int height)
    {
        return image.width == width && image.height == height;
    }
} // namespace

SxBounds SxImageAlphaByte::floodFillLabels(SxImageShort& labels, int threshold, int seedX, int seedY,
                                           int16_t label) const
{
    if (labels.width != width || labels.height != height || label == 0)
        return seedBox(seedX, seedY);
    LabelArea area { data, labels.data, threshold, label };
    return scanlineFill(width, height, seedX, seedY, area);
}

SxBounds SxImageAlphaByte::floodFill(SxImageAlphaByte& destination, int seedX, int seedY) const
{
    if (!sameSize(destination, width, height))
        return seedBox(seedX, seedY);
    MaskArea area { data, destination.data };
    return scanlineFill(width, height, seedX, seedY, area);
}

void SxImageAlphaByte::findBlobs(SxImageShort* labels, std::vector<SxBounds>& regionBoxes,
                                 std::vector<juce::Point<float>>& regionSeeds, int threshold) const
{
    if (width <= 0 || height <= 0)
        return;
    std::unique_ptr<SxImageShort> privateLabels;
    if (labels == nullptr)
    {
        privateLabels = std::make_unique<SxImageShort>(width, height);
        labels = privateLabels.get();
    }
    else if (labels->width != width || labels->height != height)
        return;
    else
        std::fill(labels->data, labels->data + size_t(width) * size_t(height), int16_t(0));

    int16_t nextLabel = 1;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = data + size_t(y) * size_t(width);
        const int16_t* labelRow = labels->data + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            if (regionBoxes.size() >= maxRegions)
                return;
            if (row[x] >= threshold && labelRow[x] == 0)
            {
                regionBoxes.push_back(floodFillLabels(*labels, threshold, x, y, nextLabel++));
                regionSeeds.push_back({ float(x), float(y) });
            }
        }
    }
}

void SxImageAlphaByte::copyLabelledRegion(const SxImageShort& labels, int16_t label, const SxBounds& box,
                                          SxImageAlphaByte& destination, juce::Point<int> at) const
{
    if (labels.width != width || labels.height != height)
        return;
    const int left = truncateToInt(box.left), top = truncateToInt(box.top);
    const int firstX = std::max({ left, 0, left - at.x }), firstY = std::max({ top, 0, top - at.y });
    const int lastX = std::min({ truncateToInt(box.right), width - 1, left - at.x + destination.width - 1 });
    const int lastY = std::min({ truncateToInt(box.bottom), height - 1, top - at.y + destination.height - 1 });
    for (int y = firstY; y <= lastY; ++y)
    {
        const uint8_t* source = getRow(y);
        const int16_t* labelRow = labels.getRow(y);
        uint8_t* target = destination.getRow(y - top + at.y);
        for (int x = firstX; x <= lastX; ++x)
            if (labelRow[x] == label)
                target[x - left + at.x] = fillValues[source[x]];
    }
}

void SxImageAlphaByte::binarize()
{
    uint8_t* p = data;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        p[i] = p[i] >= 128 ? 255 : 0;
}
