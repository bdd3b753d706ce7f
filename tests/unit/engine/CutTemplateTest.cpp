/*
 * Checks buildCutTemplate, which lays copies of a shape sheet over a large template where bright
 * pixels belong to pieces and dark ones to cuts and borders. Plain or striped sheets are used
 * where positions must be exact, and sheets drawn by ShapeSheets where the real patterns matter.
 * The finished template is compared by bytes or single pixels, or split into regions with
 * findBlobs to count and measure its pieces. The last tests look at the sheets themselves: whether
 * they repeat at the distance at which copies are laid, and whether they survive PNG encoding.
 */
#include "CutTemplate.h"
#include "RenderWorkers.h"
#include "ResourcePack.h"
#include "ShapeSheets.h"
#include "SxImageShort.h"
#include "SxPlacement.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
    using Ref = SxRef<SxImageAlphaByte>;

    // The single memcpy relies on one byte per pixel and on rows without gaps in both images.
    SxImageAlphaByte* sheetFromGrey(const ShapeSheets::GreyImage& grey)
    {
        SxImageAlphaByte* sheet = SxImageAlphaByte::create(grey.width, grey.height);
        std::memcpy(sheet->data, grey.pixels.data(), grey.pixels.size());
        return sheet;
    }

    // The style's sheet as the generator draws it into the resource pack.
    SxImageAlphaByte* drawnSheet(int style)
    {
        return sheetFromGrey(ShapeSheets::drawSheet(style));
    }

    SxImageAlphaByte* filledSheet(int width, int height, uint8_t value)
    {
        SxImageAlphaByte* sheet = SxImageAlphaByte::create(width, height);
        std::memset(sheet->data, value, static_cast<size_t>(width) * static_cast<size_t>(height));
        return sheet;
    }

    // The returned reference is empty when the builder gives null, so tests check it before
    // reading pixels. The sheet may be null too. Each call gets a newly made sheet, and no test
    // touches it afterwards.
    Ref build(int style, float size, float inset, int width, int height, SxImageAlphaByte* sheet)
    {
        return Ref::adopt(buildCutTemplate({ style, size, inset, width, height }, sheet));
    }

    bool allValuesAre(const SxImageAlphaByte& image, uint8_t value)
    {
        const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        return std::all_of(image.data, image.data + count, [value](uint8_t v) { return v == value; });
    }

    bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.data, b.data, static_cast<size_t>(a.width) * static_cast<size_t>(a.height)) == 0;
    }

    // Pixel counts of the regions that the piece extraction would find.
    std::vector<int> regionSizes(const SxImageAlphaByte& cutTemplate)
    {
        // The label image has the template's size, since findBlobs notes in it which region a
        // pixel belongs to.
        SxImageShort labels(cutTemplate.width, cutTemplate.height);
        std::vector<SxBounds> boxes;
        std::vector<juce::Point<float>> seeds;
        cutTemplate.findBlobs(&labels, boxes, seeds, 100);
        std::vector<int> sizes(boxes.size(), 0);
        const size_t count = labels.valueCount();
        // Region numbers start at 1, so label 3 adds to sizes[2]. Pixels labelled 0 or less belong
        // to no region, and numbers beyond the reported boxes are skipped to keep the index in
        // range.
        for (size_t n = 0; n < count; ++n)
            if (labels.data[n] > 0 && static_cast<size_t>(labels.data[n]) <= sizes.size())
                ++sizes[static_cast<size_t>(labels.data[n]) - 1];
        return sizes;
    }
} // namespace

TEST(CutTemplate, TemplateKeepsThePreviewsAspectWithFiveThousandPixelsOnTheLongerSide)
{
    struct Case
    {
        int previewWidth, previewHeight, width, height;
    };
    // The expected sizes follow the ratio of the spans, one less than the pixel counts: 5000 * 932
    // / 1399 is about 3331, while 5000 * 933 / 1400 would give 3332. A preview one pixel wide or
    // high has a span of 0 there and keeps its own size.
    const Case cases[] = {
        { 1400, 933, 5000, 3331 },
        { 933, 1400, 3331, 5000 },
        { 1000, 1000, 5000, 5000 },
        { 2, 2, 5000, 5000 },
        { 1, 500, 1, 500 },
        { 500, 1, 500, 1 },
        { 1, 1, 1, 1 },
    };
    for (const Case& c : cases)
    {
        const Ref t = build(0, 0.5f, 0.0f, c.previewWidth, c.previewHeight, nullptr);
        ASSERT_TRUE(t) << c.previewWidth << " x " << c.previewHeight;
        EXPECT_EQ(t->width, c.width) << c.previewWidth << " x " << c.previewHeight;
        EXPECT_EQ(t->height, c.height) << c.previewWidth << " x " << c.previewHeight;
        EXPECT_TRUE(allValuesAre(*t, 0)) << "no sheet, no pieces";
    }

    // The sheet is usable, so the empty result comes from the preview size alone.
    for (const auto& size : { juce::Point<int>(0, 0), juce::Point<int>(0, 500), juce::Point<int>(-3, 200) })
        EXPECT_FALSE(build(0, 0.5f, 0.0f, size.x, size.y, filledSheet(2640, 2681, 255))) << size.x << " x " << size.y;
}

TEST(CutTemplate, InsetShrinksTheContentTowardsTheCentre)
{
    // A white sheet covers the whole template, so the border alone stays 0.
    const Ref plain = build(0, 0.0f, 0.04f, 1000, 1000, filledSheet(2640, 2681, 255));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(allValuesAre(*plain, 255)) << "an inset of 0.04 leaves no border";
    // An inset that is not a number has to act like one too small to leave a border.
    EXPECT_TRUE(sameBytes(*plain, *build(0, 0.0f, std::nanf(""), 1000, 1000, filledSheet(2640, 2681, 255))));

    // An inset of 1 leaves a border of 5000 / 8 = 625 pixels on each side, so the content covers
    // columns and rows 625 to 4374, which is 3750 pixels. The pixels on both sides of each edge
    // are checked to catch a shift by one.
    const Ref bordered = build(0, 0.0f, 1.0f, 1000, 1000, filledSheet(2640, 2681, 255));
    ASSERT_TRUE(bordered);
    const uint8_t* middleRow = bordered->getRow(2500);
    EXPECT_EQ(middleRow[624], 0);
    EXPECT_EQ(middleRow[625], 255);
    EXPECT_EQ(middleRow[4374], 255);
    EXPECT_EQ(middleRow[4375], 0);
    // Column 2500 crosses the content, so these rows test the top and bottom borders alone.
    EXPECT_EQ(bordered->getRow(624)[2500], 0);
    EXPECT_EQ(bordered->getRow(625)[2500], 255);
    EXPECT_EQ(bordered->getRow(4374)[2500], 255);
    EXPECT_EQ(bordered->getRow(4375)[2500], 0);

    // The inset is not capped at 1 as the piece size is: 9 gives an empty template and not the
    // 625-pixel border.
    const Ref everything = build(0, 0.0f, 9.0f, 1000, 1000, filledSheet(2640, 2681, 255));
    ASSERT_TRUE(everything);
    EXPECT_TRUE(allValuesAre(*everything, 0)) << "an inset past the centre leaves nothing to cut";
}

TEST(CutTemplate, RoundStylePlacesOneCopyInTheCentre)
{
    // Piece size 0: the sheet is drawn at half its size around the centre.
    const Ref t = build(4, 0.0f, 0.0f, 1400, 933, filledSheet(300, 200, 255));
    ASSERT_TRUE(t);
    // The 300 by 200 sheet shrinks to 150 by 100. The template is 5000 by 3331 pixels, which puts
    // its centre at 2500 and 1665.5.
    const SxPlacement expected({ 2500.0f, 1665.5f }, { 150.0f, 100.0f }, 0.0);
    EXPECT_EQ(t->getBoundsAbove(0), expected.getBounds());
    const size_t count = static_cast<size_t>(t->width) * static_cast<size_t>(t->height);
    // The two counts add up to the whole template, so no grey pixel may appear at the edges of the
    // copy.
    EXPECT_EQ(std::count(t->data, t->data + count, uint8_t(255)), 150 * 100);
    EXPECT_EQ(std::count(t->data, t->data + count, uint8_t(0)), static_cast<long>(count) - 150 * 100);
}

TEST(CutTemplate, CentredGridStylesStartHalfAStepBeforeTheOverlap)
{
    // At piece size 0.2 the scale is 0.5. A sheet bright only in its first 40
    // columns shows every copy's left edge; the width gives a step of 1000, which
    // divides the 5000-pixel template, so the first copy lies at -e - 500.
    struct Case
    {
        int style, sheetWidth, firstBrightColumn;
    };
    // For style 0 the first copy starts at -360 - 500 = -860, so its bright strip lies outside the
    // template. The next one starts at -860 + 1000 = 140, the first bright column. For style 1 it
    // is -300 - 500 + 1000 = 200.
    const Case cases[] = {
        { 0, 2720, 140 }, // e = 360, step 1360 - 360
        { 1, 2600, 200 }, // e = 300, step 1300 - 300
    };
    for (const Case& c : cases)
    {
        SxImageAlphaByte* sheet = filledSheet(c.sheetWidth, 2800, 0);
        // The strip lies where a copy overlaps its left neighbour, whose pixels are 0 there, so it
        // must stay visible in the overlap.
        for (int y = 0; y < sheet->height; ++y)
            std::memset(sheet->getRow(y), 255, 40);
        const Ref t = build(c.style, 0.2f, 0.0f, 1000, 1000, sheet);
        ASSERT_TRUE(t);
        // The copies overlap from top to bottom as well, so the strip has to run through the
        // first, middle and last rows without a break.
        for (int y : { 0, 2500, 4999 })
        {
            const uint8_t* row = t->getRow(y);
            // Scaling may soften the strip's edge, so a column counts as bright from half
            // intensity.
            const auto first = std::find_if(row, row + t->width, [](uint8_t v) { return v >= 128; }) - row;
            EXPECT_EQ(first, c.firstBrightColumn) << "style " << c.style << " row " << y;
            EXPECT_GE(row[c.firstBrightColumn + 1000], 128) << "style " << c.style << ": the next copy";
            // The column just before the next copy must still be 0, which fixes the step at
            // exactly 1000.
            EXPECT_EQ(row[c.firstBrightColumn + 999], 0) << "style " << c.style;
        }
    }
}

TEST(CutTemplate, OutOfRangeSettingsAreClampedAndUnusableSheetsCutNothing)
{
    // Templates built with the nearest permitted settings; the out-of-range cases below have to
    // match them byte for byte.
    const Ref reference0 = build(0, 0.0f, 0.0f, 700, 466, drawnSheet(0));
    const Ref reference5 = build(5, 1.0f, 0.0f, 700, 466, drawnSheet(5));
    ASSERT_TRUE(reference0 && reference5);

    struct Case
    {
        const char* what;
        int style;
        float size;
        // Refers to one of the reference templates above, which therefore have to outlive the
        // table.
        const SxImageAlphaByte& expected;
        int sheetStyle;
    };
    // The sheet belongs to the style after clamping, because the test hands it over itself: style
    // 9 is clamped to 5 and gets sheet 5. A piece size that is not a number counts as 0, while an
    // infinite one counts as 1.
    const Case cases[] = {
        { "style below 0", -3, 0.0f, *reference0, 0 },
        { "piece size not a number", 0, std::numeric_limits<float>::quiet_NaN(), *reference0, 0 },
        { "negative piece size", 0, -4.0f, *reference0, 0 },
        { "style above 5", 9, 1.0f, *reference5, 5 },
        { "piece size above 1", 5, 7.0f, *reference5, 5 },
        { "infinite piece size", 5, std::numeric_limits<float>::infinity(), *reference5, 5 },
    };
    for (const Case& c : cases)
    {
        const Ref t = build(c.style, c.size, 0.0f, 700, 466, drawnSheet(c.sheetStyle));
        ASSERT_TRUE(t) << c.what;
        EXPECT_TRUE(sameBytes(*t, c.expected)) << c.what;
    }

    // A sheet not larger than its overlaps, or an empty one, gives no pieces.
    for (int style : { 0, 1, 2, 3, 5 })
    {
        // For style 0 the overlap is 720, so a sheet 100 wide would give an unscaled step of 100 -
        // 720 = -620, and the copies could not advance. Style 4 is absent because it places a
        // single copy and needs no step.
        const Ref small = build(style, 0.5f, 0.0f, 700, 466, filledSheet(100, 100, 255));
        ASSERT_TRUE(small);
        EXPECT_EQ(small->width, 5000);
        EXPECT_TRUE(allValuesAre(*small, 0)) << "style " << style;
    }
    const Ref empty = build(3, 0.5f, 0.0f, 700, 466, new SxImageAlphaByte());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(allValuesAre(*empty, 0));
}

TEST(CutTemplate, WithoutAResourcePackNothingIsCut)
{
    // The call below passes no sheet, so the builder turns to the resource pack. A pack beside the
    // test runner would supply real shapes and the template would not stay at 0.
    if (ResourcePack::fileBesideExecutable().existsAsFile())
        GTEST_SKIP() << "a resource pack lies beside the test runner";
    const Ref t = Ref::adopt(buildCutTemplate({ 2, 0.5f, 0.0f, 1400, 933 }));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 5000);
    EXPECT_EQ(t->height, 3331);
    EXPECT_TRUE(allValuesAre(*t, 0));
}

TEST(CutTemplate, SameInputsGiveTheSameBytes)
{
    // The sheets are drawn separately for the two calls, so the drawing has to be repeatable too.
    const Ref first = build(5, 0.5f, 0.3f, 1400, 933, drawnSheet(5));
    const Ref second = build(5, 0.5f, 0.3f, 1400, 933, drawnSheet(5));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(sameBytes(*first, *second));
}

TEST(CutTemplate, AnyNumberOfWorkersGivesTheSameBytes)
{
    // Sets the worker count for one scope and puts it back at the end, also when an ASSERT leaves
    // the test early.
    struct Workers
    {
        explicit Workers(int count) { RenderWorkers::setThreadCount(count); }
        ~Workers() { RenderWorkers::setThreadCount(0); }
    };
    for (int style = 0; style < 6; ++style)
    {
        // Declared outside the inner block so that the template outlives the single-worker
        // setting, which must end before the next count is set.
        Ref one;
        {
            const Workers workers(1);
            one = build(style, 0.4f, 0.2f, 1400, 933, drawnSheet(style));
        }
        for (const int count : { 3, 8 })
        {
            const Workers workers(count);
            const Ref many = build(style, 0.4f, 0.2f, 1400, 933, drawnSheet(style));
            ASSERT_TRUE(one && many);
            EXPECT_TRUE(sameBytes(*one, *many)) << "style " << style << ", " << count << " workers";
        }
    }
}

class CutTemplateStyle : public testing::TestWithParam<int>
{
};

// A seam that breaks a cut merges pieces into a region far larger than the
// rest; too fine a pitch runs into the extraction's limit of 1000 regions.
TEST_P(CutTemplateStyle, CutsIntoPiecesOfSimilarSize)
{
    const int style = GetParam();
    // Drawn once and copied for each of the nine combinations of preview and piece size.
    const ShapeSheets::GreyImage sheet = ShapeSheets::drawSheet(style);
    for (const auto& preview :
         { juce::Point<int>(1400, 933), juce::Point<int>(933, 1400), juce::Point<int>(1000, 1000) })
        for (float size : { 0.0f, 0.5f, 1.0f })
        {
            const std::string what = "style " + std::to_string(style) + ", " + std::to_string(preview.x) + " x " +
                                     std::to_string(preview.y) + ", size " + std::to_string(size);
            const Ref t = build(style, size, 0.0f, preview.x, preview.y, sheetFromGrey(sheet));
            ASSERT_TRUE(t) << what;
            std::vector<int> sizes = regionSizes(*t);
            EXPECT_GE(sizes.size(), 20u) << what;
            EXPECT_LE(sizes.size(), 999u) << what;
            // EXPECT lets the test go on after a failure, and an empty list has no median to read.
            if (sizes.empty())
                continue;
            std::sort(sizes.begin(), sizes.end());
            // The median is hardly moved by a few merged pieces, while the largest region is. With
            // a median of 1000 pixels, the largest may have up to 4000.
            const int median = sizes[sizes.size() / 2];
            EXPECT_LE(sizes.back(), 4 * median) << what;
        }
}

// The end of the range is excluded, so this runs styles 0 to 5.
INSTANTIATE_TEST_SUITE_P(AllStyles, CutTemplateStyle, testing::Range(0, 6));

TEST(ShapeSheets, GridSheetsRepeatWithThePeriodTheirCopiesAreLaidAt)
{
    // Unscaled sheet pixels: copies step by the sheet's size less its overlap.
    struct Case
    {
        int style, overlapX, overlapY;
    };
    // Style 4 has no entry because its sheet is laid down once and need not repeat. Style 2 shifts
    // its rows and is checked on its own below.
    const Case cases[] = { { 0, 720, 761 }, { 1, 600, 558 }, { 3, 377, 377 }, { 5, 1920, 826 } };
    for (const Case& c : cases)
    {
        const auto sheet = ShapeSheets::drawSheet(c.style);
        // The first overlapX columns must equal the last ones: for style 0, column 0 is compared
        // with column width - 720 and column 719 with the last, so no index leaves the sheet. Rows
        // work the same way.
        const int periodX = sheet.width - c.overlapX, periodY = sheet.height - c.overlapY;
        const auto at = [&sheet](int x, int y)
        { return int(sheet.pixels[size_t(y) * size_t(sheet.width) + size_t(x)]); };
        // The largest difference is collected and checked once, so a bad sheet gives one message
        // and not one per pixel. A difference of one grey level is allowed.
        int worst = 0;
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < c.overlapX; ++x)
                worst = std::max(worst, std::abs(at(x, y) - at(x + periodX, y)));
        for (int y = 0; y < c.overlapY; ++y)
            for (int x = 0; x < sheet.width; ++x)
                worst = std::max(worst, std::abs(at(x, y) - at(x, y + periodY)));
        EXPECT_LE(worst, 1) << "style " << c.style;
    }

    // The offset rows repeat on the lattice (W + 97, 0), ((W + 97) / 2, (H - 415) / 2).
    const auto bricks = ShapeSheets::drawSheet(2);
    // Half a period sideways and one row down leads from a shape to its neighbour in the next row.
    const int stepX = (bricks.width + 97) / 2, stepY = (bricks.height - 415) / 2;
    const auto at = [&bricks](int x, int y)
    { return int(bricks.pixels[size_t(y) * size_t(bricks.width) + size_t(x)]); };
    int worst = 0;
    for (int y = 0; y + stepY < bricks.height; ++y)
        for (int x = 0; x < bricks.width; ++x)
        {
            // The steps down to the right and down to the left together fix the whole lattice:
            // their difference is the sideways period W + 97. That period is wider than the sheet,
            // so it can't be compared directly within it.
            if (x + stepX < bricks.width)
                worst = std::max(worst, std::abs(at(x, y) - at(x + stepX, y + stepY)));
            if (x >= stepX)
                worst = std::max(worst, std::abs(at(x, y) - at(x - stepX, y + stepY)));
        }
    EXPECT_LE(worst, 1) << "offset rows";
}

TEST(ShapeSheets, SheetsAreOpaqueGreyPngsWithDarkCutsOnWhite)
{
    for (int style = 0; style < ShapeSheets::styleCount; ++style)
    {
        const auto thumbnail = ShapeSheets::drawThumbnail(style);
        EXPECT_EQ(thumbnail.width, ShapeSheets::thumbnailSize);
        const auto sheetSize = ShapeSheets::getSheetSize(style);
        const auto sheet = ShapeSheets::drawSheet(style);
        ASSERT_EQ(sheet.width, sheetSize.x);
        ASSERT_EQ(sheet.height, sheetSize.y);
        // Values from 100 to 254 count as neither dark nor white, which leaves room for soft
        // edges.
        const auto dark = std::count_if(sheet.pixels.begin(), sheet.pixels.end(), [](uint8_t v) { return v < 100; });
        const auto white = std::count(sheet.pixels.begin(), sheet.pixels.end(), uint8_t(255));
        EXPECT_GT(white, static_cast<long>(sheet.pixels.size() / 2)) << "style " << style;
        EXPECT_GT(dark, static_cast<long>(sheet.pixels.size() / 50)) << "style " << style;

        for (const auto* image : { &thumbnail, &sheet })
        {
            const juce::MemoryBlock png = ShapeSheets::encodePng(*image);
            ASSERT_GT(png.getSize(), 26u);
            // In a PNG, 8 bytes of signature, 8 of chunk length and type, 8 of width and height
            // and 1 of bit depth come before the colour type, which puts it at byte 25. Type 0 is
            // grey without an alpha channel. The size check above keeps this read inside the data.
            EXPECT_EQ(static_cast<const uint8_t*>(png.getData())[25], 0) << "colour type grey";
            const juce::Image decoded = juce::ImageFileFormat::loadFrom(png.getData(), png.getSize());
            ASSERT_TRUE(decoded.isValid());
            ASSERT_EQ(decoded.getWidth(), image->width);
            bool same = true;
            // Every seventh row and third column is sampled, since reading single pixels of a
            // whole sheet would be slow. Both loops stop at the first difference.
            for (int y = 0; y < image->height && same; y += 7)
                for (int x = 0; x < image->width && same; x += 3)
                    same = decoded.getPixelAt(x, y).getRed() ==
                           image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
            EXPECT_TRUE(same) << "style " << style;
        }
    }
}
