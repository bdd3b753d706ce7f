/*
 * Checks how a preset file's kind is told from its path, how stored settings become layers in a
 * live stack, and how bundled presets are copied out of a resource pack. The helpers encode one
 * property set in three stored forms, so a load test builds settings with stackOf, encodes and
 * writes them, calls PresetFiles::load and compares the stack afterwards. The layer registry is
 * shared state outside the fixture, which is why it is filled before a test and emptied after it.
 * The install tests work on a config folder redirected into a temporary one.
 */
#include "PresetFiles.h"
#include "DefaultPresets.h"
#include "LayerRegistry.h"
#include "LayerTestDoubles.h"
#include "ResourcePack.h"
#include "ResourcePackWriter.h"
#include "StaticImageLayer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace testing_support;

// A registered layer class with one setting; global so that its class name is plain.
class PresetTestLayer : public Layer
{
public:
    // Gives a layer with the default strength of 0.5 and not a copy of this one's, so any other
    // strength seen after a load must have come from the stored settings.
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<PresetTestLayer>(); }
    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override
    {
        Layer::saveToPropertySet(set, options);
        set.setFloat("strength", strength);
    }
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override
    {
        Layer::loadFromPropertySet(set, options);
        // The fallback of 0.0 differs from the member's default of 0.5, so a setting missing from
        // the file shows up as 0 and can't be mistaken for a layer that was never loaded.
        strength = (float)set.getDoubleValue("strength", 0.0);
    }
    float strength = 0.5f;
};

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    // The bare pair stream without any header; both binary forms below wrap these same bytes.
    juce::MemoryBlock pairStreamOf(const SxPropertySet& set)
    {
        juce::MemoryOutputStream stream;
        set.writePairs(stream);
        return stream.getMemoryBlock();
    }

    // The file as the program saves it: header, pairs, then a stand-in picture
    // that runs to the end of the file.
    juce::MemoryBlock version3Of(const SxPropertySet& set)
    {
        const juce::MemoryBlock pairs = pairStreamOf(set);
        // sizeof counts the closing NUL too, so the picture is 14 bytes long: 13 written out and
        // the terminator. The header's length and the write below use the same sizeof and must
        // stay in step.
        const char picture[] = "\xff\xd8 picture \xff\xd9";
        juce::MemoryOutputStream stream;
        stream.write("VER3", 4);
        // The picture's offset counts from the start of the file: 4 bytes of magic and two 4-byte
        // integers make 12, then come the pairs. With 30 bytes of pairs the picture would start at
        // 42.
        stream.writeInt(12 + (int)pairs.getSize());
        stream.writeInt((int)sizeof(picture));
        stream << pairs;
        stream.write(picture, sizeof(picture));
        return stream.getMemoryBlock();
    }

    // The older binary form has no offset or length; the pairs follow the 4-byte magic directly
    // and run to the end of the file.
    juce::MemoryBlock version2Of(const SxPropertySet& set)
    {
        juce::MemoryOutputStream stream;
        stream.write("VER2", 4);
        stream << pairStreamOf(set);
        return stream.getMemoryBlock();
    }

    // The text form. The byte count leaves out the terminating NUL, so the block ends with the
    // last character of the XML.
    juce::MemoryBlock propertyListOf(const SxPropertySet& set)
    {
        const juce::String text = set.createXml()->toString();
        return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Makes the parent folder first, since a test may write into a subfolder that doesn't exist
    // yet. A failed ASSERT returns from this helper alone; the calling test is marked as failed
    // but goes on.
    void writeBytes(const std::filesystem::path& path, const juce::MemoryBlock& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(fileAt(path).replaceWithData(bytes.getData(), bytes.getSize()));
    }

    class PresetFilesTest : public testing::Test
    {
    protected:
        // Clears the registry before filling it, so nothing another test registered can take part.
        // The photo layer is appended directly and takes index 0, which is why the tests count
        // their own layers from 1.
        void SetUp() override
        {
            LayerRegistry::layers().clear();
            LayerRegistry::layers().addPrototype(std::make_unique<PresetTestLayer>());
            layers.setCallback(&owner);
            layers.appendLayer(std::make_unique<StaticImageLayer>());
        }
        void TearDown() override { LayerRegistry::layers().clear(); }

        // The stack owns the layer; the returned pointer is borrowed and is of use just as long as
        // the layer stays in the stack. The cast holds because the layer was created here as a
        // PresetTestLayer.
        PresetTestLayer* add(float strength)
        {
            auto layer = std::make_unique<PresetTestLayer>();
            layer->strength = strength;
            return static_cast<PresetTestLayer*>(layers.appendLayer(std::move(layer)));
        }

        // The settings of a stack of layers with these strengths above a photo
        // layer: the whole stack, or (for a layer preset) its layers all selected.
        static SxPropertySet stackOf(std::initializer_list<float> strengths, bool selectedOnly = false)
        {
            LayerManager stack;
            stack.appendLayer(std::make_unique<StaticImageLayer>());
            for (const float strength : strengths)
            {
                auto layer = std::make_unique<PresetTestLayer>();
                layer->strength = strength;
                stack.selectLayer(stack.appendLayer(std::move(layer)), false);
            }
            SxPropertySet set;
            if (selectedOnly)
                stack.saveSelectedLayersToPropertySet(set);
            else
                stack.saveLayersToPropertySet(set, {});
            return set;
        }

        // Starts at 1 to pass over the photo layer. Layers of another class are skipped silently,
        // so a test that cares about the total must also check getNumLayers.
        std::vector<float> strengths() const
        {
            std::vector<float> out;
            for (int i = 1; i < layers.getNumLayers(); ++i)
                if (auto* layer = dynamic_cast<PresetTestLayer*>(layers.getLayer(i)))
                    out.push_back(layer->strength);
            return out;
        }

        // The order matters on destruction: layers goes before owner and application, to which the
        // stack and its loaded layers hold callback pointers.
        FakeApplication application;
        RecordingStackOwner owner;
        LayerManager layers;
        TemporaryFolder folder;
    };
} // namespace

TEST(PresetKinds, LayerPresetsByEndingOrFolder)
{
    // None of these paths is created, so the kind must follow from the path alone. The ending is
    // compared without regard to letter case, but the folder name must match exactly and must be
    // the direct parent. Just the last ending counts: "Sunset.prel.pre" is an effect preset.
    const std::pair<const char*, PresetFiles::Kind> cases[] = {
        { "/p/Sunset.pre", PresetFiles::Kind::effect },
        { "/p/Sunset.prel", PresetFiles::Kind::layer },
        { "/p/Sunset.PREL", PresetFiles::Kind::layer },
        { "/p/Layer_Presets/Sunset.pre", PresetFiles::Kind::layer },
        { "/p/layer_presets/Sunset.pre", PresetFiles::Kind::effect },
        { "/p/Layer_Presets/deeper/Sunset.pre", PresetFiles::Kind::effect },
        { "/p/Sunset.prel.pre", PresetFiles::Kind::effect },
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(PresetFiles::kindOf(juce::File(path)), kind) << path;
}

TEST_F(PresetFilesTest, EveryFormOfAnEffectPresetRebuildsTheStack)
{
    const SxPropertySet stored = stackOf({ 0.25f, 0.75f });
    const std::pair<const char*, juce::MemoryBlock> forms[] = {
        { "ver3.pre", version3Of(stored) },
        { "ver2.pre", version2Of(stored) },
        { "list.pre", propertyListOf(stored) },
    };
    for (const auto& [name, bytes] : forms)
    {
        // A layer of strength 0.1 is in the stack before each load, so finding exactly 0.25 and
        // 0.75 afterwards proves that the old layer went and that both stored ones arrived in
        // order.
        layers.removeAllLayers(false, true);
        add(0.1f);
        writeBytes(folder / name, bytes);
        EXPECT_EQ(PresetFiles::load(fileAt(folder / name), layers, &application), PresetFiles::LoadResult::replaced)
            << name;
        EXPECT_EQ(strengths(), (std::vector<float> { 0.25f, 0.75f })) << name;
        EXPECT_NE(dynamic_cast<StaticImageLayer*>(layers.getLayer(0)), nullptr) << name;
        // Rebuilt layers report to the callback handed to load, not to the owner that SetUp gave
        // the stack.
        EXPECT_EQ(layers.getLayer(2)->getCallback(), &application) << name;
    }
}

TEST_F(PresetFilesTest, LayerPresetsAppendTheirLayers)
{
    // This layer must survive both loads: a layer preset adds to the stack where an effect preset
    // replaces it.
    add(0.1f);
    const SxPropertySet stored = stackOf({ 0.5f }, true);
    writeBytes(folder / "Sunset.prel", version3Of(stored));
    // The ending alone would make this an effect preset; the parent folder turns it into a layer
    // preset. It also covers the version 2 form for that kind.
    writeBytes(folder / "Layer_Presets" / "Dusk.pre", version2Of(stored));

    EXPECT_EQ(PresetFiles::load(fileAt(folder / "Sunset.prel"), layers, &application),
              PresetFiles::LoadResult::appended);
    EXPECT_EQ(PresetFiles::load(fileAt(folder / "Layer_Presets" / "Dusk.pre"), layers, &application),
              PresetFiles::LoadResult::appended);
    EXPECT_EQ(strengths(), (std::vector<float> { 0.1f, 0.5f, 0.5f }));
    // Index 3 is the layer appended last, after the photo, the 0.1 layer and the first 0.5 layer;
    // a load leaves the newest layer selected.
    EXPECT_EQ(layers.getSelectedLayer(), layers.getLayer(3));

    // The same text form loads as an effect preset in the test above, so here it is the kind, not
    // the content, that makes the load come to nothing.
    writeBytes(folder / "Listed.prel", propertyListOf(stored));
    EXPECT_EQ(PresetFiles::load(fileAt(folder / "Listed.prel"), layers, &application), PresetFiles::LoadResult::nothing)
        << "layer presets are binary only";
    EXPECT_EQ(layers.getNumLayers(), 4);
}

TEST_F(PresetFilesTest, ALayerPresetPastTheLayerLimitLeavesTheStack)
{
    // The photo layer doesn't count towards the limit. With a limit of 6, the photo and six layers
    // make a full stack of 7, and one more layer is refused.
    application.maxLayers = 6;
    std::vector<Layer*> before { layers.getLayer(0) };
    for (int i = 0; i < 6; ++i)
        before.push_back(add(0.1f * (float)i));
    writeBytes(folder / "One.prel", version3Of(stackOf({ 0.9f }, true)));

    EXPECT_EQ(PresetFiles::load(fileAt(folder / "One.prel"), layers, &application),
              PresetFiles::LoadResult::tooManyLayers);
    // Compares pointers, so a stack rebuilt with equal layers would fail as well; a refused load
    // must leave the very same objects in the same order.
    EXPECT_EQ(layers.getLayers(), before);

    // Leaves the photo and five layers, so the one-layer preset just fits and brings the total
    // back to 7.
    layers.removeLayer(before.back());
    EXPECT_EQ(PresetFiles::load(fileAt(folder / "One.prel"), layers, &application), PresetFiles::LoadResult::appended);
    EXPECT_EQ(layers.getNumLayers(), 7);
}

TEST_F(PresetFilesTest, DamagedFilesLoadNothing)
{
    // Kept as a pointer so that the loop can tell the original layer from a rebuilt one with the
    // same strength.
    const PresetTestLayer* kept = add(0.3f);
    const juce::File damaged = juce::File(ZP_TEST_DATA_DIR).getChildFile("presets");
    // The pattern takes in both endings, .pre and .prel, so damaged files of either kind are
    // tried.
    const juce::Array<juce::File> files = damaged.findChildFiles(juce::File::findFiles, false, "*.pre*");
    // Without this lower bound a missing or empty data folder would let the loop run zero times
    // and the test pass without checking anything.
    ASSERT_GE(files.size(), 10);
    for (const juce::File& file : files)
    {
        EXPECT_EQ(PresetFiles::load(file, layers, &application), PresetFiles::LoadResult::nothing)
            << file.getFileName();
        EXPECT_EQ(layers.getNumLayers(), 2) << file.getFileName();
        EXPECT_EQ(layers.getLayer(1), kept) << file.getFileName();
    }
    EXPECT_EQ(PresetFiles::load(fileAt(folder / "missing.pre"), layers, &application),
              PresetFiles::LoadResult::nothing);
    // A folder can carry a preset's name; loading it must fail like a missing file does.
    std::filesystem::create_directories(folder / "folder.pre");
    EXPECT_EQ(PresetFiles::load(fileAt(folder / "folder.pre"), layers, &application), PresetFiles::LoadResult::nothing);
}

TEST(PresetSettings, AVersion3PairStreamEndsWhereThePictureStarts)
{
    SxPropertySet set;
    set.setValue("key", "value");
    const juce::MemoryBlock whole = version3Of(set);
    SxPropertySet read = PresetFiles::readSettings(whole, PresetFiles::Kind::effect);
    EXPECT_EQ(read.getAllProperties().size(), 1);
    EXPECT_EQ(read.getValue("key"), "value");

    // Two pairs announced, one before the picture: the picture's texts must not
    // be read as the second.
    juce::MemoryBlock announcingTwo = whole;
    // Byte 12 is the first after the header and the low byte of the pair count, which is stored as
    // a little-endian integer. It was 1 for the single pair and now says 2.
    announcingTwo[12] = 2;
    // Ten bytes take in the literal's own NUL, so two more complete texts follow the picture, and
    // a reader running past the offset would find enough for a second pair. The expected size of 0
    // means the first, intact pair is dropped too: settings are read whole or not at all.
    announcingTwo.append("late\0pair", 10);
    EXPECT_EQ(PresetFiles::readSettings(announcingTwo, PresetFiles::Kind::effect).getAllProperties().size(), 0);
}

namespace
{
    struct DefaultPresetsTest : public testing::Test
    {
        DefaultPresetsTest() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            // Of these five items three can be installed: "sub/Inner.pre" has a separator in its
            // name and "Elsewhere.pre" belongs to another category.
            ResourcePackWriter writer;
            writer.addItem("Layer_Presets", "Sunset.prel", juce::MemoryBlock("sunset", 6));
            writer.addItem("Layer_Presets", "Sunset.jpg", juce::MemoryBlock("jpeg", 4));
            writer.addItem("Layer_Presets", "Taken.pre", juce::MemoryBlock("taken", 5));
            writer.addItem("Layer_Presets", "sub/Inner.pre", juce::MemoryBlock("inner", 5));
            writer.addItem("Other", "Elsewhere.pre", juce::MemoryBlock("other", 5));
            packFile = fileAt(folder / "Zarnello.bin");
            // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a
            // constructor.
            EXPECT_TRUE(writer.writeTo(packFile));
        }

        // A missing file reads as an empty string, so an item that wasn't written fails the
        // comparison.
        juce::String textOf(const juce::String& name) const { return presets.getChildFile(name).loadFileAsString(); }

        // The order of these members matters: folder must exist before config points the variable
        // into it, and the variable must be set before the initializer of presets asks for the
        // preset folder.
        TemporaryFolder folder;
        ScopedEnvironment config;
        juce::File packFile;
        juce::File presets = DefaultPresets::effectPresetFolder("Zarnello Pro");
    };
} // namespace

TEST_F(DefaultPresetsTest, AFirstStartWritesEveryItemAndALaterStartNothing)
{
    EXPECT_EQ(presets.getFullPathName(), juce::String((folder / "config" / "Zarnello Pro" / "EffectPresets").string()));
    ResourcePack pack(packFile);
    EXPECT_EQ(DefaultPresets::install(pack, presets, false), 3);
    EXPECT_EQ(textOf("Sunset.prel"), "sunset");
    EXPECT_EQ(textOf("Sunset.jpg"), "jpeg");
    EXPECT_EQ(textOf("Taken.pre"), "taken");
    EXPECT_FALSE(presets.getChildFile("sub").exists()) << "names with separators are refused";
    EXPECT_FALSE(presets.getChildFile("Elsewhere.pre").exists());

    // One file is edited and one deleted, to show that a later start brings neither back: the
    // user's changes to the folder win.
    presets.getChildFile("Sunset.prel").replaceWithText("changed by the user");
    presets.getChildFile("Taken.pre").deleteFile();
    EXPECT_EQ(DefaultPresets::install(pack, presets, false), 0);
    EXPECT_EQ(textOf("Sunset.prel"), "changed by the user");
    EXPECT_FALSE(presets.getChildFile("Taken.pre").exists());

    // Passing true overwrites existing files. Of the three items "Taken.pre" is blocked by a
    // folder of that name, so 2 are written and the edited "Sunset.prel" gets its original text
    // back.
    presets.getChildFile("Taken.pre").createDirectory();
    EXPECT_EQ(DefaultPresets::install(pack, presets, true), 2);
    EXPECT_EQ(textOf("Sunset.prel"), "sunset");
    EXPECT_TRUE(presets.getChildFile("Taken.pre").isDirectory()) << "a folder of an item's name is left alone";
    // Folders aren't listed by findFiles, so the two are "Sunset.prel" and "Sunset.jpg".
    EXPECT_EQ(presets.findChildFiles(juce::File::findFiles, false, "*").size(), 2) << "no temporary file left";
}

TEST_F(DefaultPresetsTest, AMissingPackWritesNothing)
{
    ResourcePack pack(fileAt(folder / "missing.bin"));
    // An unreadable pack counts as zero items, yet the preset folder itself is still created.
    EXPECT_EQ(DefaultPresets::install(pack, presets, false), 0);
    EXPECT_TRUE(presets.isDirectory());
    EXPECT_EQ(presets.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}
