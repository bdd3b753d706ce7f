/*
 * Feeds drawn masks to validateCustomShape and checks both its answer and what it does to the
 * pixels. Each table row draws one mask, and the loop copies its bytes first because the call
 * works on the mask in place. A refused mask must equal that copy. An accepted one must hold only
 * 0 and 255, must give 1 to 30 regions when findBlobs counts them again, and must match an
 * expected picture where the row draws one.
 */
#include "CustomShape.h"
#include "SxImageAlphaByte.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace
{
    using Pixels = std::vector<uint8_t>;

    // Copies width * height bytes in one piece, which relies on the rows lying back to back
    // without padding.
    Pixels pixelsOf(const SxImageAlphaByte& image)
    {
        return Pixels(image.data, image.data + size_t(image.width) * image.height);
    }

    // Both corners belong to the box, hence the + 1 on the end pointer. Nothing is clipped, so the
    // caller keeps the box within the image.
    void fillBox(SxImageAlphaByte& image, int x0, int y0, int x1, int y1, uint8_t value)
    {
        for (int y = y0; y <= y1; ++y)
            std::fill(image.getRow(y) + x0, image.getRow(y) + x1 + 1, value);
    }

    // Single-pixel specks on a grid of the given step, away from the shape in the middle.
    void addSpecks(SxImageAlphaByte& image, int count, uint8_t value)
    {
        std::mt19937 random(4);
        for (int placed = 0; placed < count;)
        {
            // Odd coordinates keep two specks from touching, even at a corner, so each is a region
            // of its own. For width 120 the random factor runs 0..58 and x runs 1..117.
            const int x = 1 + 2 * int(random() % unsigned((image.width - 2) / 2));
            const int y = 1 + 2 * int(random() % unsigned((image.height - 2) / 2));
            uint8_t& p = image.getRow(y)[x];
            // For 120 x 120 this shuts out 29..91 on both axes, one pixel more on each side than
            // the 30..90 of middleSquare.
            const bool nearMiddle = std::abs(x - image.width / 2) < image.width / 4 + 2 &&
                                    std::abs(y - image.height / 2) < image.height / 4 + 2;
            // A spot that already holds the value is drawn again and not counted, so the loop ends
            // only if the grid has count free spots.
            if (p != value && !nearMiddle)
            {
                p = value;
                ++placed;
            }
        }
    }

    struct Shape
    {
        const char* name;
        int width, height;
        std::function<void(SxImageAlphaByte&)> draw;
        bool accepted;
        std::function<void(SxImageAlphaByte&)> drawExpected; // the cleaned mask when accepted
    };

    void middleSquare(SxImageAlphaByte& image, uint8_t value)
    {
        fillBox(image, image.width / 4, image.height / 4, image.width * 3 / 4, image.height * 3 / 4, value);
    }
} // namespace

TEST(CustomShape, ValidatesAndCleansUserShapes)
{
    const Shape shapes[] = {
        { "soft white square on black", 100, 80,
          [](SxImageAlphaByte& m)
          {
              // The square's 130 has to come out as 255 and the lone 127 as 0.
              middleSquare(m, 130);
              m.getRow(10)[10] = 127;
          },
          true, [](SxImageAlphaByte& m) { middleSquare(m, 255); } },
        { "black square on white is inverted", 100, 80,
          [](SxImageAlphaByte& m)
          {
              fillBox(m, 0, 0, 99, 79, 255);
              middleSquare(m, 0);
          },
          true, [](SxImageAlphaByte& m) { middleSquare(m, 255); } },
        { "all white", 50, 50, [](SxImageAlphaByte& m) { fillBox(m, 0, 0, 49, 49, 255); }, false, nullptr },
        { "all black", 50, 50, [](SxImageAlphaByte&) {}, false, nullptr },
        { "30 regions", 120, 120, [](SxImageAlphaByte& m) { addSpecks(m, 30, 255); }, true, nullptr },
        { "a shape and 40 specks, too small to filter", 200, 200,
          [](SxImageAlphaByte& m)
          {
              middleSquare(m, 255);
              addSpecks(m, 40, 255);
          },
          false, nullptr },
        { "a shape and 40 specks, filtered", 400, 400,
          [](SxImageAlphaByte& m)
          {
              middleSquare(m, 255);
              addSpecks(m, 40, 255);
          },
          true, nullptr },
        { "a shape and 1200 specks, beyond the region cap", 800, 800,
          [](SxImageAlphaByte& m)
          {
              middleSquare(m, 255);
              addSpecks(m, 1200, 255);
          },
          true, nullptr },
        { "long thin shape with specks, radius limited by its height", 10000, 20,
          [](SxImageAlphaByte& m)
          {
              fillBox(m, 3000, 0, 7000, 19, 255);
              addSpecks(m, 40, 255);
          },
          true, [](SxImageAlphaByte& m) { fillBox(m, 3000, 0, 7000, 19, 255); } },
        { "31 squares that survive the filter", 300, 300,
          [](SxImageAlphaByte& m)
          {
              // Squares of 31 pixels at a pitch of 45 leave gaps of 14, so they stay 31 separate
              // regions, one above the limit of 30.
              for (int i = 0; i < 31; ++i)
                  fillBox(m, 10 + (i % 6) * 45, 10 + (i / 6) * 45, 40 + (i % 6) * 45, 40 + (i / 6) * 45, 255);
          },
          false, nullptr },
    };
    for (const Shape& s : shapes)
    {
        // The rows paint only their white parts (the "all black" one paints nothing), so they
        // count on a new mask being zero.
        SxImageAlphaByte mask(s.width, s.height);
        s.draw(mask);
        const Pixels before = pixelsOf(mask);
        EXPECT_EQ(validateCustomShape(mask), s.accepted) << s.name;
        const Pixels after = pixelsOf(mask);
        if (!s.accepted)
        {
            EXPECT_EQ(after, before) << s.name << ": a refused mask is left as it was";
            continue;
        }
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](uint8_t v) { return v == 0 || v == 255; })) << s.name;
        std::vector<SxBounds> boxes;
        std::vector<juce::Point<float>> seeds;
        mask.findBlobs(nullptr, boxes, seeds, 200);
        EXPECT_GE(boxes.size(), 1u) << s.name;
        EXPECT_LE(boxes.size(), 30u) << s.name;
        if (s.drawExpected)
        {
            SxImageAlphaByte expected(s.width, s.height);
            s.drawExpected(expected);
            EXPECT_EQ(after, pixelsOf(expected)) << s.name;
        }
    }
}
