/*
 * Drives a PhotoDocument through the ways a picture enters it, as a file, a crop or a host's
 * picture, and checks the layer stack that results. Opening makes a preview, puts it in a photo
 * layer and builds the rest above it; with layers switched off, a single effect layer is kept and
 * reused instead. Effects are clones of prototypes held in EffectCategories, so many checks
 * compare pointers to tell a clone, a reused layer and a rebuilt one apart. Further tests render
 * at full size and require the preview state to come back exactly, and the last ones cover effect
 * categories and their images.
 */
#include "PhotoDocument.h"
#include "BackgroundLayer.h"
#include "EffectCategories.h"
#include "JigsawGrainCache.h"
#include "JigsawScene.h"
#include "LayerTestDoubles.h"
#include "PhotoTile.h"
#include "RAWJuceImageFormat.h"
#include "ProbeEffect.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        // The braces hold two pointers, which do not convert to bytes, so the vector is built from
        // the range between them and not from a list of two values.
        return { image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height) };
    }

    // Where each tile and the photo under it lie, as exact values.
    std::vector<double> tilePlaces(const PhotoJoiner& layer)
    {
        // Takes ten numbers per tile, five for its own frame and five for the photo's placement in
        // it. They are compared without tolerance, so even a single rounding step shows up as a
        // move.
        std::vector<double> places;
        const auto add = [&places](const SxTransform& frame)
        {
            places.insert(places.end(), { frame.center.x, frame.center.y, frame.size.x, frame.size.y,
                                          frame.orientation });
        };
        for (const auto& tile : layer.tiles)
        {
            add(*tile);
            add(tile->imagePlacement);
        }
        return places;
    }

    juce::String storedFileForm(const LayerManager& layers)
    {
        // Turns the whole stack into the text a save would store, so that one string comparison
        // covers every stored setting.
        SxPropertySet set;
        layers.saveLayersToPropertySet(set, LayerSaveOptions());
        return set.createXml()->toString();
    }

    // Points XDG_CONFIG_HOME into the temporary folder, so settings looked up there are not the
    // user's own. Just one effect is registered, which makes index 0 the only valid effect index
    // in these tests.
    struct DocumentFixture : public ::testing::Test
    {
        DocumentFixture() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            effects.addEffectToCategory(&prototype);
            PngSpec spec;
            spec.width = 300;
            spec.height = 200;
            writeFile(folder / "photo.png", encodePng(spec));
        }

        TemporaryFolder folder;
        ScopedEnvironment config;
        // The categories are given this object's address, not a copy. It is declared before
        // effects so that it is destroyed after them.
        ProbeEffect prototype;
        EffectCategories effects;
    };
} // namespace

TEST_F(DocumentFixture, OpeningAPhotoBuildsPhotoBackgroundAndARandomisedEffect)
{
    RecordingStackOwner owner;
    PhotoDocument document(effects);
    document.getLayers().setCallback(&owner);
    // Fixes the random sequence before the photo is opened, so that the effect's randomised value
    // can be predicted at the end of the test.
    seedSystemRandom(77);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));

    LayerManager& layers = document.getLayers();
    ASSERT_EQ(layers.getNumLayers(), 3);
    auto* photoLayer = dynamic_cast<StaticImageLayer*>(layers.getLayer(0));
    ASSERT_NE(photoLayer, nullptr);
    EXPECT_EQ(photoLayer->getPhotoImage(), document.getPreviewImage());
    // The longer side gives 1 + 1400 = 1401 and the shorter 1 + 1400 * 199 / 299, which is cut to
    // 932.
    EXPECT_EQ(document.getPreviewImage()->width, 1401);
    EXPECT_NE(dynamic_cast<BackgroundLayer*>(layers.getLayer(1)), nullptr);
    auto* effect = dynamic_cast<ProbeEffect*>(layers.getLayer(2));
    ASSERT_NE(effect, nullptr);
    // The stack holds a clone; the prototype stays in the categories and is never a layer itself,
    // though it reports to the same document.
    EXPECT_NE(effect, &prototype);
    EXPECT_EQ(layers.getSelectedLayer(), effect);
    EXPECT_EQ(effect->sourceImage, document.getPreviewImage());
    EXPECT_EQ(effect->getCallback(), &document);
    EXPECT_EQ(prototype.getCallback(), &document);
    EXPECT_EQ(prototype.releases, 1);
    for (Layer* layer : layers.getLayers())
        EXPECT_TRUE(layer->needsRender());
    // Three layers were added, yet the owner hears of one change for the whole opening.
    EXPECT_EQ(owner.changes, 1);

    seedSystemRandom(77);
    // With the same seed again, the first number drawn must equal the effect's value, so nothing
    // else may draw from the system's sequence before the effect does.
    EXPECT_EQ(effect->randomDefault, systemRandomFloat());
    EXPECT_TRUE(hasVisibleEffectLayer(layers));
}

TEST_F(DocumentFixture, AnUnreadablePhotoLeavesTheDocumentAsItWas)
{
    PhotoDocument document(effects);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    const Layer* effect = document.getLayers().getLayer(2);
    // Only the first four bytes of the PNG signature, so the file exists but cannot be decoded.
    writeFile(folder / "broken.png", { 0x89, 'P', 'N', 'G' });

    EXPECT_FALSE(document.openImage(fileAt(folder / "broken.png")));
    EXPECT_EQ(document.getLayers().getNumLayers(), 3);
    // The same pointer as before shows that the stack was not torn down and rebuilt with an equal
    // one.
    EXPECT_EQ(document.getLayers().getLayer(2), effect);
    EXPECT_EQ(document.getPhoto().currentImagePath, juce::String((folder / "photo.png").string()));
}

TEST_F(DocumentFixture, ACroppedPictureReplacesThePhotoAndRebuildsTheDocument)
{
    PhotoDocument document(effects);
    // With no photo open there is nothing to replace: the call is refused and adds no layers.
    EXPECT_FALSE(document.replacePicture(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(10, 10))));
    EXPECT_EQ(document.getLayers().getNumLayers(), 0);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    const Layer* oldEffect = document.getLayers().getLayer(2);

    // An empty reference is refused before anything changes, so the old effect layer is still the
    // same object.
    EXPECT_FALSE(document.replacePicture({}));
    EXPECT_EQ(document.getLayers().getLayer(2), oldEffect);

    auto cropped = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(100, 50));
    ASSERT_TRUE(document.replacePicture(cropped));
    // The document keeps the very image it was handed and makes no copy. The path still names the
    // file the crop came from.
    EXPECT_EQ(document.getOriginalImage(), cropped.get());
    EXPECT_EQ(juce::Point<int>(document.getPreviewImage()->width, document.getPreviewImage()->height),
              previewSizeFor(100, 50));
    EXPECT_EQ(document.getPhoto().currentImagePath, juce::String((folder / "photo.png").string()));
    ASSERT_EQ(document.getLayers().getNumLayers(), 3);
    EXPECT_EQ(dynamic_cast<ProbeEffect&>(*document.getLayers().getLayer(2)).sourceImage, document.getPreviewImage());
    EXPECT_EQ(dynamic_cast<StaticImageLayer&>(*document.getLayers().getLayer(0)).getPhotoImage(),
              document.getPreviewImage());
}

// The intake the document is given counts on every road a photo takes: a
// file, a host's picture and a crop all get their preview in its box.
TEST_F(DocumentFixture, EveryPhotoTakesItsPreviewFromTheDocumentsIntake)
{
    PhotoDocument document(effects);
    PhotoIntake intake;
    intake.maxPreviewRect = SxBounds(0.0f, 0.0f, 1024.0f, 1024.0f);
    intake.limitsImageSize = true;
    // The limit applies to the longer side, so the 300 x 200 photo is held at 150 x 100 and its
    // preview is computed from that size.
    intake.imageSizeLimit = 150;
    document.setIntake(intake);
    // Reads the document anew at each call, since every picture taken in brings a new preview
    // image.
    const auto previewSize = [&document]
    { return juce::Point<int>(document.getPreviewImage()->width, document.getPreviewImage()->height); };

    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    EXPECT_EQ(juce::Point<int>(document.getOriginalImage()->width, document.getOriginalImage()->height),
              juce::Point<int>(150, 100));
    EXPECT_EQ(previewSize(), juce::Point<int>(1025, 681)); // 1 + 1024 * 99 / 149

    ASSERT_TRUE(document.replacePicture(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(100, 50))));
    EXPECT_EQ(previewSize(), juce::Point<int>(1025, 507)); // 1 + 1024 * 49 / 99

    ASSERT_TRUE(document.openPicture(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(50, 100))));
    // For an upright picture the height fills the box and the width follows: 1 + 1024 * 49 / 99 is
    // cut to 507.
    EXPECT_EQ(previewSize(), juce::Point<int>(507, 1025));
    EXPECT_EQ(dynamic_cast<StaticImageLayer&>(*document.getLayers().getLayer(0)).getPhotoImage(),
              document.getPreviewImage());
}

// With layers a new photo gets the new document that was set above its photo
// layer, once the photo layer is in place and the prototypes report to the
// document: by default the product's, else the one set; an empty one adds
// nothing. Without layers no new document is made.
TEST_F(DocumentFixture, ANewPhotoGetsTheNewDocumentThatWasSet)
{
    {
        PhotoDocument document(effects);
        ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
        EXPECT_EQ(document.getLayers().getNumLayers(), 3) << "the product's: photo, background, effect";
    }
    {
        PhotoDocument document(effects);
        int made = 0;
        document.setNewDocument(
            [&made](PhotoDocument& madeFor)
            {
                ++made;
                // At this moment only the photo layer exists, so what the function adds lands
                // above it. A failed ASSERT leaves the function alone, not the test.
                ASSERT_EQ(madeFor.getLayers().getNumLayers(), 1);
                EXPECT_NE(dynamic_cast<StaticImageLayer*>(madeFor.getLayers().getLayer(0)), nullptr);
                madeFor.selectEffect(0, false);
            });
        ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
        EXPECT_EQ(made, 1);
        ASSERT_EQ(document.getLayers().getNumLayers(), 2);
        EXPECT_NE(dynamic_cast<ProbeEffect*>(document.getLayers().getLayer(1)), nullptr);

        ASSERT_TRUE(document.replacePicture(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(100, 50))));
        EXPECT_EQ(made, 2) << "a crop rebuilds the document too";

        document.setWithLayers(false);
        ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
        EXPECT_EQ(made, 2) << "without layers";
    }
    {
        PhotoDocument document(effects);
        // An empty function is a valid choice and means that nothing is added; it does not bring
        // back the product's default.
        document.setNewDocument({});
        ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
        EXPECT_EQ(document.getLayers().getNumLayers(), 1) << "the photo layer alone";
    }
}

// The owner is declared before the document and so outlives it, which the document's pointer to it
// requires. It notes whether the layer was already selected at the moment of the call, since
// looking afterwards could not tell the order.
TEST_F(DocumentFixture, TheOwnerHearsOfEachSelectedEffectAfterItIsSelected)
{
    struct Owner : PhotoDocumentOwner
    {
        void effectSelected(Layer& layer) override
        {
            selected.push_back(&layer);
            wasSelected = layer.isSelected();
        }
        std::vector<Layer*> selected;
        bool wasSelected = false;
    } owner;
    PhotoDocument document(effects);
    // Set before the photo is opened, because the first effect is reported during openImage.
    document.setOwner(&owner);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    ASSERT_EQ(owner.selected, std::vector<Layer*> { document.getLayers().getLayer(2) }) << "the new document's effect";
    EXPECT_TRUE(owner.wasSelected);
    // There is no effect 5, so no layer is made and the owner is not called.
    EXPECT_EQ(document.selectEffect(5, false), nullptr);
    EXPECT_EQ(owner.selected.size(), 1u);
    Layer* second = document.selectEffect(0, false);
    EXPECT_EQ(owner.selected.back(), second);
}

TEST_F(DocumentFixture, SelectEffectNeedsAPhotoLayerAndAnExistingEffect)
{
    PhotoDocument document(effects);
    EXPECT_EQ(document.selectEffect(0, false), nullptr); // empty stack
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    // One effect is registered, so 1 is the first index past the end; -1 covers the other side.
    EXPECT_EQ(document.selectEffect(1, false), nullptr);
    EXPECT_EQ(document.selectEffect(-1, false), nullptr);
    EXPECT_EQ(document.getLayers().getNumLayers(), 3);

    Layer* second = document.selectEffect(0, false);
    ASSERT_NE(second, nullptr);
    // The new layer goes on top, at index 3 above photo, background and first effect, and becomes
    // the only selected one.
    EXPECT_EQ(document.getLayers().getLayer(3), second);
    EXPECT_EQ(document.getLayers().getSelectedLayers(), std::vector<Layer*> { second });
}

// Without layers the stack holds the photo and one effect layer, which each
// effect chosen replaces by a clone showing the photo; choosing the effect it
// already is changes nothing.
TEST_F(DocumentFixture, WithoutLayersEachEffectTakesThePlaceOfTheOneEffectLayer)
{
    PhotoDocument document(effects);
    document.setWithLayers(false);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    LayerManager& layers = document.getLayers();
    ASSERT_EQ(layers.getNumLayers(), 2) << "the photo and the first effect";
    auto* effect = dynamic_cast<ProbeEffect*>(layers.getFirstEffectLayer());
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect, &prototype);
    EXPECT_EQ(layers.getSelectedLayers(), std::vector<Layer*> { effect });
    EXPECT_EQ(effect->sourceImage, document.getPreviewImage());
    EXPECT_EQ(effect->getCallback(), &document);
    EXPECT_EQ(effect->getManager(), &layers);

    // Null here means that nothing had to change, so a caller cannot read it as a failure alone.
    EXPECT_EQ(document.selectEffect(0, false), nullptr) << "already the effect";
    EXPECT_EQ(layers.getFirstEffectLayer(), effect);

    // The argument is a temporary that is gone after this statement, while the returned layer is
    // the clone in the stack. It takes the place of the layer that effect points to, so that
    // pointer is not used from here on.
    Layer* background = document.addEffectLayer(BackgroundLayer(), false);
    ASSERT_NE(dynamic_cast<BackgroundLayer*>(background), nullptr);
    EXPECT_EQ(layers.getNumLayers(), 2);
    EXPECT_EQ(layers.getSelectedLayers(), std::vector<Layer*> { background });
    Layer* again = document.selectEffect(0, false);
    ASSERT_NE(dynamic_cast<ProbeEffect*>(again), nullptr);
    EXPECT_EQ(layers.getNumLayers(), 2);
    EXPECT_EQ(layers.getFirstEffectLayer(), again);
}

// Without layers a new photo keeps the effect layer and its settings: the
// photo layer and the effect show the new preview and render again.
TEST_F(DocumentFixture, WithoutLayersANewPhotoKeepsTheEffectAndShowsThePhoto)
{
    PhotoDocument document(effects);
    document.setWithLayers(false);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    LayerManager& layers = document.getLayers();
    Layer* photoLayer = layers.getLayer(0);
    auto* effect = dynamic_cast<ProbeEffect*>(layers.getFirstEffectLayer());
    ASSERT_NE(effect, nullptr);
    effect->setLayerName("kept");
    // Cleared by hand, so that the flags checked at the end can only have been set by the second
    // photo.
    for (Layer* layer : layers.getLayers())
        layer->setNeedsRender(false);

    PngSpec spec;
    spec.width = 200;
    // Upright where the first photo was wide, so the preview changes its shape as well as its
    // content.
    spec.height = 300;
    writeFile(folder / "tall.png", encodePng(spec));
    ASSERT_TRUE(document.openImage(fileAt(folder / "tall.png")));
    ASSERT_EQ(layers.getNumLayers(), 2);
    EXPECT_EQ(layers.getLayer(0), photoLayer) << "the photo layer is reused";
    EXPECT_EQ(layers.getFirstEffectLayer(), effect);
    EXPECT_EQ(effect->getLayerName(), "kept");
    EXPECT_EQ(dynamic_cast<StaticImageLayer&>(*photoLayer).getPhotoImage(), document.getPreviewImage());
    EXPECT_EQ(effect->sourceImage, document.getPreviewImage());
    // The prototype is moved to the new preview too, not just the layer in the stack.
    EXPECT_EQ(prototype.sourceImage, document.getPreviewImage());
    EXPECT_TRUE(photoLayer->needsRender());
    EXPECT_TRUE(effect->needsRender());
}

TEST_F(DocumentFixture, AFullSizeRenderMapsTheLayersToThePhotoAndBack)
{
    PhotoDocument document(effects);
    ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
    LayerManager& layers = document.getLayers();
    auto& effect = dynamic_cast<ProbeEffect&>(*layers.getLayer(2));
    auto& photoLayer = dynamic_cast<StaticImageLayer&>(*layers.getLayer(0));
    // Renders the preview first, so the full-size render starts from layers that have already been
    // drawn at the smaller size.
    ASSERT_NE(layers.render(nullptr, false, false), nullptr);

    const SxRef<SxImageRgbaBytes> result = document.renderFullSize();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->width, 300);
    EXPECT_EQ(result->height, 200);
    EXPECT_EQ(effect.renderedSize, juce::Point<int>(300, 200));
    EXPECT_TRUE(effect.rendersAtFullSize);
    // The probe effect leaves the photo's pixels as they are, so the full-size picture has to
    // match the original byte for byte. A render from the enlarged preview would not.
    EXPECT_EQ(0, std::memcmp(result->data, document.getOriginalImage()->data, 300u * 200u * 4u));

    EXPECT_EQ(effect.scaledTo, juce::Point<int>(1401, 932)); // mapped back to the preview
    EXPECT_EQ(photoLayer.getPhotoImage(), document.getPreviewImage());
    EXPECT_FALSE(layers.isFullSizeMode());
    // Drawing once more shows that the stack is back at preview size, and into an image other than
    // the returned one, which the caller keeps.
    const SxImageRgbaBytes* preview = layers.render(nullptr, false, false);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 1401);
    EXPECT_NE(preview, result.get());
}

TEST_F(DocumentFixture, RepeatedFullSizeRendersLeaveTheTilesAndThePreviewAsTheyWere)
{
    // Pieces and tiles stay on the preview between saves: carrying them to the photo's size and back by the
    // sizes' ratio would move them by a rounding step, and every save would move them again.
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<PhotoJoiner>()> make;
    };
    const Case cases[] = {
        { "jigsaw", [] { return std::make_unique<PuzzlePiecesPro>(); } },
        { "mosaic tiles", [] { return std::make_unique<PhotoTile>(); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The grain images are the process's, made with the seed of whichever jigsaw first drew at their
        // size; a full-size render makes them anew with the seed of its own. Made with this document's
        // seed from the start, the preview after the saves is the one before them.
        JigsawGrainCache::clear();
        PhotoDocument document(effects);
        seedSystemRandom(5);
        ASSERT_TRUE(document.openImage(fileAt(folder / "photo.png")));
        // Hides the fixture's member of the same name. The document adds a clone of it, so the
        // loaders and the tile size are set on the returned layer.
        const std::unique_ptr<PhotoJoiner> prototype = c.make();
        auto& layer = dynamic_cast<PhotoJoiner&>(*document.addEffectLayer(*prototype, false));
        // Only the jigsaw has a cut sheet to replace; for the mosaic tiles the cast gives null and
        // the step is skipped.
        if (auto* pieces = dynamic_cast<PuzzlePieces*>(&layer))
            pieces->setCutSheetLoader(drawnCutSheet);
        layer.setPackImageLoader(drawnReliefOnly);
        layer.autoTileData->tileSize = 1.0f; // the largest tiles, the fewest to store
        LayerManager& layers = document.getLayers();
        const std::vector<uint8_t> preview = bytesOf(*layers.render(nullptr, false, false));
        // The render above laid out the tiles. Without this check, comparing two empty lists of
        // places would pass and prove nothing.
        ASSERT_GT(layer.tiles.size(), 10u);
        const std::vector<double> places = tilePlaces(layer);
        const juce::String stored = storedFileForm(layers);

        std::vector<uint8_t> firstSave;
        // Three rounds, because drift adds up: each save is held against the state before the
        // first, not against the one before it.
        for (int save = 1; save <= 3; ++save)
        {
            SCOPED_TRACE(save);
            const SxRef<SxImageRgbaBytes> result = document.renderFullSize();
            ASSERT_TRUE(result);
            if (save == 1)
                firstSave = bytesOf(*result);
            EXPECT_TRUE(bytesOf(*result) == firstSave) << "each save draws the same picture";
            EXPECT_TRUE(tilePlaces(layer) == places);
        }
        EXPECT_TRUE(storedFileForm(layers) == stored) << "the stored file form";
        // Forces a real redraw; otherwise the stack could hand back the image it drew before the
        // saves.
        layers.setAllNeedRender();
        EXPECT_TRUE(bytesOf(*layers.render(nullptr, false, false)) == preview);
    }
}

TEST(ProductDefinition, OnlyAVisibleLayerBesidesPhotoAndBackgroundCanBeSaved)
{
    LayerManager layers;
    layers.appendLayer(std::make_unique<StaticImageLayer>());
    layers.appendLayer(std::make_unique<BackgroundLayer>());
    layers.appendLayer(std::make_unique<RecordingLayer>()); // named "Layer", like the photo layer
    // The recording layer is visible and is neither of the two other types, yet it does not count
    // as an effect to save.
    EXPECT_FALSE(hasVisibleEffectLayer(layers));
    Layer* effect = layers.appendLayer(std::make_unique<ProbeEffect>());
    effect->setVisible(false);
    EXPECT_FALSE(hasVisibleEffectLayer(layers));
    effect->setVisible(true);
    EXPECT_TRUE(hasVisibleEffectLayer(layers));
}

TEST(EffectCategories, TheFirstEffectMakesTheProductCategoryWithItsIcon)
{
    ProbeEffect first, second;
    EffectCategories effects;
    // Before any effect is added there is no category either, and the lookup gives null instead of
    // failing.
    EXPECT_EQ(effects.getEffect(0), nullptr);
    effects.addEffectToCategory(&first);
    effects.addEffectToCategory(&second);
    ASSERT_EQ(effects.getCategories().size(), 1u);
    const EffectCategories::Category& category = effects.getCategories().front();
    EXPECT_EQ(category.name, "Zarnello Pro");
    // The category came into being with the first effect and already has its icon; the second
    // effect joined it without making another.
    EXPECT_EQ(category.image.getWidth(), 128);
    EXPECT_EQ(category.image.getHeight(), 128);
    EXPECT_EQ(effects.getEffect(0), &first);
    EXPECT_EQ(effects.getEffect(1), &second);
    EXPECT_EQ(effects.getEffect(2), nullptr);

    effects.addCategory("Other", {});
    // A newly added category becomes the current one, and getEffect looks only there, so index 0
    // now finds nothing although the first category still holds two effects.
    EXPECT_EQ(effects.getCurrentCategoryIndex(), 1);
    EXPECT_EQ(effects.getEffect(0), nullptr);
}

// A category's image is decoded by the program's own decoder list, which reads its raw format as
// well as PNG; data no format reads gives no image.
TEST(EffectCategories, ACategoryImageIsReadInTheProgramsOwnRawFormatToo)
{
    juce::Image picture(juce::Image::ARGB, 16, 16, true);
    picture.clear(picture.getBounds(), juce::Colour(uint8_t(200), uint8_t(40), uint8_t(90)));
    juce::MemoryOutputStream raw, png;
    ASSERT_TRUE(juce::RAWJuceImageFormat().writeImageToStream(picture, raw));
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, png));

    for (const juce::MemoryOutputStream* data : { &raw, &png })
    {
        const juce::Image image = EffectCategories::categoryImageFrom(data->getData(), data->getDataSize());
        ASSERT_TRUE(image.isValid()) << (data == &raw ? "raw" : "png");
        // The 16 x 16 source comes back enlarged to the fixed icon size.
        EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(128, 128));
        // The picture has one flat colour and the pixel lies in the middle, away from edges that
        // scaling might blend.
        EXPECT_EQ(image.getPixelAt(64, 64), juce::Colour(uint8_t(200), uint8_t(40), uint8_t(90)));
    }
    const char text[] = "no picture at all";
    EXPECT_FALSE(EffectCategories::categoryImageFrom(text, sizeof text).isValid());
}
