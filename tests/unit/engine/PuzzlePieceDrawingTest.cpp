/*
 * Draws small synthetic puzzle pieces onto 80 by 80 buffers and checks the results byte by byte or
 * against boxes worked out by hand. makePiece and filledMask supply the geometry and the outline,
 * and draw runs one piece into a Drawn, the set of targets that samePixels compares. The tests
 * cover the order of random draws, the drawing box, the mask threshold for overlap, and the reuse
 * of prepared buffers between pieces.
 */
#include "PuzzlePieceDrawing.h"

#include "JigsawGrainCache.h"
#include "PhotoJoinerPlacement.h"
#include "PuzzlePieceOverlap.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    constexpr int side = 80;

    // The photo placement fills the whole 80 by 80 photo around its middle. Corners are worked out
    // from centre and size, so both updateCorners calls come after those are set; a test that
    // moves or resizes the piece later must call them again.
    PhotoJoinerPlacement makePiece(juce::Point<float> centre, juce::Point<float> size, int32_t seed)
    {
        PhotoJoinerPlacement piece;
        piece.center = centre;
        piece.size = size;
        piece.seed = seed;
        piece.imagePlacement.center = { side * 0.5f, side * 0.5f };
        piece.imagePlacement.size = { static_cast<float>(side), static_cast<float>(side) };
        piece.imagePlacement.updateCorners();
        piece.updateCorners();
        return piece;
    }

    SxImageAlphaByte filledMask(int width, int height, uint8_t value)
    {
        SxImageAlphaByte mask(width, height);
        // One memset fills the mask because its rows are taken to follow each other without
        // padding, width times height bytes in all.
        std::memset(mask.data, value, static_cast<size_t>(width) * height);
        return mask;
    }

    // A photo of black and white only: fixed points of every colour curve and
    // exposure table, so only the paper fade's own draws can change a pixel.
    SxImageRgbaBytes pureColourPhoto()
    {
        SxImageRgbaBytes photo(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                photo.setPixel(((x / 7 + y / 5) % 3) == 0 ? packColor(255, 0, 0, 0) : packColor(255, 255, 255, 255), x,
                               y);
        return photo;
    }

    struct Drawn
    {
        SxImageRgbaBytes pieces { side, side };
        SxImageAlphaFloat heights { side, side };
        SxImageAlphaByte coverage { side, side };
    };

    // The setup holds bare pointers into out and photo, so both must outlive the call. The mask is
    // 30 by 30 whatever the piece's size, and the targets are not cleared first, so what they held
    // before stays wherever the piece does not write.
    void draw(Drawn& out, PhotoJoinerPlacement& piece, const SxImageRgbaBytes& photo, bool lifted)
    {
        PuzzlePieceDrawing::Setup setup;
        setup.coverage = &out.coverage;
        setup.pieces = &out.pieces;
        setup.heights = &out.heights;
        setup.photo = &photo;
        setup.tileBackgroundColor = packColor(255, 10, 20, 30);
        setup.bevelRadius = 3.0f;
        PuzzlePieceDrawing(setup).draw(piece, filledMask(30, 30, 255), lifted);
    }

    // Leaves coverage out, so a test that cares about it compares it separately. Heights are
    // compared as bytes, which is stricter than comparing floats: 0.0 and -0.0 would count as
    // different.
    bool samePixels(const Drawn& a, const Drawn& b)
    {

        return std::memcmp(a.pieces.data, b.pieces.data, a.pieces.rowBytes() * side) == 0 &&
               std::memcmp(a.heights.data, b.heights.data, sizeof(float) * side * side) == 0;
    }
} // namespace

TEST(PuzzlePieceDrawingTest, ZeroColourAndContrastVariationSkipTheirStepsButKeepTheLaterDraws)
{
    const SxImageRgbaBytes photo = pureColourPhoto();
    const auto drawnWith = [&](float colourVariation, float contrastVariation, int32_t seed)
    {
        PhotoJoinerPlacement piece = makePiece({ 40.0f, 40.0f }, { 50.0f, 50.0f }, seed);
        piece.colorVariation = colourVariation;
        piece.contrastVariation = contrastVariation;
        piece.paperFade = 0.0f;
        piece.saturation = 0.0f;
        auto drawn = std::make_unique<Drawn>();
        draw(*drawn, piece, photo, false);
        return drawn;
    };
    // Variation cannot alter pure black or white, so a difference from plain could only come from
    // a shift in the random sequence that the later fade reads. The seed 4322 check below guards
    // against a hollow pass: if the draws left no mark on the pixels, the equalities would hold
    // anyway.
    const auto plain = drawnWith(0.0f, 0.0f, 4321);
    EXPECT_TRUE(samePixels(*plain, *drawnWith(0.7f, 0.0f, 4321)));
    EXPECT_TRUE(samePixels(*plain, *drawnWith(0.0f, 0.6f, 4321)));
    EXPECT_TRUE(samePixels(*plain, *drawnWith(0.7f, 0.6f, 4321)));
    // The fade's per-pixel draws show: another seed gives other pixels.
    EXPECT_FALSE(samePixels(*plain, *drawnWith(0.0f, 0.0f, 4322)));
    // Drawing the same piece again gives the same bytes.
    EXPECT_TRUE(samePixels(*plain, *drawnWith(0.0f, 0.0f, 4321)));
}

TEST(PuzzlePieceDrawingTest, ThePieceStaysInsideItsDrawingBoxAndALiftedPieceSetsEveryHeightThere)
{
    const SxImageRgbaBytes photo = pureColourPhoto();
    for (const bool lifted : { false, true })
    {
        PhotoJoinerPlacement piece = makePiece({ 30.0f, 34.0f }, { 30.0f, 24.0f }, 99);
        piece.curl = 1.0f;
        Drawn drawn;
        // 0.5 marks a height nobody wrote: outside the box it must survive, while a lifted piece
        // must replace it inside the box even where its coverage is 0.
        std::fill(drawn.heights.data, drawn.heights.data + side * side, 0.5f);
        draw(drawn, piece, photo, lifted);
        PuzzlePieceDrawing::Setup setup;
        setup.pieces = &drawn.pieces;
        SxBounds box;
        ASSERT_TRUE(PuzzlePieceDrawing(setup).drawingBox(piece, box));
        // The piece spans x 15 to 45 and y 22 to 46; the box adds 5 pixels at the left and top and
        // 4 at the right and bottom. Its last column and row are included, hence the <= tests
        // below.
        EXPECT_EQ(box, SxBounds(10.0f, 17.0f, 49.0f, 50.0f));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const bool inBox = x >= 10 && x <= 49 && y >= 17 && y <= 50;
                const float h = drawn.heights.getRow(y)[x];
                const PackedColor p = drawn.pieces.getPixel(x, y);
                if (!inBox)
                {
                    ASSERT_EQ(h, 0.5f) << x << "," << y;
                    ASSERT_EQ(p, 0u) << x << "," << y;
                }
                else if (lifted && drawn.coverage.getRow(y)[x] == 0)
                {
                    ASSERT_NE(h, 0.5f) << x << "," << y;
                }
            }
        // Inside the outline the piece is opaque photo.
        EXPECT_EQ(alphaOf(drawn.pieces.getPixel(30, 34)), 255);
    }
}

TEST(PuzzlePieceDrawingTest, PiecesLieOnEachOtherOnlyWhereBothMasksAreAbove199)
{
    struct Case
    {
        juce::Point<float> earlierCentre;
        uint8_t pieceValue, earlierValue;
        bool expected;
    };
    // The first piece spans x 10 to 50. A centre at 50 gives 30 to 70, so the two share 30 to 50
    // and the mask values decide; 75 starts at 55 and 71 at 51, past the first piece's edge, so
    // even full masks do not count.
    const Case cases[] = {
        { { 50.0f, 30.0f }, 199, 255, false }, { { 50.0f, 30.0f }, 255, 199, false },
        { { 50.0f, 30.0f }, 200, 200, true },  { { 50.0f, 30.0f }, 255, 255, true },
        { { 75.0f, 30.0f }, 255, 255, false }, // apart
        { { 71.0f, 30.0f }, 255, 255, false }, // touching edges only
    };
    for (const Case& c : cases)
    {
        const PhotoJoinerPlacement piece = makePiece({ 30.0f, 30.0f }, { 40.0f, 40.0f }, 1);
        const PhotoJoinerPlacement earlier = makePiece(c.earlierCentre, { 40.0f, 40.0f }, 2);
        EXPECT_EQ(piecesOverlapFirmly(piece, filledMask(40, 40, c.pieceValue), earlier,
                                      filledMask(40, 40, c.earlierValue), side, side),
                  c.expected)
            << c.earlierCentre.x << " " << int(c.pieceValue) << " " << int(c.earlierValue);
    }
}

TEST(PuzzlePieceDrawingTest, OnePreparedReusedForPiecesOfManySizesGivesTheBytesOfFreshOnes)
{
    const SxImageRgbaBytes photo = pureColourPhoto();
    // Large, small, large again, then lifted: each piece finds the buffers of a different one.
    const struct
    {
        juce::Point<float> centre, size;
        int maskSide;
        bool lifted;
    } pieces[] = {
        { { 40.0f, 40.0f }, { 56.0f, 50.0f }, 40, false }, { { 20.0f, 60.0f }, { 14.0f, 18.0f }, 12, false },
        { { 45.0f, 35.0f }, { 60.0f, 44.0f }, 52, false }, { { 30.0f, 30.0f }, { 24.0f, 30.0f }, 20, true },
        { { 50.0f, 50.0f }, { 40.0f, 36.0f }, 30, true },
    };
    const JigsawFullSizeGrain grain(1.0f, 7.0f);
    for (const bool fullSize : { false, true })
    {
        Drawn fresh, reused;
        PuzzlePieceDrawing::Setup setup;
        setup.photo = &photo;
        setup.tileBackgroundColor = packColor(255, 10, 20, 30);
        setup.bevelRadius = 3.0f;
        setup.fullSizeRender = fullSize;
        if (fullSize)
            setup.fullSizeGrain = &grain;
        const auto drawingInto = [&](Drawn& out)
        {
            PuzzlePieceDrawing::Setup into = setup;
            into.coverage = &out.coverage;
            into.pieces = &out.pieces;
            into.heights = &out.heights;
            return into;
        };
        const PuzzlePieceDrawing freshDrawing(drawingInto(fresh)), reusedDrawing(drawingInto(reused));
        // Kept across all five pieces of a pass so that leftovers from a larger piece would show
        // in a smaller one, but made anew for each render mode.
        PuzzlePieceDrawing::Prepared prepared;
        int32_t seed = 11;
        for (const auto& p : pieces)
        {
            PhotoJoinerPlacement piece = makePiece(p.centre, p.size, ++seed);
            piece.curl = 0.5f;
            const SxImageAlphaByte mask = filledMask(p.maskSide, p.maskSide, 230);
            // Both paths start from the same random state; otherwise the second could begin
            // wherever the first one's draws had left it.
            setTileRandomState(seed);
            const PuzzlePieceDrawing::Result expected = freshDrawing.draw(piece, mask, p.lifted);
            setTileRandomState(seed);
            reusedDrawing.prepare(piece, mask, p.lifted, prepared);
            const PuzzlePieceDrawing::Result result = reusedDrawing.apply(prepared);
            EXPECT_EQ(result.drawn, expected.drawn);
            EXPECT_EQ(result.tileBackgroundShown, expected.tileBackgroundShown);
            // Both targets build up piece over piece, so checking after each one stops at the
            // first piece that differs instead of at a mixed final picture.
            ASSERT_TRUE(samePixels(fresh, reused)) << "full size " << fullSize << ", piece " << seed;
            ASSERT_EQ(std::memcmp(fresh.coverage.data, reused.coverage.data, side * side), 0);
        }
    }
}
