/*
 * Replaces each byte by the median of the square window around it, channel by channel, with edge
 * pixels repeated outside the image. The image is cut into overlapping vertical stripes; each
 * stripe keeps a histogram per column, which moves down row by row, and sums them into a window
 * histogram that slides along the row. Histograms have two levels: the coarse one finds the high
 * four bits of the median, then one fine segment finds the low four. Fine segments are brought up
 * to date only when the median falls into them, so rows must be processed in order.
 */
#include "MedianFilter.h"

#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    using Counter = int32_t;

    // Bounds the memory of the column histograms. It must stay above twice the largest radius,
    // because the stripe count divides by the difference.
    constexpr int maxStripeWidth = 481;
    constexpr int bins = 16;

    inline void histogramMulAdd(Counter n, const Counter* from, Counter* to)
    {
        for (int i = 0; i < bins; ++i)
            to[i] += n * from[i];
    }

    inline void histogramAdd(const Counter* from, Counter* to)
    {
        for (int i = 0; i < bins; ++i)
            to[i] += from[i];
    }

    inline void histogramSub(const Counter* from, Counter* to)
    {
        for (int i = 0; i < bins; ++i)
            to[i] -= from[i];
    }

    // The column histograms of one stripe: per channel and column a coarse histogram of 16
    // counters, and per channel, coarse bin and column a fine segment of 16 counters. The fine
    // segments of one coarse bin lie side by side for consecutive columns.
    class ColumnHistograms
    {
    public:
        ColumnHistograms(int columns, int channels)
            : columns(columns), channels(channels), coarse(size_t(channels) * size_t(columns) * bins),
              fine(size_t(channels) * bins * size_t(columns) * bins)
        {
        }

        Counter* coarseAt(int channel, int column) { return &coarse[(size_t(channel) * columns + column) * bins]; }

        Counter* fineAt(int channel, int coarseBin, int column)
        {
            // Neighbouring columns of one coarse bin are adjacent, so updating a segment over
            // several columns reads memory in sequence.
            return &fine[((size_t(channel) * bins + coarseBin) * columns + column) * bins];
        }

        // Adds `count` copies of one image row (columns of this stripe) to every column histogram.
        void addRow(const uint8_t* row, Counter count)
        {
            for (int c = 0; c < channels; ++c)
            {
                Counter* coarseCounters = coarseAt(c, 0);
                Counter* fineCounters = fineAt(c, 0, 0);
                const size_t fineBinStep = size_t(columns) * bins;
                const uint8_t* value = row + c;
                for (int x = 0; x < columns; ++x, value += channels)
                {
                    const int v = *value;
                    // The high four bits choose the coarse bin and the low four the counter in its
                    // fine segment: 116 goes to bin 7, counter 4. A negative count takes a row out
                    // again.
                    coarseCounters[x * bins + (v >> 4)] += count;
                    fineCounters[size_t(v >> 4) * fineBinStep + size_t(x) * bins + (v & 15)] += count;
                }
            }
        }

    private:
        const int columns;
        const int channels;
        std::vector<Counter> coarse;
        std::vector<Counter> fine;
    };

    // The window histogram of one channel while it slides along a row.
    struct WindowHistogram
    {
        Counter coarse[bins];
        Counter fine[bins][bins];
        // Each segment covers the 2 * radius + 1 columns that end just before this one, and may
        // lag behind the coarse histogram.
        int currentUpTo[bins]; // the fine segment of coarse bin k counts the columns before this one
    };

    void copyRows(const uint8_t* source, uint8_t* destination, int rowBytes, int height, int sourceStep,
                  int destinationStep)
    {
        for (int y = 0; y < height; ++y)
            std::memcpy(destination + size_t(y) * destinationStep, source + size_t(y) * sourceStep, size_t(rowBytes));
    }

    template <typename Image> void filterImage(const Image& source, Image& destination, int radius, int channels)
    {
        const int width = destination.width;
        const int height = destination.height;
        if (width <= 0 || height <= 0 || source.width != width || source.height != height)
            return;
        SxRef<Image> privateCopy;
        const Image* input = &source;
        // The filter reads rows again after their output has been written, so filtering in place
        // needs a copy. With radius 0 nothing changes and the copy is saved; if cloning fails, the
        // image stays as it is.
        if (&source == &destination && supportedMedianRadius(width, height, radius) > 0)
        {
            privateCopy = SxRef<Image>::adopt(source.clone());
            if (!privateCopy)
                return;
            input = privateCopy.get();
        }
        // The row steps assume rows that follow each other without padding.
        medianFilterStripes(input->data, destination.data, width, height, width * channels, width * channels, radius,
                            channels);
    }
} // namespace

int supportedMedianRadius(int width, int height, int radius)
{
    // The window of 2 * radius + 1 must fit the shorter side: a side of 10 allows radius 4, a
    // window of 9. Negative radii end up as 0.
    const int sideLimit = (std::min(width, height) - 1) / 2;
    return std::max(0, std::min({ radius, maxMedianRadius, sideLimit }));
}

void medianFilterAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int radius)
{
    filterImage(source, destination, radius, 1);
}

void medianFilterRgba(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int radius)
{
    filterImage(source, destination, radius, 4);
}

// Makes no copy of its own, so for a radius above 0 the source and destination must not overlap.
void medianFilterStripes(const uint8_t* source, uint8_t* destination, int width, int height, int sourceStep,
                         int destinationStep, int radius, int channels)
{
    if (width <= 0 || height <= 0 || channels <= 0)
        return;
    const int r = supportedMedianRadius(width, height, radius);
    if (r == 0)
    {
        // memcpy must not be given overlapping memory, and an image copied onto itself needs no
        // work.
        if (source != destination)
            copyRows(source, destination, width * channels, height, sourceStep, destinationStep);
        return;
    }

    // A stripe lacks full windows for r columns at each inner edge, so neighbours share 2 * r
    // columns and each adds stripeWidth - 2 * r results.
    const int overlap = 2 * r;
    const double stripeCount = std::ceil(double(width - overlap) / double(maxStripeWidth - overlap));
    // Spreads the width evenly over the stripes: width 1000 and r = 10 give 3 stripes of 347
    // columns, starting at 0, 327 and 654.
    const int stripeWidth = int(std::ceil((width + (stripeCount - 1) * overlap) / stripeCount));

    for (int i = 0;;)
    {
        const int next = i + stripeWidth - overlap;
        // A remainder narrower than one window cannot form a stripe and is added to the current
        // one. In the example 19 columns would remain after 981, so the third stripe takes all 346
        // that are left.
        const bool isLast = next >= width || width - next < overlap + 1;
        const int thisWidth = isLast ? width - i : stripeWidth;
        medianFilterStripe(source + size_t(i) * channels, destination + size_t(i) * channels, thisWidth, height,
                           sourceStep, destinationStep, r, channels, i == 0, isLast);
        if (isLast)
            break;
        i = next;
    }
}

void medianFilterStripe(const uint8_t* source, uint8_t* destination, int stripeWidth, int height, int sourceStep,
                        int destinationStep, int radius, int channels, bool isFirstStripe, bool isLastStripe)
{
    const int n = stripeWidth;
    const int r = radius;
    // Half of the window's other pixels. For r = 1 it is 4 of 9, so the median is the first value
    // at which the running count exceeds 4, the fifth smallest.
    const Counter threshold = 2 * r * r + 2 * r;
    const auto sourceRow = [&](int y) { return source + size_t(y) * sourceStep; };

    ColumnHistograms columns(n, channels);
    // Sets up the window of the imaginary row -1, in which row 0 counts r + 2 times. The first
    // turn of the loop removes one of these and adds row r, which leaves 2 * r + 1 rows.
    columns.addRow(sourceRow(0), r + 1);
    for (int y = 0; y < r; ++y)
        columns.addRow(sourceRow(y), 1);

    WindowHistogram window;
    // Inner edges leave out r columns, which the neighbouring stripe writes; the image's own edges
    // are written in full.
    const int firstColumn = isFirstStripe ? 0 : r;
    const int endColumn = isLastStripe ? n : n - r;

    for (int y = 0; y < height; ++y)
    {
        columns.addRow(sourceRow(std::max(0, y - r - 1)), -1);
        columns.addRow(sourceRow(std::min(height - 1, y + r)), 1);
        uint8_t* outRow = destination + size_t(y) * destinationStep;

        for (int c = 0; c < channels; ++c)
        {
            std::fill(std::begin(window.coarse), std::end(window.coarse), 0);
            // Collects the 2 * r columns to the left of the first window's last column. At the
            // image's edge, column 0 stands in for the r columns before it.
            if (isFirstStripe)
                histogramMulAdd(r, columns.coarseAt(c, 0), window.coarse);
            for (int column = 0; column < (isFirstStripe ? r : 2 * r); ++column)
                histogramAdd(columns.coarseAt(c, column), window.coarse);
            for (int k = 0; k < bins; ++k)
            {
                std::fill(std::begin(window.fine[k]), std::end(window.fine[k]), 0);
                // Starts each segment as a window wholly left of the image, made of copies of
                // column 0, so that it can slide in from there.
                histogramMulAdd(2 * r + 1, columns.fineAt(c, k, 0), window.fine[k]);
                window.currentUpTo[k] = 0;
            }

            for (int x = firstColumn; x < endColumn; ++x)
            {
                histogramAdd(columns.coarseAt(c, std::min(x + r, n - 1)), window.coarse);

                // Counts the pixels in the coarse bins below k. Bin 15 needs no test, since the
                // median must be there if no earlier bin holds it.
                Counter sum = 0;
                int k = 0;
                for (; k < bins - 1; ++k)
                {
                    if (sum + window.coarse[k] > threshold)
                        break;
                    sum += window.coarse[k];
                }

                Counter* segment = window.fine[k];
                int& upTo = window.currentUpTo[k];
                // The segment shares no column with the current window, so counting it anew is
                // simpler than sliding it.
                if (upTo <= x - r)
                {
                    std::fill(segment, segment + bins, 0);
                    for (upTo = x - r; upTo < std::min(x + r + 1, n); ++upTo)
                        histogramAdd(columns.fineAt(c, k, upTo), segment);
                    if (upTo < x + r + 1)
                    {
                        // Columns past the right edge count as copies of the last one.
                        histogramMulAdd(x + r + 1 - n, columns.fineAt(c, k, n - 1), segment);
                        upTo = x + r + 1;
                    }
                }
                else
                {
                    // Otherwise the segment catches up one column at a time, dropping the column 2
                    // * r + 1 places behind the one it adds; both are held inside the stripe.
                    for (; upTo < x + r + 1; ++upTo)
                    {
                        histogramSub(columns.fineAt(c, k, std::max(upTo - 2 * r - 1, 0)), segment);
                        histogramAdd(columns.fineAt(c, k, std::min(upTo, n - 1)), segment);
                    }
                }

                // Drops the leftmost column, so that the next x only has to add its rightmost. The
                // search below uses sum and the segment alone and is not affected.
                histogramSub(columns.coarseAt(c, std::max(x - r, 0)), window.coarse);

                // Continues the count inside the chosen bin; b = 15 is again what remains. Bin 7
                // with b = 4 gives 116.
                int b = 0;
                for (; b < bins - 1; ++b)
                {
                    sum += segment[b];
                    if (sum > threshold)
                        break;
                }
                outRow[x * channels + c] = uint8_t(16 * k + b);
            }
        }
    }
}
