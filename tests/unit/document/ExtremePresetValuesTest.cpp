// Presets whose stored numbers lie far outside anything the panels write: every value that
// becomes an integer is held in range first (the sanitized build reports any conversion that
// is not), and the picture still renders.
#include "BackgroundLayer.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "LayerSaveOptions.h"
#include "PhotoDocument.h"
#include "PresetFiles.h"
#include "PresetRendering.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    struct ExtremePresetValuesTest : public ::testing::Test
    {
        ExtremePresetValuesTest() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            registerLayerTypes(effects);
            PngSpec spec;
            spec.width = 240;
            spec.height = 160;
            writeFile(folder / "photo.png", encodePng(spec));
        }
        ~ExtremePresetValuesTest() override { LayerRegistry::layers().clear(); }

        std::unique_ptr<PhotoDocument> openedPhoto()
        {
            auto document = std::make_unique<PhotoDocument>(effects);
            EXPECT_TRUE(document->openImage(juce::File(juce::String((folder / "photo.png").string()))));
            return document;
        }

        template <typename Wanted> static Wanted* layerOf(LayerManager& layers)
        {
            for (Layer* layer : layers.getLayers())
                if (auto* wanted = dynamic_cast<Wanted*>(layer))
                    return wanted;
            return nullptr;
        }

        TemporaryFolder folder;
        ScopedEnvironment config;
        EffectCategories effects;
    };
} // namespace

TEST_F(ExtremePresetValuesTest, BackgroundStrengthSeedAndTileGrainBeyondTheIntRangeRender)
{
    for (const float extreme : { 2147483648.0f, -2147483649.0f, 1e9f })
    {
        SCOPED_TRACE(extreme);
        // The preset: the product's stack with the values set; the pieces are cut from them when it is
        // chosen.
        const auto source = openedPhoto();
        LayerManager& stack = source->getLayers();
        auto* background = layerOf<BackgroundLayer>(stack);
        auto* jigsaw = layerOf<PuzzlePieces>(stack);
        ASSERT_TRUE(background != nullptr && jigsaw != nullptr);
        background->getSettings().strength = extreme;
        jigsaw->getPuzzleData().seed = extreme;
        jigsaw->getPuzzleData().grain = extreme;
        SxPropertySet preset;
        stack.saveLayersToPropertySet(preset, LayerSaveOptions());

        // Chosen in the style browser: applied to the window's document and rendered, and its
        // thumbnail rendered over another document.
        const auto chosen = openedPhoto();
        ASSERT_TRUE(PresetFiles::holdsUsableLayers(preset, PresetFiles::Kind::effect, chosen.get()));
        ASSERT_EQ(PresetFiles::apply(preset, PresetFiles::Kind::effect, chosen->getLayers(), chosen.get()),
                  PresetFiles::LoadResult::replaced);
        EXPECT_NE(chosen->getLayers().render(nullptr, false, false), nullptr);
        EXPECT_TRUE(renderPresetOver(*openedPhoto(), preset));
    }
}
