/*
 * Checks the sharpening and blurring code from the bottom up: kernel and box sizes first, then the
 * blur of a single line, then whole images. Small sigmas convolve with a Gaussian kernel and
 * sigmas from 10 up run three box blurs, so the image tests pick values on both sides of that
 * limit. The whole-image sharpening is compared byte for byte with a reference built from the line
 * functions. Two short tests cover growing and comparing weight records.
 */
#include "UnsharpMask.h"

#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    void fillNoise(SxImageRgbaBytes& image, uint32_t seed)
    {
        uint32_t state = seed;
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* row = image.getRow(y);
            for (size_t i = 0; i < image.rowBytes(); ++i)
            {
                // Unsigned arithmetic wraps, so a seed gives the same noise on every run. The top
                // byte is used because the low bits of such a generator repeat after few steps.
                state = state * 1664525u + 1013904223u;
                row[i] = static_cast<uint8_t>(state >> 24);
            }
        }
    }

    // Joins the rows without gaps. The sharpening reference indexes the result with width * 4 per
    // row, so it relies on rowBytes() being exactly that.
    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < image.height; ++y)
            bytes.insert(bytes.end(), image.getRow(y), image.getRow(y) + image.rowBytes());
        return bytes;
    }

    // One channel's line spread over four-byte pixels (all bytes equal).
    std::vector<uint8_t> greyLine(const std::vector<int>& values)
    {
        std::vector<uint8_t> line;
        for (int v : values)
            line.insert(line.end(), 4, static_cast<uint8_t>(v));
        return line;
    }

    std::vector<int> firstBytes(const std::vector<uint8_t>& line)
    {
        std::vector<int> values;
        for (size_t i = 0; i < line.size(); i += 4)
            values.push_back(line[i]);
        return values;
    }
} // namespace

TEST(UnsharpMask, KernelTapsMatchTheSampledGaussian)
{
    struct Case
    {
        double sigma;
        std::vector<double> taps;
    };
    // A sigma of 0 still gives five taps, so it blurs and is no shortcut for an unchanged image.
    const Case cases[] = {
        { 0.65, { 0.04385, 0.12200, 0.20894, 0.25041, 0.20894, 0.12200, 0.04385 } },
        { 0.0, { 0.04568, 0.25266, 0.40331, 0.25266, 0.04568 } },
    };
    for (const Case& c : cases)
    {
        std::vector<double> kernel;
        ASSERT_EQ(gaussianKernel(c.sigma, kernel), static_cast<int>(c.taps.size())) << c.sigma;
        double sum = 0;
        for (size_t i = 0; i < kernel.size(); ++i)
        {
            EXPECT_NEAR(kernel[i], c.taps[i], 0.000006) << "sigma " << c.sigma << " tap " << i;
            sum += kernel[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
    std::vector<double> kernel;
    EXPECT_EQ(gaussianKernel(9.9, kernel), 45);
}

TEST(UnsharpMask, BoxSizesForLargeSigmas)
{
    // All three sizes fit sigma * 1.88 rounded to the nearest whole number: 20 * 1.88 = 37.6 gives
    // 38. That one is even, which takes the cascade with shifted windows.
    const std::pair<double, int> cases[] = { { 10.0, 19 }, { 12.0, 23 }, { 20.0, 38 } };
    for (const auto& [sigma, size] : cases)
        EXPECT_EQ(boxSizeForSigma(sigma), size) << sigma;
}

TEST(UnsharpMask, BoxBlurWindowsAndRounding)
{
    // A step 0 0 0 90 90 90: the window positions of each alignment show in where the step lands.
    const std::vector<uint8_t> in = greyLine({ 0, 0, 0, 90, 90, 90 });
    struct Case
    {
        int size, alignment;
        std::vector<int> expected;
    };
    // Half the size is added before the integer division. Positions past the end do not count as
    // black: the last pixel stays 90 in every row.
    const Case cases[] = {
        { 3, 0, { 0, 0, 30, 60, 90, 90 } },   { 3, 1, { 0, 0, 30, 60, 90, 90 } }, // odd sizes ignore the alignment
        { 2, -1, { 0, 0, 45, 90, 90, 90 } },                                      // o .. o + 1
        { 2, 1, { 0, 0, 0, 45, 90, 90 } },                                        // o - 1 .. o
        { 4, -1, { 0, 23, 45, 68, 90, 90 } }, // o - 1 .. o + 2; (90 + 2) / 4 = 23, (270 + 2) / 4 = 68
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> out(in.size(), 7);
        boxBlurLine(c.size, c.alignment, in.data(), out.data(), 6);
        EXPECT_EQ(firstBytes(out), c.expected) << c.size << " " << c.alignment;
    }
    std::vector<uint8_t> untouched(in.size(), 7);
    // An even window has no middle pixel, so alignment 0 is not valid for it, and the output must
    // keep its 7s.
    boxBlurLine(4, 0, in.data(), untouched.data(), 6);
    EXPECT_EQ(untouched, std::vector<uint8_t>(in.size(), 7));
}

TEST(UnsharpMask, ConvolveRenormalisesNearTheEnds)
{
    const double kernel[] = { 0.25, 0.5, 0.25 };
    const std::vector<uint8_t> in = greyLine({ 100, 0, 0, 0, 200 });
    std::vector<uint8_t> out(in.size());
    convolveLine(kernel, 3, in.data(), out.data(), 5);
    // Ends: (100 * 0.5) / 0.75 = 66.67 -> 67; (200 * 0.5) / 0.75 -> 133.
    EXPECT_EQ(firstBytes(out), (std::vector<int> { 67, 25, 0, 50, 133 }));

    // A line shorter than the kernel renormalises everywhere.
    const std::vector<uint8_t> shortLine = greyLine({ 80 });
    std::vector<uint8_t> single(4);
    // Only the middle tap meets the line: 80 * 0.5 / 0.5 = 80.
    convolveLine(kernel, 3, shortLine.data(), single.data(), 1);
    EXPECT_EQ(firstBytes(single), std::vector<int> { 80 });
}

TEST(UnsharpMask, AmountZeroAndConstantImagesAreUnchanged)
{
    SxImageRgbaBytes noise(37, 23);
    fillNoise(noise, 5);
    SxImageRgbaBytes constant(41, 29);
    constant.fill(packColor(200, 17, 128, 250));
    // The list holds sigmas for the kernel as well as for odd and even box sizes. A constant image
    // must survive any amount, because its blur equals the source and the difference is 0; a blur
    // that lost a single unit to rounding would show here.
    for (double sigma : { 0.0, 0.65, 3.0, 9.9, 10.0, 12.0, 20.0, 45.0 })
    {
        SxImageRgbaBytes out(noise.width, noise.height);
        unsharpMask(out, noise, sigma, 0.0);
        EXPECT_EQ(bytesOf(out), bytesOf(noise)) << "amount 0, sigma " << sigma;

        for (double amount : { 0.65, 3.0 })
        {
            SxImageRgbaBytes flat(constant.width, constant.height);
            unsharpMask(flat, constant, sigma, amount);
            EXPECT_EQ(bytesOf(flat), bytesOf(constant)) << "sigma " << sigma << " amount " << amount;
        }
    }
}

TEST(UnsharpMask, BlackDotOnWhiteIsClampedAndNeighboursStayWhite)
{
    SxImageRgbaBytes image(9, 9);
    image.fill(packColor(255, 255, 255, 255));
    image.setPixel(packColor(255, 0, 0, 0), 4, 4);
    SxImageRgbaBytes out(9, 9);
    // At the dot the blur is about 255 * (1 - 0.25 * 0.25) = 239, so the result 0 - 0.65 * 239 is
    // far below 0 and is clamped. The neighbours blur to less than 255, would rise above it and
    // are clamped as well.
    unsharpMask(out, image, 0.65, 0.65);
    EXPECT_EQ(out.getPixel(4, 4), packColor(255, 0, 0, 0));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
        {
            if (x != 4 || y != 4)
            {
                EXPECT_EQ(out.getPixel(x, y), packColor(255, 255, 255, 255)) << x << "," << y;
            }
        }
}

TEST(UnsharpMask, InPlaceEqualsSeparateDestination)
{
    for (double sigma : { 1.5, 20.0 })
    {
        SxImageRgbaBytes image(31, 17);
        fillNoise(image, 11);
        SxImageRgbaBytes out(31, 17);
        unsharpMask(out, image, sigma, 0.8);
        // This call overwrites its own source, so the separate result has to be made first.
        unsharpMask(image, image, sigma, 0.8);
        EXPECT_EQ(bytesOf(image), bytesOf(out)) << sigma;
    }
}

TEST(UnsharpMask, SharpensAgainstAStraightforwardBlur)
{
    // Reference: rows then columns through the line operations, then the sharpen formula.
    SxImageRgbaBytes image(13, 11);
    fillNoise(image, 3);
    for (double sigma : { 0.65, 12.0, 20.0 })
    {
        const int w = image.width, h = image.height;
        std::vector<uint8_t> blurred = bytesOf(image);
        auto blurLine = [&](std::vector<uint8_t>& line, int length)
        {
            std::vector<uint8_t> a(line.size()), b(line.size());
            if (sigma < 10)
            {
                std::vector<double> kernel;
                const int n = gaussianKernel(sigma, kernel);
                convolveLine(kernel.data(), n, line.data(), a.data(), length);
                line = a;
                return;
            }
            const int d = boxSizeForSigma(sigma);
            if (d % 2)
            {
                boxBlurLine(d, 0, line.data(), a.data(), length);
                boxBlurLine(d, 0, a.data(), b.data(), length);
                boxBlurLine(d, 0, b.data(), line.data(), length);
            }
            else
            {
                // An even window sits half a pixel off. The first pass leans one way and the
                // second the other, which cancels the shift, and the third uses the odd size d +
                // 1, centred: 38, 38, 39 for sigma 20.
                boxBlurLine(d, -1, line.data(), a.data(), length);
                boxBlurLine(d, 1, a.data(), b.data(), length);
                boxBlurLine(d + 1, 0, b.data(), line.data(), length);
            }
        };
        for (int y = 0; y < h; ++y)
        {
            std::vector<uint8_t> line(blurred.begin() + y * w * 4, blurred.begin() + (y + 1) * w * 4);
            blurLine(line, w);
            std::copy(line.begin(), line.end(), blurred.begin() + y * w * 4);
        }
        // The columns read the bytes that the row pass has already rounded, so swapping the two
        // loops could change single bytes and break the exact comparison.
        for (int x = 0; x < w; ++x)
        {
            std::vector<uint8_t> line(static_cast<size_t>(h) * 4);
            for (int y = 0; y < h; ++y)
                std::copy_n(blurred.begin() + (y * w + x) * 4, 4, line.begin() + y * 4);
            blurLine(line, h);
            for (int y = 0; y < h; ++y)
                std::copy_n(line.begin() + y * 4, 4, blurred.begin() + (y * w + x) * 4);
        }
        const std::vector<uint8_t> original = bytesOf(image);
        std::vector<uint8_t> expected(original.size());
        for (size_t i = 0; i < original.size(); ++i)
        {
            // The value is clamped and then truncated, not rounded: original 101 over blur 100
            // gives 101.7 and ends as 101. Alpha goes through the same formula as the colours.
            const double v = original[i] + 0.7 * (static_cast<double>(original[i]) - blurred[i]);
            expected[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)));
        }
        SxImageRgbaBytes out(w, h);
        unsharpMask(out, image, sigma, 0.7);
        EXPECT_EQ(bytesOf(out), expected) << sigma;
    }
}

TEST(UnsharpMask, WeightGrowsWithTheSquareRootOfTheCountAndCompounds)
{
    struct Case
    {
        float weight, bonus, x;
        float expected;
    };
    const Case cases[] = {
        { 2.0f, 1.0f, 3.0f, 6.0f },            // sqrt(4) * (2 + 1)
        { 1.0f, 0.5f, 0.0f, 1.5f },            // sqrt(1) leaves weight + bonus
        { 0.0f, 0.0f, 8.0f, 0.0f },            // nothing to grow
        { 3.0f, 1.0f, -1.0f, 0.0f },           // sqrt(0)
        { 1.0f, 0.0f, 1.0f, std::sqrt(2.0f) }, // single precision
        { -2.0f, 0.5f, 15.0f, -6.0f },         // sqrt(16) * -1.5
    };
    for (const Case& c : cases)
    {
        WeightRecord record { c.weight, c.bonus };
        // The result is sqrt(x + 1) * (weight + bonus), both returned and stored as the new
        // weight, which is why repeated calls compound.
        EXPECT_EQ(growWeight(record, c.x), c.expected) << c.weight << " " << c.bonus << " " << c.x;
        EXPECT_EQ(record.weight, c.expected);
        EXPECT_EQ(record.bonus, c.bonus) << "the bonus is kept";
    }

    WeightRecord growing { 1.0f, 1.0f };
    growWeight(growing, 3.0f);
    EXPECT_EQ(growWeight(growing, 3.0f), 10.0f) << "the grown weight is the next call's start: 2 * (4 + 1)";
}

TEST(UnsharpMask, WeightComparisonNeverAnswersEqual)
{
    // The answer is 1 only when the first weight is greater and -1 otherwise. Equal weights
    // therefore give -1 in both orders, and so does NaN, since each comparison with it is false.
    const WeightRecord light { 1.0f, 9.0f }, heavy { 2.0f, 0.0f }, sameAsLight { 1.0f, 0.0f };
    EXPECT_EQ(compareWeight(heavy, light), 1);
    EXPECT_EQ(compareWeight(light, heavy), -1);
    EXPECT_EQ(compareWeight(light, sameAsLight), -1) << "the bonus is not compared";
    EXPECT_EQ(compareWeight(sameAsLight, light), -1);
    const WeightRecord unknown { std::nanf(""), 0.0f };
    EXPECT_EQ(compareWeight(unknown, heavy), -1);
    EXPECT_EQ(compareWeight(heavy, unknown), -1);
}

// The blur runs the rows with sigma x and the columns with sigma y: one bright pixel spreads along
// its row by the taps of the one kernel and along its column by those of the other, the same in
// place as into another image; a flat image stays flat, the box cascade included.
TEST(GaussianBlur, BlursRowsAndColumnsEachWithItsOwnSigmaAlsoInPlace)
{
    constexpr int side = 41, middle = side / 2;
    SxImageRgbaBytes spot(side, side);
    std::fill(spot.getRow(middle) + middle * 4, spot.getRow(middle) + middle * 4 + 4, uint8_t(255));
    SxImageRgbaBytes blurred(side, side);
    gaussianBlur(spot, blurred, 0.65, 3.0);

    std::vector<double> across, down;
    const int acrossTaps = gaussianKernel(0.65, across), downTaps = gaussianKernel(3.0, down);
    // The row pass rounds to a whole byte before the column pass multiplies it, so the expected
    // value must round twice as well. The middle tap 0.25041 gives 255 * 0.25041 = 63.85, stored
    // as 64, and only then comes the column tap.
    const auto twoPasses = [](double first, double second)
    { return static_cast<int>(static_cast<int>(255 * first + 0.5) * second + 0.5); };
    for (int d = -middle; d <= middle; ++d)
    {
        // Index n / 2 is the middle tap, so d shifts from there. Distances beyond the kernel count
        // as 0, which also holds only if the new image starts out black around the spot.
        const int a = d + acrossTaps / 2, b = d + downTaps / 2;
        const double acrossTap = a >= 0 && a < acrossTaps ? across[static_cast<size_t>(a)] : 0.0;
        const double downTap = b >= 0 && b < downTaps ? down[static_cast<size_t>(b)] : 0.0;
        EXPECT_EQ(blurred.getRow(middle)[(middle + d) * 4 + 2], twoPasses(acrossTap, down[downTaps / 2])) << d;
        EXPECT_EQ(blurred.getRow(middle + d)[middle * 4 + 2], twoPasses(across[acrossTaps / 2], downTap)) << d;
    }
    // The row kernel has seven taps and reaches three pixels to each side, so five pixels along
    // the row must still be 0.
    EXPECT_GT(blurred.getRow(middle + 5)[middle * 4], 0) << "the column spreads further than the row";
    EXPECT_EQ(blurred.getRow(middle)[(middle + 5) * 4], 0);

    gaussianBlur(spot, spot, 0.65, 3.0);
    EXPECT_EQ(bytesOf(spot), bytesOf(blurred)) << "in place";

    SxImageRgbaBytes flat(30, 7);
    std::fill(flat.getRow(0), flat.getRow(0) + flat.rowBytes() * 7, uint8_t(137));
    const std::vector<uint8_t> before = bytesOf(flat);
    // Sigma 12 sends the rows through the box blurs while 0 sends the columns through the five-tap
    // kernel, so both ways are checked in one call.
    gaussianBlur(flat, flat, 12.0, 0.0);
    EXPECT_EQ(bytesOf(flat), before);
}
