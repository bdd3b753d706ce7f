/*
 * Blurs RGBA images in two passes, rows then columns, and sharpens by comparing an image with its
 * blur. Both image functions first pass canFilter; a LineBlur per axis then chooses once between
 * the sampled kernel and the three box passes. The line functions expect pixels side by side, so
 * columns are gathered into a buffer and written back. Sharpening blurs into the destination and
 * then replaces each blurred byte by the sharpened one, so the unblurred pixels must survive
 * elsewhere until the end.
 */
#include "UnsharpMask.h"

#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace
{
    constexpr int pixelBytes = 4;
    // From this sigma on the box cascade replaces the sampled kernel.
    constexpr double boxCascadeSigma = 10.0;

    // One blur of a whole line: in and out are distinct; scratch has the line's length.
    class LineBlur
    {
    public:
        LineBlur(double sigma, int longestLine)
        {
            // In this branch boxSize stays 0, which is how apply recognises the kernel;
            // boxSizeForSigma returns at least 1, so the two cases cannot be confused.
            if (std::fabs(sigma) < boxCascadeSigma)
            {
                taps = gaussianKernel(sigma, kernel);
                return;
            }
            // A window wider than twice the longest line covers the whole line
            // wherever it sits, so larger sizes give the same picture.
            const int widest = 2 * longestLine + 1;
            const double wanted = boxSizeForSigma(std::fabs(sigma));
            boxSize = wanted > widest ? widest : static_cast<int>(wanted);
        }

        void apply(const uint8_t* in, uint8_t* out, uint8_t* scratch, int length) const
        {
            if (boxSize == 0)
            {
                convolveLine(kernel.data(), taps, in, out, length);
                return;
            }
            // Three centred passes that alternate between the buffers, because boxBlurLine cannot
            // work in place; the last one ends in out.
            if (boxSize % 2 == 1)
            {
                boxBlurLine(boxSize, 0, in, out, length);
                boxBlurLine(boxSize, 0, out, scratch, length);
                boxBlurLine(boxSize, 0, scratch, out, length);
                return;
            }
            // An even window cannot be centred, so the first two lean opposite ways and their
            // shifts cancel. For size 4 they cover -1..2 and -2..1, and the third pass is a
            // centred 5.
            boxBlurLine(boxSize, -1, in, out, length);
            boxBlurLine(boxSize, 1, out, scratch, length);
            boxBlurLine(boxSize + 1, 0, scratch, out, length);
        }

    private:
        std::vector<double> kernel;
        int taps = 0;
        int boxSize = 0;
    };

    // Whether a filter of the source into the destination can run: both of one
    // size and not empty, every value a number. A value that is not a number
    // leaves the destination a copy of the source.
    bool canFilter(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, std::initializer_list<double> values)
    {
        if (destination.width != source.width || destination.height != source.height || source.isEmpty())
            return false;
        for (const double value : values)
            if (std::isnan(value))
            {
                if (&destination != &source)
                    destination.copyFrom(source);
                return false;
            }
        return true;
    }

    // On entry blurred holds the blur, on return the sharpened bytes. With amount 1.5, a source
    // byte of 100 over a blur of 90 becomes 100 + 1.5 * 10 = 115. Limiting comes before the cast,
    // which is undefined for values outside the byte range.
    void sharpenRow(const uint8_t* source, uint8_t* blurred, size_t count, double amount)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const double f = source[i];
            const double value = f + amount * (f - blurred[i]);
            blurred[i] = value >= 255.0 ? 255 : (value > 0.0 ? static_cast<uint8_t>(value) : 0);
        }
    }
} // namespace

int boxSizeForSigma(double sigma)
{
    const double rootTwoPi = static_cast<double>(std::sqrt(6.2831855f));
    // Adding 0.5 before truncating rounds to the nearest size: sigma 10 gives 18.8 and so 19,
    // sigma 10.5 gives 19.7 and so 20.
    const double size = std::trunc(rootTwoPi * 3.0 * sigma / 4.0 + 0.5);
    return size > 1.0e9 ? 1000000000 : std::max(1, static_cast<int>(size));
}

int gaussianKernel(double sigma, std::vector<double>& kernel)
{
    // The added 1 keeps the divisor above 0 for sigma 0, which therefore still blurs, with
    // ceil(1.5) * 2 + 1 = 5 taps. Sigma 1 gives 9.
    const double a = std::fabs(sigma) + 1.0;
    const int n = std::max(static_cast<int>(std::ceil(2.0 * a - 0.5)) * 2 + 1, 1);
    const int centre = n / 2;
    kernel.assign(static_cast<size_t>(n), 0.0);
    const double twoASquared = 2.0 * a * a;

    double middle = 0.0;
    // Each tap is the Gaussian's average over its pixel's width, not its value at the centre. The
    // middle tap takes 51 samples from -0.5 to 0.5, both ends included.
    for (int j = 0; j <= 50; ++j)
    {
        const double o = -0.5 + 0.02 * j;
        middle += std::exp(-o * o / twoASquared);
    }
    kernel[static_cast<size_t>(centre)] = middle / 51.0;

    for (int h = 1; h <= centre; ++h)
    {
        double sum = 0.0;
        for (int j = 1; j <= 50; ++j)
        {
            const double o = h - 0.5 + 0.02 * j;
            // Samples beyond two deviations count as 0 but stay in the divisor of 50, which lowers
            // the outermost tap. For a = 1 the tap at h = 2 spans 1.52 to 2.5 and keeps just the
            // samples up to 2.
            if (o <= 2.0 * a)
                sum += std::exp(-o * o / twoASquared);
        }
        kernel[static_cast<size_t>(centre + h)] = kernel[static_cast<size_t>(centre - h)] = sum / 50.0;
    }

    double total = 0.0;
    for (double tap : kernel)
        total += tap;
    for (double& tap : kernel)
        tap /= total;
    return n;
}

void convolveLine(const double* kernel, int n, const uint8_t* in, uint8_t* out, int length)
{
    const int centre = n / 2;
    for (int k = 0; k < length; ++k)
    {
        // Tap t lies on pixel k - centre + t, so first and last cut off the taps outside the line.
        // With 9 taps and k = 1, first is 3, which reads pixel 0.
        const int first = std::max(0, centre - k);
        const int last = std::min(n - 1, length - 1 - k + centre);
        const uint8_t* window = in + static_cast<ptrdiff_t>(k - centre) * pixelBytes;
        double sums[pixelBytes] = {};
        for (int t = first; t <= last; ++t)
            for (int b = 0; b < pixelBytes; ++b)
                sums[b] += window[t * pixelBytes + b] * kernel[t];
        // With every tap inside, the weight is taken as exactly 1 and the division is skipped.
        // Otherwise dividing by the taps used keeps the line's ends from darkening.
        double weight = 1.0;
        if (first > 0 || last < n - 1)
        {
            weight = 0.0;
            for (int t = first; t <= last; ++t)
                weight += kernel[t];
        }
        for (int b = 0; b < pixelBytes; ++b)
        {
            const double value = (weight == 1.0 ? sums[b] : sums[b] / weight) + 0.5;
            out[k * pixelBytes + b] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, value)));
        }
    }
}

void boxBlurLine(int size, int alignment, const uint8_t* in, uint8_t* out, int length)
{
    if (size < 1 || length < 1 || (size % 2 == 0 && alignment == 0))
        return;
    // The window around pixel o covers o + low to o + high, with low <= 0 <= high for each size
    // let through above.
    int low, high;
    if (size % 2 == 1)
    {
        low = -(size - 1) / 2;
        high = (size - 1) / 2;
    }
    else if (alignment < 0)
    {
        low = -size / 2 + 1;
        high = size / 2;
    }
    else
    {
        low = -size / 2;
        high = size / 2 - 1;
    }

    // Running sums of the window, starting with the part of pixel 0's window that lies inside the
    // line. At the top of each turn below they hold exactly the pixels from..to, so the cost does
    // not depend on the window size.
    int64_t sums[pixelBytes] = {};
    for (int i = 0; i <= std::min(high, length - 1); ++i)
        for (int b = 0; b < pixelBytes; ++b)
            sums[b] += in[i * pixelBytes + b];

    for (int o = 0; o < length; ++o)
    {
        const int64_t from = std::max<int64_t>(0, static_cast<int64_t>(o) + low);
        const int64_t to = std::min<int64_t>(length - 1, static_cast<int64_t>(o) + high);
        // Near the ends count is smaller than size. Adding half of it rounds: a sum of 7 over 2
        // pixels gives (7 + 1) / 2 = 4.
        const int64_t count = to - from + 1;
        for (int b = 0; b < pixelBytes; ++b)
            out[o * pixelBytes + b] = static_cast<uint8_t>((sums[b] + count / 2) / count);

        // As high >= 0 and low <= 0, the entering pixel can only miss the line at its end and the
        // leaving one only at its start. The leaving pixel is read after its output was written,
        // so in and out must be distinct.
        const int64_t entering = static_cast<int64_t>(o) + 1 + high;
        const int64_t leaving = static_cast<int64_t>(o) + low;
        if (entering < length)
            for (int b = 0; b < pixelBytes; ++b)
                sums[b] += in[entering * pixelBytes + b];
        if (leaving >= 0)
            for (int b = 0; b < pixelBytes; ++b)
                sums[b] -= in[leaving * pixelBytes + b];
    }
}

float growWeight(WeightRecord& record, float x)
{
    // The bonus is added before scaling, so repeated calls compound: weight 2, bonus 1 and x = 3
    // give 2 * 3 = 6, then 2 * 7 = 14. An x below -1 gives NaN.
    record.weight = std::sqrt(x + 1.0f) * (record.weight + record.bonus);
    return record.weight;
}

int compareWeight(const WeightRecord& a, const WeightRecord& b)
{
    return a.weight > b.weight ? 1 : -1;
}

void gaussianBlur(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, double sigmaX, double sigmaY)
{
    if (!canFilter(destination, source, { sigmaX, sigmaY }))
        return;

    const int width = source.width;
    const int height = source.height;
    // The line buffers serve rows as well as columns, hence the longer side.
    const int longest = std::max(width, height);
    const LineBlur rowBlur(sigmaX, longest);
    const LineBlur columnBlur(sigmaY, longest);
    std::vector<uint8_t> lineA(static_cast<size_t>(longest) * pixelBytes);
    std::vector<uint8_t> lineB(lineA.size());

    // In place, each row is read from a copy of itself.
    const bool inPlace = &destination == &source;
    for (int y = 0; y < height; ++y)
    {
        if (!inPlace)
        {
            rowBlur.apply(source.getRow(y), destination.getRow(y), lineA.data(), width);
            continue;
        }
        std::memcpy(lineA.data(), source.getRow(y), destination.rowBytes());
        rowBlur.apply(lineA.data(), destination.getRow(y), lineB.data(), width);
    }

    const size_t stride = destination.rowBytes();
    // This pass works on the destination alone, which now holds the blurred rows. Stepping by
    // stride relies on rows lying rowBytes() apart in memory.
    for (int x = 0; x < width; ++x)
    {
        uint8_t* column = destination.getRow(0) + static_cast<size_t>(x) * pixelBytes;
        uint8_t* gathered = lineA.data();
        for (int y = 0; y < height; ++y)
            std::memcpy(gathered + y * pixelBytes, column + y * stride, pixelBytes);
        // lineA may be both input and scratch: the input is read only by the first pass, and
        // scratch is written by the second.
        columnBlur.apply(lineA.data(), lineB.data(), lineA.data(), height);
        for (int y = 0; y < height; ++y)
            std::memcpy(column + y * stride, lineB.data() + y * pixelBytes, pixelBytes);
    }
}

void unsharpMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma, double amount)
{
    if (!canFilter(destination, source, { sigma, amount }))
        return;

    std::unique_ptr<SxImageRgbaBytes> privateCopy;
    const SxImageRgbaBytes* original = &source;
    if (&destination == &source)
    {
        // The blur would overwrite the pixels sharpenRow still needs. If no copy can be made, the
        // image stays unchanged.
        privateCopy.reset(source.clone());
        if (privateCopy == nullptr)
            return;
        original = privateCopy.get();
    }

    gaussianBlur(*original, destination, sigma, sigma);
    for (int y = 0; y < source.height; ++y)
        sharpenRow(original->getRow(y), destination.getRow(y), destination.rowBytes(), amount);
}
