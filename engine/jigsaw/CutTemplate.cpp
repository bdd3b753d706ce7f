#include "CutTemplate.h"

#include "RenderWorkers.h"
#include "Resampling.h"
#include "ResourcePack.h"
#include "SxPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    enum class Placement
    {
        grid,
        offsetRows,
        centred
    };

    // Per style: the sheet, the scale c = slope * z + base, the overlaps e and f
    // and the phases g and h in sheet pixels at scale 1, and how copies are laid.
    // Styles whose phases equal their overlaps centre the repeated pattern.
    struct StyleRow
    {
        const char* sheet;
        float slope;
        float base;
        float overlapX;
        float overlapY;
        float phaseX;
        float phaseY;
        bool phasesAreOverlaps;
        Placement placement;
    };

    const StyleRow styleRows[] = {
        { "Puzzle 1_Tile", 0.5f, 0.4f, 720.0f, 761.0f, 0.0f, 0.0f, true, Placement::grid },
        { "Puzzle 2_Tile", 0.5f, 0.4f, 600.0f, 558.0f, 0.0f, 0.0f, true, Placement::grid },
        { "Puzzle 3_Tile", 0.55f, 0.45f, -97.0f, 415.0f, 0.0f, 0.0f, false, Placement::offsetRows },
        { "Puzzle 4_Tile", 0.65f, 0.3f, 377.0f, 377.0f, 400.0f, 400.0f, false, Placement::grid },
        { "Puzzle 5_Round", 1.15f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, false, Placement::centred },
        { "Puzzle 6_Tile", 0.75f, 0.4f, 1920.0f, 826.0f, 1000.0f, 410.0f, false, Placement::grid },
    };

    const StyleRow& rowOf(int style)
    {
        return styleRows[std::clamp(style, 0, 5)];
    }

    // The template's size for a preview of w x h pixels: 5000 on the longer
    // side, unscaled when the preview is one pixel wide or high.
    juce::Point<int> templateSize(int previewWidth, int previewHeight)
    {
        const float a = static_cast<float>(previewWidth - 1);
        const float b = static_cast<float>(previewHeight - 1);
        float x0 = 0.0f, y0 = 0.0f, x1 = a, y1 = b;
        if (a != 0.0f && b != 0.0f)
        {
            float th = b * 4999.0f / a;
            float tw = 4999.0f;
            if (th > 4999.0f)
            {
                th = 4999.0f;
                tw = a * 4999.0f / b;
            }
            x0 = (4999.0f - tw) * 0.5f;
            x1 = x0 + tw;
            y0 = (4999.0f - th) * 0.5f;
            y1 = y0 + th;
        }
        return { static_cast<int>(x1 - x0 + 1.0f), static_cast<int>(y1 - y0 + 1.0f) };
    }

    // Where the copies of the sheet go, in the order they are laid.
    using Corners = std::vector<juce::Point<int>>;

    // Unites the copies into the template, the rows in bands on the render workers; every pixel
    // takes its copies in the listed order.
    void layCopies(SxImageAlphaByte& cutTemplate, const SxImageAlphaByte& sheet, const Corners& corners)
    {
        RenderWorkers::forEachBand(PixelRegion::whole(cutTemplate.width, cutTemplate.height),
                                   [&](int firstRow, int lastRow)
                                   {
                                       for (const juce::Point<int>& corner : corners)
                                           cutTemplate.uniteAt(sheet, corner.toFloat(), firstRow, lastRow);
                                   });
    }

    // Whether copies of the sheet at these steps cover the template no more than
    // a bounded number of times over, so that a sheet barely larger than its
    // overlaps cannot turn into millions of copies.
    bool stepsAreReasonable(const SxImageAlphaByte& t, const SxImageAlphaByte& sheet, float stepX, float stepY)
    {
        constexpr double maximumCoverage = 16.0;
        const double copies =
            (static_cast<double>(t.width) / stepX + 2.0) * (static_cast<double>(t.height) / stepY + 2.0);
        const double sheetPixels = static_cast<double>(sheet.width) * static_cast<double>(sheet.height);
        return copies * sheetPixels <= maximumCoverage * (static_cast<double>(t.width) * t.height + 1.0e6);
    }

    // Copies at every column and row step; none when the sheet is not larger
    // than its overlaps.
    void placeGrid(SxImageAlphaByte& t, const SxImageAlphaByte& sheet, const StyleRow& row, float c)
    {
        const float e = row.overlapX * c, f = row.overlapY * c;
        const float stepX = static_cast<float>(sheet.width) - e;
        const float stepY = static_cast<float>(sheet.height) - f;
        const int iX = static_cast<int>(stepX), iY = static_cast<int>(stepY);
        if (iX < 1 || iY < 1 || !stepsAreReasonable(t, sheet, stepX, stepY))
            return;
        const int rX = t.width % iX, rY = t.height % iY;
        int firstX, firstY;
        if (row.phasesAreOverlaps)
        {
            firstX = static_cast<int>(-e - static_cast<float>(iX - rX) * 0.5f);
            firstY = static_cast<int>(-f - static_cast<float>(iY - rY) * 0.5f);
        }
        else
        {
            const int g = static_cast<int>(row.phaseX * c), h = static_cast<int>(row.phaseY * c);
            firstX =
                static_cast<int>(static_cast<float>(static_cast<int>(-e - static_cast<float>(g - rX) * 0.5f)) - stepX);
            firstY =
                static_cast<int>(static_cast<float>(static_cast<int>(-f - static_cast<float>(h - rY) * 0.5f)) - stepY);
        }
        Corners corners;
        for (int x = firstX; x < t.width; x = static_cast<int>(static_cast<float>(x) + stepX))
            for (int y = firstY; y < t.height; y = static_cast<int>(static_cast<float>(y) + stepY))
                corners.push_back({ x, y });
        layCopies(t, sheet, corners);
    }

    // Rows half a sheet period apart, starting alternately a quarter step to the
    // right and to the left; none when the steps would not advance.
    void placeOffsetRows(SxImageAlphaByte& t, const SxImageAlphaByte& sheet, const StyleRow& row, float c)
    {
        const float e = row.overlapX * c, f = row.overlapY * c;
        const float sh = static_cast<float>(sheet.height);
        const float rowStep = (sh - f) * 0.5f;
        const float stepX = static_cast<float>(sheet.width) - e;
        if (!(stepX >= 1.0f && rowStep >= 1.0f) || !stepsAreReasonable(t, sheet, stepX, rowStep))
            return;
        int q = static_cast<int>(stepX * 0.25f);
        Corners corners;
        for (int y = static_cast<int>(-f - sh * 0.5f); y < t.height;
             y = static_cast<int>(static_cast<float>(y) + rowStep))
        {
            for (int x = static_cast<int>(static_cast<float>(q) - sh * 0.5f); x < t.width;
                 x = static_cast<int>(static_cast<float>(x) + stepX))
                corners.push_back({ x, y });
            q = -q;
        }
        layCopies(t, sheet, corners);
    }

    void placeCentred(SxImageAlphaByte& t, const SxImageAlphaByte& sheet, float c)
    {
        const SxPlacement placement({ static_cast<float>(t.width) * 0.5f, static_cast<float>(t.height) * 0.5f },
                                    { static_cast<float>(sheet.width) * c, static_cast<float>(sheet.height) * c }, 0.0);
        SxBounds destination = placement.getBounds();
        SxBounds source(0.0f, 0.0f, static_cast<float>(sheet.width - 1), static_cast<float>(sheet.height - 1));
        t.drawScaled(sheet, source, destination, ScaleFilter::bilinear);
    }

    // Lays the sheet's copies into the template; nothing when the sheet cannot be used.
    void placeSheet(SxImageAlphaByte& t, SxImageAlphaByte& sheet, const StyleRow& row, float c)
    {
        if (sheet.isEmpty())
            return;
        if (row.placement == Placement::centred)
        {
            placeCentred(t, sheet, c);
            return;
        }
        const int64_t width = static_cast<int64_t>(static_cast<float>(sheet.width) * c);
        const int64_t height = static_cast<int64_t>(static_cast<float>(sheet.height) * c);
        if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX ||
            !sheet.resize(static_cast<int>(width), static_cast<int>(height), ScaleFilter::bilinear))
            return;
        if (row.placement == Placement::grid)
            placeGrid(t, sheet, row, c);
        else
            placeOffsetRows(t, sheet, row, c);
    }

    // Shrinks the content towards the centre, leaving a zero border of the
    // fraction d on every side.
    SxImageAlphaByte* withBorder(SxImageAlphaByte* t, float d)
    {
        SxRef<SxImageAlphaByte> bordered =
            SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(t->width, t->height));
        if (!bordered)
        {
            t->release();
            return nullptr;
        }
        // An inset of half the side or more leaves no content at all.
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        SxBounds source(0.0f, 0.0f, w - 1.0f, h - 1.0f);
        SxBounds destination(w * d, h * d, (1.0f - d) * w - 1.0f, (1.0f - d) * h - 1.0f);
        if (d < 0.5f && static_cast<int>(destination.right) >= static_cast<int>(destination.left) &&
            static_cast<int>(destination.bottom) >= static_cast<int>(destination.top))
            bordered->drawScaled(*t, source, destination, ScaleFilter::bilinear);
        t->release();
        return bordered.detach();
    }
} // namespace

const char* getCutSheetName(int style)
{
    return rowOf(style).sheet;
}

SxImageAlphaByte* buildCutTemplate(const CutTemplateSettings& settings, SxImageAlphaByte* sheetReference)
{
    const SxRef<SxImageAlphaByte> sheet = SxRef<SxImageAlphaByte>::adopt(sheetReference);
    const StyleRow& row = rowOf(settings.style);
    const float z = std::isnan(settings.tileSize) ? 0.0f : std::clamp(settings.tileSize, 0.0f, 1.0f);
    const float c = row.slope * z + row.base;

    if (settings.previewWidth < 1 || settings.previewHeight < 1)
        return nullptr;
    const auto size = templateSize(settings.previewWidth, settings.previewHeight);
    SxImageAlphaByte* cutTemplate = SxImageAlphaByte::create(size.x, size.y);
    if (cutTemplate == nullptr)
        return nullptr;

    if (sheet)
        placeSheet(*cutTemplate, *sheet, row, c);

    const float d = settings.tileInset * 0.125f;
    if (d > 0.005f)
        return withBorder(cutTemplate, d);
    return cutTemplate;
}

SxImageAlphaByte* buildCutTemplate(const CutTemplateSettings& settings)
{
    return buildCutTemplate(settings, getResourcePackAlphaImage("Puzzle_Shapes", getCutSheetName(settings.style)));
}
