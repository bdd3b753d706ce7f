/*
 * Checks that renderPresetOver applies stored layer settings to a document's own photo and returns
 * a picture that later renders don't touch. The photos are generated as PNG files of one colour
 * and opened through PhotoDocument, so that sizes and pixels can be compared with the document's
 * preview. The effect is made known twice, in the categories given to the documents and in the
 * shared layer registry, which is emptied again afterwards.
 */
#include "PresetRendering.h"

#include "BackgroundLayer.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "LayerSaveOptions.h"
#include "PhotoDocument.h"
#include "ProbeEffect.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    struct PresetRenderingTest : public ::testing::Test
    {
        PresetRenderingTest() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            effects.addEffectToCategory(&prototype);
            LayerRegistry::layers().clear();
            LayerRegistry::layers().addPrototype(std::make_unique<BackgroundLayer>());
            LayerRegistry::layers().addPrototype(std::make_unique<ProbeEffect>());
        }
        ~PresetRenderingTest() override { LayerRegistry::layers().clear(); }

        // A photo of one colour, opened in a document of its own.
        std::unique_ptr<PhotoDocument> openedPhoto(const char* name, int width, int height, uint8_t red)
        {
            PngSpec spec;
            spec.width = width;
            spec.height = height;
            // The photos differ in red alone; the other channels are 40 throughout.
            spec.channel = [red](int, int, int c) { return c == 0 ? red : uint8_t(40); };
            writeFile(folder / name, encodePng(spec));
            auto document = std::make_unique<PhotoDocument>(effects);
            EXPECT_TRUE(document->openImage(juce::File(juce::String((folder / name).string()))));
            return document;
        }

        // The order matters: config needs folder, and effects is given the address of prototype,
        // which is declared first and so outlives it.
        TemporaryFolder folder;
        ScopedEnvironment config;
        ProbeEffect prototype;
        EffectCategories effects;
    };
} // namespace

TEST_F(PresetRenderingTest, APresetIsRenderedOverTheDocumentsOwnPhotoAsACopy)
{
    const auto source = openedPhoto("source.png", 300, 200, 200);
    SxPropertySet preset;
    source->getLayers().saveLayersToPropertySet(preset, LayerSaveOptions());

    // Differs from the source in both shape and red, so a picture with the first photo's size or
    // colour would fail the checks.
    const auto other = openedPhoto("other.png", 200, 300, 90);
    const SxRef<SxImageRgbaBytes> picture = renderPresetOver(*other, preset);
    ASSERT_TRUE(picture);
    const SxImageRgbaBytes& preview = *other->getPreviewImage();
    EXPECT_EQ(picture->width, preview.width);
    EXPECT_EQ(picture->height, preview.height);
    EXPECT_EQ(picture->getPixel(picture->width / 2, picture->height / 2),
              preview.getPixel(preview.width / 2, preview.height / 2));
    EXPECT_EQ(other->getLayers().getNumLayers(), 3);

    // The picture is the caller's: the stack's next render leaves it alone.
    const PackedColor before = picture->getPixel(1, 1);
    // Forces fresh work on the next render, which could overwrite the picture if the two shared a
    // buffer.
    other->getLayers().setAllNeedRender();
    other->getLayers().render(nullptr, false, false);
    // Comparing pointers is needed as well, since repainting the same colours into a shared buffer
    // would leave the pixel check content.
    EXPECT_NE(picture.get(), other->getLayers().render(nullptr, false, false));
    EXPECT_EQ(picture->getPixel(1, 1), before);
}

TEST_F(PresetRenderingTest, SettingsWithoutAVisibleEffectRenderNothing)
{
    const auto document = openedPhoto("photo.png", 300, 200, 200);
    // With nothing to apply the result is an empty reference, not a picture of the bare photo.
    EXPECT_FALSE(renderPresetOver(*document, SxPropertySet()));
    EXPECT_EQ(document->getLayers().getNumLayers(), 1) << "only the photo layer stays";
}
