#include "AppSettings.h"
#include "Folders.h"
#include "Layer.h"
#include "PresetLibrary.h"
#include "TestFiles.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // An effect prototype that counts how often it was asked to write its presets.
    class CountingEffect : public Layer
    {
    public:
        explicit CountingEffect(const juce::String& name) : name(name) {}
        juce::String getDisplayName() const override { return name; }
        void installDefaultEffectPresets() override { ++installs; }

        const juce::String name;
        int installs = 0;
    };

    // The product with its own effects in two categories, with or without
    // layers and with a preset reset version of the test's choice; it counts
    // the product's own preset writes.
    class PresetProduct : public ZarnelloAppComponent
    {
    public:
        PresetProduct(bool layers, int resetVersion) : layers(layers), resetVersion(resetVersion) {}
        bool usesLayers() const override { return layers; }
        int getPresetResetVersion() const override { return resetVersion; }
        void registerLayerTypes(EffectCategories& categories) override
        {
            categories.addEffectToCategory(&kept);
            categories.addCategory("Second", {});
            categories.addEffectToCategory(&missing);
        }
        void installDefaultPresets(bool force) override { productInstalls.push_back(force); }

        const bool layers;
        const int resetVersion;
        CountingEffect kept { "Kept" };
        CountingEffect missing { "Missing" };
        std::vector<bool> productInstalls;
    };

    class PresetsWithoutLayersTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(PresetLibrary::effectFolder("Zarnello Pro").getChildFile("Kept").createDirectory());
        }
        void storeLastVersion(int version)
        {
            AppSettings settings(platform::settingsFile());
            settings.set(AppSettings::lastVersionNumber, version);
            ASSERT_TRUE(settings.saveIfNeeded());
        }

        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
    };
} // namespace

TEST_F(PresetsWithoutLayersTest, TheLayerAsksForItsOwnFolderUnderTheProductsEffectPresets)
{
    EXPECT_TRUE(CountingEffect("Kept").hasEffectPresetFolder());
    EXPECT_FALSE(CountingEffect("Missing").hasEffectPresetFolder());
    EXPECT_FALSE(Layer().hasEffectPresetFolder()) << "the base's folder is named \"Layer\"";
    ASSERT_TRUE(PresetLibrary::effectFolder("Zarnello Pro").getChildFile("Layer").createDirectory());
    EXPECT_TRUE(Layer().hasEffectPresetFolder());
}

// Without layers every effect prototype writes its own presets at start: one
// without its folder always, one with its folder only when the settings come
// from a version below the reset version (and below this build's).
TEST_F(PresetsWithoutLayersTest, AtStartEachPrototypeWritesItsPresetsWhenItsFolderIsMissingOrOutOfDate)
{
    struct Case
    {
        int storedVersion; // 0: no settings file
        int resetVersion;
        int keptInstalls;
    };
    const Case cases[] = {
        { 0, -1, 0 },
        { 0, 70000, 1 },
        { 60000, 65000, 1 },
        { 65000, 60000, 0 },
        { AppSettings::currentVersionNumber, 70000, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedVersion << ", reset " << c.resetVersion);
        juce::File(juce::String(platform::settingsFile().string())).deleteFile();
        if (c.storedVersion != 0)
            ASSERT_NO_FATAL_FAILURE(storeLastVersion(c.storedVersion));
        PresetProduct product(false, c.resetVersion);
        product.initialiseSession();
        EXPECT_EQ(product.missing.installs, 1);
        EXPECT_EQ(product.kept.installs, c.keptInstalls);
        EXPECT_TRUE(product.productInstalls.empty());
    }
}

TEST_F(PresetsWithoutLayersTest, RebuildingThePresetsAsksEveryPrototypeWithoutLayersAndTheProductWithLayers)
{
    {
        PresetProduct withoutLayers(false, -1);
        withoutLayers.initialiseSession();
        withoutLayers.refreshPresets();
        EXPECT_EQ(withoutLayers.missing.installs, 2);
        EXPECT_EQ(withoutLayers.kept.installs, 1);
        EXPECT_TRUE(withoutLayers.productInstalls.empty());
    }
    PresetProduct withLayers(true, -1);
    withLayers.initialiseSession();
    withLayers.refreshPresets();
    EXPECT_EQ(withLayers.missing.installs, 0);
    EXPECT_EQ(withLayers.kept.installs, 0);
    EXPECT_EQ(withLayers.productInstalls, (std::vector<bool> { false, true }));
}
