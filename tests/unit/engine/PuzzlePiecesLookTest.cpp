// The look settings of the jigsaw pieces, each seen in the picture: a small seeded cut is drawn
// with one setting at its default and at more, and a property of the pixels inside the pieces
// (or on their rims) must move the right way. The constants of the look that no setting reaches
// (bevel height, highlight strength of the paper) are held by the reference renders
// (PuzzlePiecesReferenceTest.cpp).

#include "JigsawGrainCache.h"
#include "JigsawScene.h"
#include "LayerRenderContext.h"
#include "PuzzlePieces.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "SxShading.h"
#include "TileLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    constexpr int width = 320;
    constexpr int height = 240;

    enum class Photo
    {
        colourful, // the generated photo
        grey,      // its brightness only, the same in every channel
        flatGrey,  // one mid grey
        black,
    };

    SxRef<SxImageRgbaBytes> makePhoto(Photo kind)
    {
        SxRef<SxImageRgbaBytes> photo = testing_support::makeGeneratedPhoto(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const PackedColor c = photo->getPixel(x, y);
                const auto grey = static_cast<uint8_t>((redOf(c) + greenOf(c) + blueOf(c)) / 3);
                if (kind == Photo::grey)
                    photo->setPixel(packColor(255, grey, grey, grey), x, y);
                else if (kind == Photo::flatGrey)
                    photo->setPixel(packColor(255, 128, 128, 128), x, y);
                else if (kind == Photo::black)
                    photo->setPixel(packColor(255, 0, 0, 0), x, y);
            }
        return photo;
    }

    double luma(PackedColor c)
    {
        return (redOf(c) + greenOf(c) + blueOf(c)) / 3.0;
    }

    // The settings under test; everything else that changes the pixels of a piece (curl, paper
    // fade, paper texture, photo jitter) stays off.
    struct Look
    {
        float grain = 0.0f;
        float exposure = 0.0f; // the pieces' contrast variation
        float saturation = 0.0f;
        float colourShift = 0.0f;
        float bevelSize = 0.5f;
        float lightStrength = 0.5f;
    };

    // One seeded cut of a 320 x 240 picture into some 140 pieces, drawn in previews with the looks
    // and photos a test asks for, and where the inside of each whole piece lies.
    class LookBench
    {
    public:
        LookBench()
        {
            seedSystemRandom(4242);
            layer = std::make_unique<PuzzlePiecesPro>();
            layer->setCallback(&owner);
            layer->setCutSheetLoader(testing_support::drawnCutSheet);
            layer->setPackImageLoader([](const juce::String&, const juce::String&)
                                      { return SxRef<SxImageRgbaBytes>(); });
            layer->paperTexture = 0.0f;
            PuzzlePiecesAutoTileData& block = layer->getPuzzleData();
            block.seed = 0.37f;
            block.tileRatio = 0;
            block.tileSize = 1.0f;
            block.imageShift = 0.0f;
            block.curl = 0.0f;
            block.paperFade = 0.0f;
            render({}, Photo::flatGrey);
            findInsides();
        }

        SxRef<SxImageRgbaBytes> render(const Look& look, Photo kind)
        {
            for (const auto& tile : layer->tiles)
            {
                tile->grain = look.grain;
                tile->contrastVariation = look.exposure;
                tile->saturation = look.saturation;
                tile->colorVariation = look.colourShift;
                tile->curl = 0.0f;
                tile->paperFade = 0.0f;
            }
            layer->bevelSize = look.bevelSize;
            for (const auto& light : layer->shading->lights)
                light->lightStrength = look.lightStrength;
            const SxRef<SxImageRgbaBytes> photo = makePhoto(kind);
            LayerRenderContext context;
            context.inputImage = photo.get();
            context.baseOutputImage = photo.get();
            context.bounds = { 0.0f, 0.0f, width - 1.0f, height - 1.0f };
            layer->markNeedsRender();
            // The grain images are kept for the process and made again only for another size:
            // start from none, whatever rendered before.
            JigsawGrainCache::clear();
            return SxRef<SxImageRgbaBytes>::adopt(layer->renderCached(context)->clone());
        }

        // The pieces with at least 40 pixels 3 pixels or more away from their outline; the others
        // are slivers at the picture's edges.
        size_t pieceCount() const { return insides.size(); }
        // The pixels (y * width + x) of the i-th of those pieces at least 3 pixels inside its outline.
        const std::vector<int>& inside(size_t i) const { return insides[i].second; }
        PuzzlePiecesPlacement& piece(size_t i) const { return layer->getPiece(insides[i].first); }

    private:
        // Which piece's mask is firm (255) at every pixel, -1 where none is.
        std::vector<int> pieceMap() const
        {
            std::vector<int> map(static_cast<size_t>(width) * height, -1);
            for (size_t i = 0; i < layer->tiles.size(); ++i)
            {
                PuzzlePiecesPlacement& p = layer->getPiece(i);
                const SxImageAlphaByte& mask = *p.maskImage;
                const SxBounds box = p.getBounds();
                const PixelRegion region = PixelRegion::within(&box, width, height);
                for (int y = region.firstRow; y <= region.lastRow; ++y)
                    for (int x = region.firstColumn; x <= region.lastColumn; ++x)
                    {
                        float u = static_cast<float>(x);
                        float v = static_cast<float>(y);
                        p.pointToUnit(u, v);
                        u *= static_cast<float>(mask.width);
                        v *= static_cast<float>(mask.height);
                        if (u >= 0.0f && u < static_cast<float>(mask.width) && v >= 0.0f &&
                            v < static_cast<float>(mask.height) && mask.sample(u, v, ScaleFilter::bilinear) == 255)
                            map[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = static_cast<int>(i);
                    }
            }
            return map;
        }

        void findInsides()
        {
            const std::vector<int> map = pieceMap();
            std::vector<std::vector<int>> all(layer->tiles.size());
            constexpr int margin = 4;
            for (int y = margin; y < height - margin; ++y)
                for (int x = margin; x < width - margin; ++x)
                {
                    const int i = map[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
                    bool inside = i >= 0;
                    for (int dy = -margin; dy <= margin && inside; ++dy)
                        for (int dx = -margin; dx <= margin && inside; ++dx)
                            inside = map[static_cast<size_t>(y + dy) * width + static_cast<size_t>(x + dx)] == i;
                    if (inside)
                        all[static_cast<size_t>(i)].push_back(y * width + x);
                }
            for (size_t i = 0; i < all.size(); ++i)
            {
                const SxBounds box = layer->getPiece(i).getBounds();
                const bool onPicture =
                    box.left >= 0.0f && box.top >= 0.0f && box.right <= width - 1.0f && box.bottom <= height - 1.0f;
                if (onPicture && all[i].size() >= 40)
                    insides.emplace_back(i, std::move(all[i]));
            }
        }

        testing_support::PreviewOwner owner { width, height };
        std::unique_ptr<PuzzlePiecesPro> layer;
        std::vector<std::pair<size_t, std::vector<int>>> insides;
    };

    PackedColor pixel(const SxImageRgbaBytes& image, int index)
    {
        return image.getPixel(index % width, index / width);
    }

    double meanLumaInside(const LookBench& bench, const SxImageRgbaBytes& image, size_t piece)
    {
        double sum = 0.0;
        for (const int p : bench.inside(piece))
            sum += luma(pixel(image, p));
        return sum / static_cast<double>(bench.inside(piece).size());
    }

    // How far pixels inside the pieces lie from the mean of their 3 x 3 neighbourhood, squared: the
    // median, which the few pixels a lifted piece's shadow darkens leave alone.
    double localVariance(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        std::vector<double> squares;
        for (size_t i = 0; i < bench.pieceCount(); ++i)
            for (const int p : bench.inside(i))
            {
                const int x = p % width, y = p / width;
                double around = 0.0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        around += luma(image.getPixel(x + dx, y + dy));
                const double d = luma(image.getPixel(x, y)) - around / 9.0;
                squares.push_back(d * d);
            }
        std::nth_element(squares.begin(), squares.begin() + static_cast<long>(squares.size() / 2), squares.end());
        return squares[squares.size() / 2];
    }

    // The largest less the smallest channel inside the pieces, on average.
    double meanChroma(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        double sum = 0.0;
        size_t count = 0;
        for (size_t i = 0; i < bench.pieceCount(); ++i)
            for (const int p : bench.inside(i))
            {
                const PackedColor c = pixel(image, p);
                sum += std::max({ redOf(c), greenOf(c), blueOf(c) }) - std::min({ redOf(c), greenOf(c), blueOf(c) });
                ++count;
            }
        return sum / static_cast<double>(count);
    }

    // For each piece the largest less the smallest of its red, green and blue means inside; on average.
    double channelMeanSpread(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        double sum = 0.0;
        for (size_t i = 0; i < bench.pieceCount(); ++i)
        {
            double channel[3] = {};
            for (const int p : bench.inside(i))
            {
                const PackedColor c = pixel(image, p);
                channel[0] += redOf(c);
                channel[1] += greenOf(c);
                channel[2] += blueOf(c);
            }
            const auto n = static_cast<double>(bench.inside(i).size());
            sum +=
                (std::max({ channel[0], channel[1], channel[2] }) - std::min({ channel[0], channel[1], channel[2] })) /
                n;
        }
        return sum / static_cast<double>(bench.pieceCount());
    }

    // The median brightness inside the pieces: on a flat photo, the level of a piece's flat middle.
    double insideLevel(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        std::vector<double> levels;
        for (size_t i = 0; i < bench.pieceCount(); ++i)
            for (const int p : bench.inside(i))
                levels.push_back(luma(pixel(image, p)));
        std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
        return levels[levels.size() / 2];
    }

    // Opaque pixels of the pieces more than 8 levels brighter (lit rim) or darker (shaded rim) than
    // the flat middle of the pieces. On the transparent ground drop shadows are not opaque.
    int rimPixels(const LookBench& bench, const SxImageRgbaBytes& image, bool lit)
    {
        const double level = insideLevel(bench, image);
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const PackedColor c = image.getPixel(x, y);
                if (alphaOf(c) != 255)
                    continue;
                count += lit ? luma(c) > level + 8.0 : luma(c) < level - 8.0;
            }
        return count;
    }

    int litRim(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        return rimPixels(bench, image, true);
    }

    int shadedRim(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        return rimPixels(bench, image, false);
    }

    // The mean brightness step between neighbouring opaque pixels on the rims (either of them lit or
    // shaded): the steepness of the rim's profile.
    double rimSteepness(const LookBench& bench, const SxImageRgbaBytes& image)
    {
        const double level = insideLevel(bench, image);
        const auto onRim = [level](PackedColor c) { return std::abs(luma(c) - level) > 8.0; };
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x + 1 < width; ++x)
            {
                const PackedColor a = image.getPixel(x, y), b = image.getPixel(x + 1, y);
                if (alphaOf(a) != 255 || alphaOf(b) != 255 || !(onRim(a) || onRim(b)))
                    continue;
                sum += std::abs(luma(a) - luma(b));
                ++count;
            }
        return sum / count;
    }

    // The mean brightness of the 50 brightest opaque pixels.
    double brightestPixels(const LookBench&, const SxImageRgbaBytes& image)
    {
        std::vector<double> levels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (alphaOf(image.getPixel(x, y)) == 255)
                    levels.push_back(luma(image.getPixel(x, y)));
        std::partial_sort(levels.begin(), levels.begin() + 50, levels.end(), std::greater<double>());
        double sum = 0.0;
        for (int i = 0; i < 50; ++i)
            sum += levels[static_cast<size_t>(i)];
        return sum / 50.0;
    }

    LookBench& bench()
    {
        static LookBench shared;
        return shared;
    }
} // namespace

TEST(PuzzlePiecesLook, TheBenchMeasuresManyPieces)
{
    EXPECT_GE(bench().pieceCount(), 20u);
}

// Each setting, turned from its default to more, must move its measure by at least the given amount.
TEST(PuzzlePiecesLook, EachSettingMovesItsPropertyOfThePicture)
{
    struct Case
    {
        const char* name;
        Photo photo;
        std::function<void(Look&)> turnOn;
        std::function<double(const LookBench&, const SxImageRgbaBytes&)> measure;
        double change; // at least this rise, or for a negative value at least this fall
    };
    const Case cases[] = {
        { "grain raises the local variance inside the pieces", Photo::flatGrey, [](Look& l) { l.grain = 1.0f; },
          localVariance, 50.0 },
        { "saturation raises the chroma inside the pieces", Photo::colourful, [](Look& l) { l.saturation = 1.0f; },
          meanChroma, 20.0 },
        { "colour shift moves the channel means of grey pieces apart", Photo::grey,
          [](Look& l) { l.colourShift = 1.0f; }, channelMeanSpread, 4.0 },
        { "a larger bevel widens the lit rim", Photo::flatGrey, [](Look& l) { l.bevelSize = 1.0f; }, litRim, 800.0 },
        { "a larger bevel widens the shaded rim", Photo::flatGrey, [](Look& l) { l.bevelSize = 1.0f; }, shadedRim,
          800.0 },
        { "a larger bevel blurs the rim's profile", Photo::flatGrey, [](Look& l) { l.bevelSize = 1.0f; }, rimSteepness,
          -1.0 },
        { "a stronger light raises the brightest rim pixels of black pieces", Photo::black,
          [](Look& l) { l.lightStrength = 1.0f; }, brightestPixels, 10.0 },
    };
    LookBench& b = bench();
    for (const Case& c : cases)
    {
        Look on;
        c.turnOn(on);
        const double before = c.measure(b, *b.render({}, c.photo));
        const double after = c.measure(b, *b.render(on, c.photo));
        if (c.change > 0.0)
            EXPECT_GE(after - before, c.change) << c.name << ": " << before << " -> " << after;
        else
            EXPECT_LE(after - before, c.change) << c.name << ": " << before << " -> " << after;
    }
}

// Each piece draws its own exposure: above 1 it darkens the piece, below 1 it lightens it.
TEST(PuzzlePiecesLook, ExposureMovesEachPiecesMeanTheWayItsDrawPoints)
{
    LookBench& b = bench();
    Look on;
    on.exposure = 1.0f;
    const SxRef<SxImageRgbaBytes> plain = b.render({}, Photo::grey);
    const SxRef<SxImageRgbaBytes> exposed = b.render(on, Photo::grey);
    int darker = 0, lighter = 0;
    for (size_t i = 0; i < b.pieceCount(); ++i)
    {
        PuzzlePiecesPlacement& piece = b.piece(i);
        piece.updateCorners();
        const float exposure = TileLook(piece).getExposure();
        const double move = meanLumaInside(b, *exposed, i) - meanLumaInside(b, *plain, i);
        if (std::abs(exposure - 1.0f) < 0.02f)
            continue;
        if (exposure > 1.0f)
        {
            ++darker;
            EXPECT_LE(move, -1.0) << "piece " << i << ", exposure " << exposure;
        }
        else
        {
            ++lighter;
            EXPECT_GE(move, 0.5) << "piece " << i << ", exposure " << exposure;
        }
    }
    EXPECT_GE(darker, 5);
    EXPECT_GE(lighter, 5);
}

// Black pieces take no diffuse light: only the highlight lights them, most where the rim faces the light.
TEST(PuzzlePiecesLook, TheHighlightAloneLightsBlackPiecesMostOnTheirRims)
{
    LookBench& b = bench();
    const SxRef<SxImageRgbaBytes> black = b.render({}, Photo::black);
    const double middle = insideLevel(b, *black);
    EXPECT_GT(middle, 5.0);
    EXPECT_GT(brightestPixels(b, *black), middle + 20.0);
}
