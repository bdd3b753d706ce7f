/*
 * Saves a photo with a jigsaw layer on it, restores the result into a second stack and compares
 * the jigsaw's stored numbers one by one. A table of named readers supplies the comparison, and a
 * table of save options repeats it for a file, an undo step and a copy, with default and with
 * changed values. The file route also passes through XML text. A second test loads a bare layer
 * from sets without usable lighting. The layer registry is shared by the process, so the fixture
 * fills it before a test and empties it afterwards.
 */
#include "LayerRegistry.h"
#include "LayerTestDoubles.h"
#include "LayerTypes.h"
#include "PuzzlePieces.h"
#include "StaticImageLayer.h"

#include <gtest/gtest.h>

#include <functional>

// The lighting and surface settings of a jigsaw layer kept through a save and
// restore of the whole stack.
namespace
{
    // Dereferences the front light unchecked, so the layer must hold at least one.
    const SxLight& firstLight(const PuzzlePieces& layer)
    {
        return *layer.shading->lights.front();
    }

    // Every lighting and surface value the layer stores, read as a number.
    struct StoredValue
    {
        const char* name;
        std::function<double(const PuzzlePieces&)> read;
    };

    // A double holds the floats, flags and packed colours exactly, so one reader type serves them
    // all without hiding a difference. The light count and the last light's modifier are there to
    // catch a list that comes back short or with a later light altered.
    const StoredValue storedValues[] = {
        { "ambientLight", [](const PuzzlePieces& l) { return double(l.shading->ambientLight); } },
        { "caustic", [](const PuzzlePieces& l) { return double(l.shading->caustic); } },
        { "highlightWidth", [](const PuzzlePieces& l) { return double(l.shading->highlightWidth); } },
        { "edgeIlliminate", [](const PuzzlePieces& l) { return double(l.shading->edgeIlliminate); } },
        { "illuminateAsTranslucent", [](const PuzzlePieces& l) { return double(l.shading->illuminateAsTranslucent); } },
        { "lightCount", [](const PuzzlePieces& l) { return double(l.shading->lights.size()); } },
        { "lightType", [](const PuzzlePieces& l) { return double(firstLight(l).lightType); } },
        { "azimuth", [](const PuzzlePieces& l) { return double(firstLight(l).azimuth); } },
        { "elevation", [](const PuzzlePieces& l) { return double(firstLight(l).elevation); } },
        { "lightColor", [](const PuzzlePieces& l) { return double(firstLight(l).lightColor); } },
        { "lightStrength", [](const PuzzlePieces& l) { return double(firstLight(l).lightStrength); } },
        { "shadowColor", [](const PuzzlePieces& l) { return double(firstLight(l).shadowColor); } },
        { "shadowStrength", [](const PuzzlePieces& l) { return double(firstLight(l).shadowStrength); } },
        { "shadowHeight", [](const PuzzlePieces& l) { return double(firstLight(l).shadowHeight); } },
        { "shadowRadius", [](const PuzzlePieces& l) { return double(firstLight(l).shadowRadius); } },
        { "featherDistance", [](const PuzzlePieces& l) { return double(firstLight(l).featherDistance); } },
        { "lightElevationLowerModifier",
          [](const PuzzlePieces& l) { return double(firstLight(l).lightElevationLowerModifier); } },
        { "lightElevationUpperModifier",
          [](const PuzzlePieces& l) { return double(firstLight(l).lightElevationUpperModifier); } },
        { "last light's lower modifier",
          [](const PuzzlePieces& l) { return double(l.shading->lights.back()->lightElevationLowerModifier); } },
        { "dropShadowHeight", [](const PuzzlePieces& l) { return double(l.dropShadowHeight); } },
        { "dropShadowStrength", [](const PuzzlePieces& l) { return double(l.dropShadowStrength); } },
        { "paperTexture", [](const PuzzlePieces& l) { return double(l.paperTexture); } },
        { "paperTextureScale", [](const PuzzlePieces& l) { return double(l.paperTextureScale); } },
        { "bevelSize", [](const PuzzlePieces& l) { return double(l.bevelSize); } },
    };

    // A layer whose every stored lighting and surface value differs from the defaults.
    void changeEveryValue(PuzzlePieces& layer)
    {
        SxShading& shading = *layer.shading;
        shading.ambientLight = packColor(200, 10, 20, 30);
        shading.caustic = 0.4f;
        shading.highlightWidth = 0.6f;
        shading.edgeIlliminate = true;
        shading.illuminateAsTranslucent = true;
        SxLight& light = *shading.lights.front();
        light.lightType = 1;
        light.azimuth = 0.125f;
        light.elevation = 0.75f;
        light.lightColor = packColor(10, 20, 30, 40);
        light.lightStrength = 0.9f;
        light.shadowColor = packColor(200, 1, 2, 3);
        light.shadowStrength = 0.25f;
        light.shadowHeight = 7.5f;
        light.shadowRadius = 3.25f;
        light.featherDistance = 0.5f;
        light.lightElevationLowerModifier = 0.2f;
        light.lightElevationUpperModifier = 0.8f;
        // The second light makes the count differ from that of an unchanged layer and gives the
        // last entry a modifier of its own, 0.15 against the first light's 0.2.
        auto second = std::make_unique<SxLight>(0.25f, 0.2f, packColor(255, 1, 1, 1));
        second->lightElevationLowerModifier = 0.15f;
        shading.addLight(std::move(second));
        layer.dropShadowHeight = 0.7f;
        layer.dropShadowStrength = 0.2f;
        layer.paperTexture = 0.4f;
        layer.paperTextureScale = 0.7f;
        layer.bevelSize = 0.5f;
    }

    struct Route
    {
        const char* name;
        LayerSaveOptions options;
    };

    // The file route sets neither flag, which is what sends it through XML in kept().
    const Route routes[] = {
        { "file", {} },
        { "undo", { true, false } },
        { "copy", { false, true } },
    };

    class StackLighting : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Entries left from elsewhere go first, so that only this registration counts.
            LayerRegistry::layers().clear();
            registerLayerTypes(LayerRegistry::layers());
        }
        void TearDown() override { LayerRegistry::layers().clear(); }

        // A stack of the photo alone, told to the test's owner.
        std::unique_ptr<LayerManager> photoStack()
        {
            auto manager = std::make_unique<LayerManager>();
            // The managers live no longer than the test body, while owner belongs to the fixture
            // and so outlives them.
            manager->setCallback(&owner);
            manager->appendLayer(std::make_unique<StaticImageLayer>());
            return manager;
        }

        // The set as the route keeps it: a file holds the property list's text.
        static SxPropertySet kept(const SxPropertySet& saved, const LayerSaveOptions& options)
        {
            // Undo and copy hand the set on in memory; only the remaining route has to survive
            // conversion to text.
            if (options.forUndo || options.forCopy)
                return saved;
            SxPropertySet read;
            read.restoreFromXml(*saved.createXml());
            return read;
        }

        FakeApplication application;
        RecordingStackOwner owner;
    };
} // namespace

TEST_F(StackLighting, EveryStoredValueComesBackAsSaved)
{
    for (const bool changed : { false, true })
        for (const Route& route : routes)
        {
            SCOPED_TRACE(testing::Message() << route.name << (changed ? ", changed values" : ", defaults"));
            const auto saving = photoStack();
            auto* source = static_cast<PuzzlePieces*>(saving->appendLayer(std::make_unique<PuzzlePiecesPro>()));
            if (changed)
                changeEveryValue(*source);
            SxPropertySet set;
            saving->saveLayersToPropertySet(set, route.options);

            const auto restoring = photoStack();
            restoring->restoreLayersFromPropertySet(kept(set, route.options), nullptr, route.options);
            // Two means the photo and the jigsaw: the photo already in the restoring stack must
            // not end up there twice.
            ASSERT_EQ(restoring->getLayers().size(), 2u);
            // The restored type depends on the registry, so it is checked here, whereas the
            // source's type is known from its creation.
            const auto* loaded = dynamic_cast<const PuzzlePieces*>(restoring->getLayers().back());
            ASSERT_NE(loaded, nullptr);
            // Compared exactly, without a tolerance: a float has to come back from the text with
            // the same value.
            for (const StoredValue& value : storedValues)
                EXPECT_EQ(value.read(*loaded), value.read(*source)) << value.name;
        }
}

TEST_F(StackLighting, ASetWithoutStoredLightingKeepsTheLightsAndRaisesTheFirstLightsRange)
{
    SxPropertySet notASet;
    // The key is present but holds plain text; loading has to treat it like an absent one.
    notASet.setString("SxShading", "not a property list");
    for (const SxPropertySet& set : { SxPropertySet(), notASet })
    {
        PuzzlePiecesPro layer;
        changeEveryValue(layer);
        layer.loadFromPropertySet(set, {});
        ASSERT_EQ(layer.shading->lights.size(), 2u);
        // Of the values checked here only this one moves, from 0.2 up to 0.35. The second light
        // keeps 0.15 although that is lower still, so the rise belongs to the first light alone.
        EXPECT_EQ(firstLight(layer).lightElevationLowerModifier, 0.35f);
        EXPECT_EQ(firstLight(layer).azimuth, 0.125f);
        EXPECT_EQ(layer.shading->lights.back()->lightElevationLowerModifier, 0.15f);
    }
}
