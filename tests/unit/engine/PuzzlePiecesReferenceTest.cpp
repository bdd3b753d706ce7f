// Reference renders of the jigsaw: a few small seeded pictures, cut and drawn as the program
// draws them, compared byte for byte with the PNG files in tests/data/jigsaw. Any change to the
// picture of the pieces, wanted or not, fails here first; a wanted change is made by rewriting
// the references and committing them with the change that made them differ:
//
//     ZP_REMAKE_REFERENCES=1 build/tests/zp_unit_tests --gtest_filter='JigsawReference*'
//
// The renders do not depend on the machine's processor count (they are drawn with one and with
// eight render workers and must agree) nor on the resource pack beside the runner (the cut sheets
// and the paper relief are drawn as the content generator draws them).

#include "CutoutShapes.h"
#include "JigsawGrainCache.h"
#include "JigsawScene.h"
#include "LayerRenderContext.h"
#include "PuzzlePieces.h"
#include "RenderWorkers.h"
#include "SeededRandom.h"
#include "ShapeSilhouettes.h"
#include "SxShading.h"
#include "TestImages.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace
{
    namespace fs = std::filesystem;

    // Red, green, blue and alpha bytes, row by row.
    struct RgbaImage
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> bytes;
    };

    RgbaImage toRgba(const SxImageRgbaBytes& image)
    {
        RgbaImage rgba { image.width, image.height, {} };
        rgba.bytes.reserve(static_cast<size_t>(image.width) * image.height * 4);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const PackedColor c = image.getPixel(x, y);
                rgba.bytes.insert(rgba.bytes.end(), { redOf(c), greenOf(c), blueOf(c), alphaOf(c) });
            }
        return rgba;
    }

    bool readPng(const fs::path& path, RgbaImage& image)
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&png, path.c_str()))
            return false;
        png.format = PNG_FORMAT_RGBA;
        image.width = static_cast<int>(png.width);
        image.height = static_cast<int>(png.height);
        image.bytes.resize(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, image.bytes.data(), 0, nullptr))
        {
            png_image_free(&png);
            return false;
        }
        return true;
    }

    // Without alpha when every pixel is opaque (read back as RGBA with alpha 255). Written to a
    // temporary file beside the target, then renamed over it.
    bool writePng(const fs::path& path, const RgbaImage& image)
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        std::vector<uint8_t> rgb;
        for (size_t i = 0; i < image.bytes.size(); i += 4)
            rgb.insert(rgb.end(), image.bytes.begin() + static_cast<long>(i),
                       image.bytes.begin() + static_cast<long>(i) + 3);
        const bool opaque =
            std::all_of(image.bytes.begin(), image.bytes.end(),
                        [&](const uint8_t& b) { return (&b - image.bytes.data()) % 4 != 3 || b == 255; });
        png.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
        const fs::path temporary = path.string() + ".part";
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (!png_image_write_to_file(&png, temporary.c_str(), 0, opaque ? rgb.data() : image.bytes.data(), 0, nullptr))
            return false;
        fs::rename(temporary, path, error);
        return !error;
    }

    // Where two images of the same size first differ, and in how many pixels, as text; empty when equal.
    std::string differences(const RgbaImage& expected, const RgbaImage& actual)
    {
        if (expected.width != actual.width || expected.height != actual.height)
            return "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", expected " +
                   std::to_string(expected.width) + " x " + std::to_string(expected.height);
        int count = 0, largest = 0;
        std::string first;
        for (size_t i = 0; i < expected.bytes.size(); i += 4)
        {
            int worst = 0;
            for (size_t c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(expected.bytes[i + c]) - int(actual.bytes[i + c])));
            if (worst == 0)
                continue;
            if (count++ == 0)
            {
                const auto pixel = static_cast<int>(i / 4);
                first = "first at " + std::to_string(pixel % actual.width) + "," + std::to_string(pixel / actual.width);
            }
            largest = std::max(largest, worst);
        }
        if (count == 0)
            return {};
        return std::to_string(count) + " pixels differ (" + first + ", by up to " + std::to_string(largest) + ")";
    }

    struct ThreadCountScope
    {
        explicit ThreadCountScope(int count) { RenderWorkers::setThreadCount(count); }
        ~ThreadCountScope() { RenderWorkers::setThreadCount(0); }
    };

    // One reference picture: a jigsaw layer made from a seed and adjusted, drawn over a plain
    // layer below the generated photo, in a 240 x 180 preview, or cut in a 160 x 120 preview and
    // drawn at twice that size. A scene with a redraw is rendered whole, then changed by it and
    // drawn again within the box of its middle piece only, as a preview redraws after an edit.
    struct Scene
    {
        const char* name;
        bool fullSize;
        std::function<void(PuzzlePiecesPro&)> adjust;
        std::function<void(PuzzlePiecesPro&)> redrawMiddlePieceAfter = nullptr;
    };

    // The scene's name in the runner's messages.
    void PrintTo(const Scene& scene, std::ostream* out)
    {
        *out << scene.name;
    }

    SxRef<SxImageRgbaBytes> renderScene(const Scene& scene)
    {
        const int scale = scene.fullSize ? 2 : 1;
        const int previewWidth = scene.fullSize ? 160 : 240, previewHeight = scene.fullSize ? 120 : 180;
        const int width = previewWidth * scale, height = previewHeight * scale;
        const SxRef<SxImageRgbaBytes> photo = testing_support::makeGeneratedPhoto(width, height);
        const SxRef<SxImageRgbaBytes> below = testing_support::makeImage(width, height, packColor(255, 236, 230, 218));
        testing_support::PreviewOwner owner(previewWidth, previewHeight);

        // The grain images are kept for the process and made again only for another size: start
        // from none, whatever rendered before.
        JigsawGrainCache::clear();
        seedSystemRandom(2024);
        PuzzlePiecesPro layer;
        layer.setCallback(&owner);
        layer.setCutSheetLoader(testing_support::drawnCutSheet);
        layer.setPackImageLoader(testing_support::drawnReliefOnly);
        PuzzlePiecesAutoTileData& block = layer.getPuzzleData();
        block.seed = 0.61f;
        block.tileRatio = 0;
        block.tileSize = 1.0f;
        scene.adjust(layer);

        LayerRenderContext context;
        context.inputImage = below.get();
        context.baseOutputImage = photo.get();
        context.bounds = { 0.0f, 0.0f, width - 1.0f, height - 1.0f };
        context.fullSizeRender = scene.fullSize;
        context.renderScale = static_cast<float>(scale);
        SxImageRgbaBytes* rendered = layer.renderCached(context);
        if (scene.redrawMiddlePieceAfter && rendered != nullptr && !layer.tiles.empty())
        {
            scene.redrawMiddlePieceAfter(layer);
            context.bounds = layer.tiles[layer.tiles.size() / 2]->getBounds();
            layer.markNeedsRender();
            rendered = layer.renderCached(context);
        }
        SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(rendered->clone());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return picture;
    }

    const Scene scenes[] = {
        { "default", false, [](PuzzlePiecesPro&) {} },
        { "strong-light-and-bevel", false,
          [](PuzzlePiecesPro& layer)
          {
              PuzzlePiecesAutoTileData& block = layer.getPuzzleData();
              block.tileRatio = 1;
              block.grain = 0.6f;
              block.imageVariation = 0.7f;
              block.colorVariation = 0.6f;
              block.saturateShift = 0.6f;
              block.curl = 0.8f;
              block.paperFade = 0.5f;
              layer.bevelSize = 1.0f;
              layer.paperTexture = 0.9f;
              SxLight& light = *layer.shading->lights.front();
              light.lightStrength = 1.0f;
              light.elevation = 0.3f;
              light.azimuth = 0.15f;
          } },
        { "round", false, [](PuzzlePiecesPro& layer) { layer.getPuzzleData().tileRatio = 4; } },
        { "full-size-with-cutout", true,
          [](PuzzlePiecesPro& layer)
          {
              layer.getPuzzleData().tileRatio = 2;
              const ShapeSheets::GreyImage grey = ShapeSilhouettes::drawShape(ShapeSilhouettes::Group::cutout, 0);
              SxImageAlphaByte silhouette(grey.width, grey.height);
              std::memcpy(silhouette.data, grey.pixels.data(), grey.pixels.size());
              auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
              shape->shapeMask = SxRef<SxImageAlphaByte>::adopt(makeListedCutoutShape(silhouette));
              shape->center = { 84.0f, 58.0f };
              shape->size = { 56.0f, 56.0f };
              shape->updateCorners();
              layer.layoutTiles.push_back(std::move(shape));
          } },
        { "middle-piece-redrawn-after-bevel-change", false, [](PuzzlePiecesPro&) {},
          [](PuzzlePiecesPro& layer) { layer.bevelSize = 0.9f; } },
    };

    fs::path referenceFile(const Scene& scene)
    {
        return fs::path(ZP_TEST_DATA_DIR) / "jigsaw" / (std::string(scene.name) + ".png");
    }

    bool remaking()
    {
        const char* value = std::getenv("ZP_REMAKE_REFERENCES");
        return value != nullptr && std::string(value) == "1";
    }
} // namespace

class JigsawReference : public testing::TestWithParam<Scene>
{
};

TEST_P(JigsawReference, RenderEqualsTheCommittedPictureWithOneOrEightWorkers)
{
    const Scene& scene = GetParam();
    RgbaImage single, eight;
    {
        const ThreadCountScope scope(1);
        single = toRgba(*renderScene(scene));
    }
    {
        const ThreadCountScope scope(8);
        eight = toRgba(*renderScene(scene));
    }
    ASSERT_EQ(differences(single, eight), "") << "one worker against eight";

    const fs::path file = referenceFile(scene);
    if (remaking())
    {
        ASSERT_TRUE(writePng(file, single)) << file;
        std::cout << "rewrote " << file.string() << "\n";
        return;
    }
    RgbaImage reference;
    ASSERT_TRUE(readPng(file, reference)) << file << " is missing or unreadable; make it with ZP_REMAKE_REFERENCES=1";
    EXPECT_EQ(differences(reference, single), "") << "against " << file;
}

INSTANTIATE_TEST_SUITE_P(Scenes, JigsawReference, testing::ValuesIn(scenes),
                         [](const testing::TestParamInfo<Scene>& info)
                         {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
