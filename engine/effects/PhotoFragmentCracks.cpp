#include "PhotoFragmentCracks.h"

#include "SeededRandom.h"
#include "SxImageShort.h"

#include <utility>

namespace PhotoFragmentCracks
{
    namespace
    {
        constexpr float crackThickness = 3.0f;
        constexpr int regionThreshold = 200;
        constexpr int minimumExtent = 21;

        // Region labels: the region being cut out, and every region already cut out.
        constexpr int16_t currentRegion = 1;
        constexpr int16_t finishedRegion = -1;

        // A point on edge 0 left, 1 top, 2 right or 3 bottom; r places its free coordinate.
        juce::Point<float> pointOnEdge(int edge, float r, float width, float height)
        {
            const float across = width * r + 30.0f - 60.0f;
            const float down = height * r + 30.0f - 60.0f;
            switch (edge)
            {
            case 0:
                return { 0.0f, down };
            case 1:
                return { across, 0.0f };
            case 2:
                return { width - 1.0f, down };
            default:
                return { across, height - 1.0f };
            }
        }

        // Two different choices out of count: the first, then the second drawn until it differs.
        std::pair<int, int> drawDifferentPair(int count)
        {
            const int first = randomIndex(nextTileRandomFloat(), count);
            int second = randomIndex(nextTileRandomFloat(), count);
            while (second == first)
                second = randomIndex(nextTileRandomFloat(), count);
            return { first, second };
        }

        // The pixels of the current region inside its box are marked finished in the label map; with
        // keepOutline they also become 255 in a new outline of the box's size (null when it cannot be made).
        SxRef<SxImageAlphaByte> cutOutRegion(SxImageShort& labels, const SxBounds& box, bool keepOutline)
        {
            const int left = int(box.left);
            const int top = int(box.top);
            SxRef<SxImageAlphaByte> outline;
            if (keepOutline)
                outline = SxRef<SxImageAlphaByte>::adopt(
                    SxImageAlphaByte::create(int(box.right - box.left + 1.0f), int(box.bottom - box.top + 1.0f)));
            for (int y = top; float(y) <= box.bottom; ++y)
            {
                int16_t* row = labels.getRow(y);
                uint8_t* out = outline ? outline->getRow(y - top) : nullptr;
                for (int x = left; float(x) <= box.right; ++x)
                {
                    if (row[x] != currentRegion)
                        continue;
                    row[x] = finishedRegion;
                    if (out != nullptr)
                        out[x - left] = 255;
                }
            }
            return outline;
        }
    } // namespace

    std::vector<Crack> drawCracks(int pattern, int width, int height)
    {
        const int edgeCrackCount = int(nextTileRandomFloat() * 5.0f + 2.0f);
        const bool acrossOrDown = pattern == 0 || pattern == 1;
        const int count = acrossOrDown ? int(nextTileRandomFloat() * 3.0f + 2.0f) : edgeCrackCount;
        const float w = float(width);
        const float h = float(height);

        std::vector<Crack> cracks;
        for (int i = 0; i < count; ++i)
        {
            const auto [a, b] = drawDifferentPair(acrossOrDown ? 2 : 4);
            // Across: the left (0) or right (2) edge; down: the top (1) or bottom (3) one.
            const int startEdge = acrossOrDown ? a * 2 + pattern : a;
            const int endEdge = acrossOrDown ? b * 2 + pattern : b;
            const juce::Point<float> start = pointOnEdge(startEdge, nextTileRandomFloat(), w, h);
            cracks.push_back({ start, pointOnEdge(endEdge, nextTileRandomFloat(), w, h) });
        }
        return cracks;
    }

    void cutCracks(SxImageAlphaByte& mask, const std::vector<Crack>& cracks)
    {
        for (const Crack& crack : cracks)
            mask.drawLine(crack.start, crack.end, 0, crackThickness);
    }

    std::vector<Region> findFragmentRegions(const SxImageAlphaByte& mask)
    {
        std::vector<Region> regions;
        SxImageShort labels(mask.width, mask.height);
        if (labels.isEmpty())
            return regions;
        // Each region is labelled and cut out before the scan goes on, so one label serves however many
        // regions the mask holds.
        for (int y = 0; y < mask.height; ++y)
        {
            const uint8_t* row = mask.getRow(y);
            for (int x = 0; x < mask.width; ++x)
            {
                if (row[x] <= regionThreshold || labels.getRow(y)[x] != 0)
                    continue;
                const SxBounds box = mask.floodFillLabels(labels, regionThreshold, x, y, currentRegion);
                const bool kept = int(box.right - box.left + 1.0f) >= minimumExtent &&
                                  int(box.bottom - box.top + 1.0f) >= minimumExtent;
                SxRef<SxImageAlphaByte> outline = cutOutRegion(labels, box, kept);
                if (outline)
                    regions.push_back({ box, std::move(outline) });
            }
        }
        return regions;
    }
} // namespace PhotoFragmentCracks
