// The default looks as the program installs them on its first start, each chosen for a photo
// as a click on its thumbnail chooses it (the stack replaced by the preset's layers), and
// judged by the picture the canvas then shows. Runs in process, beside the program, whose
// resource pack holds the presets and the cut sheets.

#include "DefaultLooks.h"
#include "BackgroundLayer.h"
#include "CutTemplate.h"
#include "DefaultPresets.h"
#include "EffectCategories.h"
#include "PhotoDocument.h"
#include "PresetFiles.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "ResourcePack.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    // The photos: a 16:9 landscape and a 2:3 portrait of one saturated green, which the pieces
    // show and no background does.
    struct PhotoShape
    {
        const char* name;
        int width, height;
    };
    constexpr std::array<PhotoShape, 2> photoShapes { { { "landscape.png", 1280, 720 },
                                                        { "portrait.png", 600, 900 } } };

    bool showsPhoto(PackedColor pixel)
    {
        const int red = redOf(pixel), green = greenOf(pixel), blue = blueOf(pixel);
        return green >= 90 && green > red + 40 && green > blue + 40;
    }

    int luminance(PackedColor pixel)
    {
        return (redOf(pixel) * 299 + greenOf(pixel) * 587 + blueOf(pixel) * 114) / 1000;
    }

    // A default look chosen for a photo and the picture the canvas shows of it.
    class ChosenLook
    {
    public:
        ChosenLook(const juce::File& photo, const juce::File& preset)
        {
            registerLayerTypes(effects);
            if (!document.openImage(photo))
                return;
            preview = document.getPreviewImage();
            LayerManager& layers = document.getLayers();
            if (PresetFiles::apply(PresetFiles::readFile(preset), PresetFiles::kindOf(preset), layers, &document) !=
                PresetFiles::LoadResult::replaced)
                return;
            for (Layer* layer : layers.getLayers())
            {
                if (auto* found = dynamic_cast<PuzzlePieces*>(layer))
                    jigsaw = found;
                if (auto* found = dynamic_cast<BackgroundLayer*>(layer))
                    background = found;
            }
            if (const SxImageRgbaBytes* render = layers.render(nullptr, false, false))
                picture = SxRef<SxImageRgbaBytes>::adopt(render->clone());
        }

        // How well the picture's gaps between pieces follow the cuts of `style` at the look's
        // piece size: the share of the style's cut pixels (template below 100, outside the
        // round style's disc too) where the picture shows no photo, less that share among the
        // other pixels. The sheet the pieces were cut with scores far above every other.
        double cutLikeness(int style) const
        {
            int64_t gapsOnCuts = 0, cutPixels = 0, gapsElsewhere = 0, otherPixels = 0;
            forEachPixel(style,
                         [&](PackedColor pixel, bool onCut)
                         {
                             const bool gap = !showsPhoto(pixel);
                             (onCut ? cutPixels : otherPixels) += 1;
                             (onCut ? gapsOnCuts : gapsElsewhere) += gap;
                         });
            if (cutPixels == 0 || otherPixels == 0)
                return 0.0;
            return double(gapsOnCuts) / double(cutPixels) - double(gapsElsewhere) / double(otherPixels);
        }

        // The pixels that show no photo where the look's own sheet cuts: the ground between
        // the pieces, with the pieces' shadows on it.
        std::vector<PackedColor> groundBetweenPieces() const
        {
            std::vector<PackedColor> ground;
            forEachPixel(jigsaw->getPuzzleData().tileRatio,
                         [&](PackedColor pixel, bool onCut)
                         {
                             if (onCut && !showsPhoto(pixel))
                                 ground.push_back(pixel);
                         });
            return ground;
        }

        PuzzlePieces* jigsaw = nullptr;
        BackgroundLayer* background = nullptr;
        SxRef<SxImageRgbaBytes> picture;

    private:
        // Calls `visit` with every pixel of the picture and whether the cut template of
        // `style`, made as the jigsaw makes it for this photo, is a cut there.
        void forEachPixel(int style, const std::function<void(PackedColor, bool)>& visit) const
        {
            const SxImageRgbaBytes& shown = *picture;
            const SxRef<SxImageAlphaByte> cuts = SxRef<SxImageAlphaByte>::adopt(buildCutTemplate(
                { style, jigsaw->getPuzzleData().tileSize, jigsaw->tileInset, preview->width, preview->height }));
            for (int y = 0; y < shown.height; ++y)
            {
                const int64_t row = static_cast<int64_t>(y) * cuts->height / shown.height * cuts->width;
                for (int x = 0; x < shown.width; ++x)
                    visit(shown.getPixel(x, y),
                          cuts->data[row + static_cast<int64_t>(x) * cuts->width / shown.width] < 100);
            }
        }

        EffectCategories effects;
        PhotoDocument document { effects };
        const SxImageRgbaBytes* preview = nullptr;
    };

    class DefaultLooksTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResourcePack pack(ResourcePack::fileBesideExecutable());
            ASSERT_EQ(DefaultPresets::install(pack, fileAt(presets), true),
                      static_cast<int>(DefaultLooks::all().size()))
                << "the pack beside the program holds the default looks";
            for (const PhotoShape& shape : photoShapes)
            {
                juce::Image photo(juce::Image::RGB, shape.width, shape.height, false);
                photo.clear(photo.getBounds(), juce::Colour(40, 200, 60));
                juce::FileOutputStream out(fileAt(folder / shape.name));
                ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(photo, out));
            }
        }

        juce::File presetOf(const DefaultLooks::Look& look) const
        {
            return fileAt(presets / (std::string(look.name) + ".pre"));
        }

        TemporaryFolder folder;
        ScopedEnvironment config { "XDG_CONFIG_HOME", (folder / "config").c_str() };
        std::filesystem::path presets = folder / "EffectPresets";
    };
} // namespace

TEST_F(DefaultLooksTest, EachLookCutsWithTheSheetItDeclaresOnALandscapeAndAPortraitPhoto)
{
    for (const DefaultLooks::Look& look : DefaultLooks::all())
        for (const PhotoShape& shape : photoShapes)
        {
            SCOPED_TRACE(std::string(look.name) + " on " + shape.name);
            const ChosenLook chosen(fileAt(folder / shape.name), presetOf(look));
            ASSERT_TRUE(chosen.jigsaw && chosen.background && chosen.picture);
            EXPECT_EQ(chosen.jigsaw->getPuzzleData().tileRatio, look.style);
            EXPECT_EQ(chosen.jigsaw->puzzleStyle, look.style);
            for (const auto& light : chosen.jigsaw->shading->lights)
                EXPECT_FLOAT_EQ(light->shadowStrength, look.shadowStrength);
            const BackgroundSettings& ground = chosen.background->getSettings();
            EXPECT_EQ(ground.styleMode,
                      look.paper != nullptr ? BackgroundSettings::paperStyle : BackgroundSettings::colorStyle);
            EXPECT_EQ(ground.color, look.backgroundColor);
            if (look.paper != nullptr)
                EXPECT_EQ(ground.paper, look.paper);

            std::array<double, 6> likeness {};
            juce::String scores;
            for (int style = 0; style < 6; ++style)
            {
                likeness[static_cast<size_t>(style)] = chosen.cutLikeness(style);
                scores << " " << style << ": " << likeness[static_cast<size_t>(style)];
            }
            const double declared = likeness[static_cast<size_t>(look.style)];
            double bestOther = -1.0;
            for (int style = 0; style < 6; ++style)
                if (style != look.style)
                    bestOther = std::max(bestOther, likeness[static_cast<size_t>(style)]);
            EXPECT_GT(declared, 0.5) << "the gaps follow the cuts of the declared sheet;" << scores;
            EXPECT_LT(bestOther, 0.2) << "the gaps follow the cuts of another sheet;" << scores;
        }
}

TEST_F(DefaultLooksTest, ARoundLooksDiscAndItsShadeLieInsideTheFrameOnTheLooksGround)
{
    int roundLooks = 0;
    for (const DefaultLooks::Look& look : DefaultLooks::all())
    {
        if (look.style != 4)
            continue;
        ++roundLooks;
        for (const PhotoShape& shape : photoShapes)
        {
            SCOPED_TRACE(std::string(look.name) + " on " + shape.name);
            const ChosenLook chosen(fileAt(folder / shape.name), presetOf(look));
            ASSERT_TRUE(chosen.picture);
            const SxImageRgbaBytes& shown = *chosen.picture;
            // The disc shows the photo in the middle, and nowhere along the picture's edges.
            EXPECT_TRUE(showsPhoto(shown.getPixel(shown.width / 2, shown.height / 2)));
            int photoOnEdges = 0;
            for (int x = 0; x < shown.width; ++x)
                photoOnEdges += showsPhoto(shown.getPixel(x, 0)) + showsPhoto(shown.getPixel(x, shown.height - 1));
            for (int y = 0; y < shown.height; ++y)
                photoOnEdges += showsPhoto(shown.getPixel(0, y)) + showsPhoto(shown.getPixel(shown.width - 1, y));
            EXPECT_EQ(photoOnEdges, 0) << "the frame cuts the disc";
            // Nor does the shade the pieces cast on the ground reach the picture's rim, a few pixels
            // wide; the shade is there, closer in.
            constexpr int rim = 3;
            const int ground = luminance(look.backgroundColor);
            int shadeOnRim = 0, shadedGround = 0;
            for (int y = 0; y < shown.height; ++y)
                for (int x = 0; x < shown.width; ++x)
                {
                    const PackedColor pixel = shown.getPixel(x, y);
                    if (showsPhoto(pixel))
                        continue;
                    const int shade = ground - luminance(pixel);
                    const bool onRim = x < rim || y < rim || x >= shown.width - rim || y >= shown.height - rim;
                    shadeOnRim += onRim && std::abs(shade) > 1;
                    shadedGround += shade > 3;
                }
            EXPECT_EQ(shadeOnRim, 0) << "the frame cuts the disc's shade";
            EXPECT_GT(shadedGround, 100) << "the pieces cast their shade on the ground";
            // The corners, far from the disc, show the look's ground.
            for (const auto& [x, y] : { std::pair { 0, 0 },
                                        { shown.width - 1, 0 },
                                        { 0, shown.height - 1 },
                                        { shown.width - 1, shown.height - 1 } })
            {
                const PackedColor corner = shown.getPixel(x, y);
                EXPECT_NEAR(redOf(corner), redOf(look.backgroundColor), 2) << x << ", " << y;
                EXPECT_NEAR(greenOf(corner), greenOf(look.backgroundColor), 2) << x << ", " << y;
                EXPECT_NEAR(blueOf(corner), blueOf(look.backgroundColor), 2) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(roundLooks, 0) << "a default look cuts the round sheet";
}

TEST_F(DefaultLooksTest, NightTablesDarkTableShowsBetweenThePieces)
{
    const auto found =
        std::find_if(DefaultLooks::all().begin(), DefaultLooks::all().end(),
                     [](const DefaultLooks::Look& look) { return juce::String(look.name) == "Night Table"; });
    ASSERT_NE(found, DefaultLooks::all().end());
    for (const PhotoShape& shape : photoShapes)
    {
        SCOPED_TRACE(shape.name);
        const ChosenLook chosen(fileAt(folder / shape.name), presetOf(*found));
        ASSERT_TRUE(chosen.jigsaw && chosen.background && chosen.picture);
        EXPECT_EQ(chosen.background->getSettings().color, found->backgroundColor);

        std::vector<PackedColor> ground = chosen.groundBetweenPieces();
        ASSERT_GT(ground.size(), size_t(1000)) << "the pieces lie apart along their cuts";
        std::vector<int> levels;
        for (const PackedColor pixel : ground)
            levels.push_back(luminance(pixel));
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        EXPECT_LT(levels[levels.size() / 2], 60) << "the ground between the pieces is the dark table";
    }
}
