/*
 * Runs the thread that renders preset thumbnails and checks which pictures reach the target, with
 * what content and in what order. The fixture writes preset files into a temporary folder and
 * starts the thread with a pass, a preview picture and the target's current run number. Rendered
 * pictures travel as messages, so a test first waits for the thread to exit and then dispatches
 * what is pending; before that the target has received nothing. Between those two steps a test can
 * raise the run number or destroy the target, to see the waiting pictures dropped. A gate inside
 * the effect layer lets a test hold a render halfway.
 */
#include "GateLayer.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "LayerSaveOptions.h"
#include "MessagePump.h"
#include "PresetRendering.h"
#include "PresetWriter.h"
#include "RenderPresetImagePreviewsThread.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"
#include "TestFiles.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

namespace
{
    // Receives the renderer's pictures as the main component would.
    class RecordingTarget : public juce::Component, public PresetPreviewTarget
    {
    public:
        // Raising the run makes the pictures of a thread started earlier out of date.
        int getPresetPreviewRun() const override { return run; }
        void presetPreviewRendered(const juce::String& path, const SxImageRgbaBytes& picture) override
        {
            paths.add(path);
            // The picture is only lent for the length of the call, so a copy is kept for the
            // comparisons later.
            pictures.push_back(SxRef<SxImageRgbaBytes>::adopt(picture.clone()));
        }

        int run = 1;
        juce::StringArray paths;
        std::vector<SxRef<SxImageRgbaBytes>> pictures;
    };

    // A preview with a different colour in every pixel.
    SxRef<SxImageRgbaBytes> makePreview(int width, int height)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        // The channels hold x, y and x + y, each cut to eight bits: the pixel at (300, 10) gets
        // 44, 10 and 54. A shifted or wrongly scaled picture therefore shows up in a byte
        // comparison.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(packColor(255, (uint8_t)x, (uint8_t)y, (uint8_t)(x + y)), x, y);
        return image;
    }

    bool sameBytes(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The sizes are compared first, so memcmp never reads past the smaller picture. The length
        // counts the rows as lying directly behind one another.
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.data, b.data, (size_t)a.width * (size_t)a.height * SxImageRgbaBytes::bytesPerPixel) ==
                   0;
    }

    class PresetPreviewThreadTest : public testing::Test
    {
    protected:
        PresetPreviewThreadTest()
        {
            // The registry is shared by the whole process, so it is emptied first and then holds
            // the gate layer as its one prototype.
            LayerRegistry::layers().clear();
            LayerRegistry::layers().addPrototype(std::make_unique<GateLayer>(gate.gate));
            // Open from the start, so renders run straight through unless a test closes the gate
            // itself.
            gate.gate->open();
            stored = storedStack();
        }
        ~PresetPreviewThreadTest() override { LayerRegistry::layers().clear(); }

        // The settings of a stack holding one effect over the photo.
        SxPropertySet storedStack()
        {
            LayerManager stack;
            stack.appendLayer(std::make_unique<StaticImageLayer>());
            stack.appendLayer(std::make_unique<GateLayer>(gate.gate));
            SxPropertySet set;
            // The stack is only needed to produce these settings and goes when the function
            // returns.
            stack.saveLayersToPropertySet(set, LayerSaveOptions());
            return set;
        }

        juce::File writePreset(const juce::String& relativePath)
        {
            const juce::File file = root().getChildFile(relativePath);
            const juce::MemoryBlock bytes = PresetWriter::encode(stored, *makePreview(8, 8));
            // Makes the folder for paths such as "Layer_Presets/M.pre", which name one that does
            // not exist yet.
            EXPECT_TRUE(file.getParentDirectory().createDirectory());
            EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
            return file;
        }

        juce::File root() const { return juce::File(juce::String(folder.path().string())); }

        std::unique_ptr<RenderPresetImagePreviewsThread> start(RenderPresetImagePreviewsThread::Pass pass)
        {
            auto thread =
                std::make_unique<RenderPresetImagePreviewsThread>(std::move(pass), *preview, target, target, target.run);
            thread->startThread();
            return thread;
        }

        // A test's thread is a local object, so it ends before these members, which it was handed,
        // are destroyed.
        TemporaryFolder folder;
        ClosedGate gate;
        SxPropertySet stored;
        SxRef<SxImageRgbaBytes> preview = makePreview(600, 400);
        RecordingTarget target;
    };
} // namespace

TEST_F(PresetPreviewThreadTest, OnlyEffectPresetsWithoutACachedThumbnailArriveOnceEach)
{
    const juce::File a = writePreset("A.pre");
    const juce::File b = writePreset("B.pre");
    const juce::File bad = root().getChildFile("bad.pre");
    ASSERT_TRUE(bad.replaceWithText("VER"));
    RenderPresetImagePreviewsThread::Pass pass;
    pass.presets = { a, b, writePreset("L.prel"), writePreset("Layer_Presets/M.pre"), bad };
    // The path is cached in upper case, while the file has a mixed one: the lookup has to ignore
    // case for B to be left out.
    pass.cached.add(b.getFullPathName().toUpperCase());

    // Seeded before the thread starts, because rendering may draw from the system's random
    // numbers. The same seed is set again before the expected picture is rendered; otherwise the
    // bytes could differ.
    seedSystemRandom(58);
    const auto thread = start(pass);
    ASSERT_TRUE(thread->waitForThreadToExit(messageWaitLimitMs));
    ASSERT_TRUE(dispatchPendingMessages());
    // One path from five presets: B is cached, two are layer presets by extension or folder, and
    // the last holds no preset data.
    ASSERT_EQ(target.paths, juce::StringArray(a.getFullPathName()));

    // The same picture as the preset rendering gives over the same source.
    auto source = SxRef<SxImageRgbaBytes>::adopt(preview->clone());
    // Works on a clone, as resizing changes the picture and the fixture's preview should stay as
    // the thread saw it.
    ASSERT_TRUE(source->resizeCanvasTo(SxBounds(0.0f, 0.0f, 299.0f, 299.0f)));
    // The callbacks and the photo layer both get a plain pointer to the source, which has to
    // outlive them.
    PresetRenderingLayerCallback callbacks(300.0f / 1024.0f, source.get());
    LayerManager stack;
    stack.setCallback(&callbacks);
    auto photo = std::make_unique<StaticImageLayer>();
    photo->setPhotoImage(source.get());
    stack.appendLayer(std::move(photo));
    seedSystemRandom(58);
    const SxRef<SxImageRgbaBytes> expected = renderPresetOver(stack, &callbacks, stored);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(sameBytes(*target.pictures.front(), *expected));
}

TEST_F(PresetPreviewThreadTest, AStopIsAnsweredBeforeTheNextPresetAndNoLaterPictureArrives)
{
    RenderPresetImagePreviewsThread::Pass pass;
    for (int i = 0; i < 20; ++i)
        pass.presets.add(writePreset("P" + juce::String(i) + ".pre"));
    // Closed before the start, so the first of the twenty renders is sure to stop at the gate.
    gate.gate->close();
    const auto thread = start(pass);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return gate.gate->waitingRenders() == 1; }));

    thread->signalThreadShouldExit();
    // The stop is signalled before the render is released. The other way round, the thread could
    // begin the next preset before it sees the signal, and the count of one would depend on
    // timing.
    gate.gate->letOneThrough();
    ASSERT_TRUE(thread->waitForThreadToExit(messageWaitLimitMs));
    EXPECT_EQ(gate.gate->finishedRenders(), 1);
    // The finished render may already have a message waiting; with the run raised, that picture is
    // out of date when it is dispatched.
    ++target.run;
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(target.paths.isEmpty());
}

TEST_F(PresetPreviewThreadTest, PicturesOfAnEarlierRunOrForAGoneTargetAreDropped)
{
    RenderPresetImagePreviewsThread::Pass pass;
    pass.presets = { writePreset("A.pre"), writePreset("B.pre") };
    {
        const auto thread = start(pass);
        ASSERT_TRUE(thread->waitForThreadToExit(messageWaitLimitMs));
    }
    // Both pictures were sent for run 1 and are still waiting when the run becomes 2.
    ++target.run;
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(target.paths.isEmpty());

    auto gone = std::make_unique<RecordingTarget>();
    {
        RenderPresetImagePreviewsThread thread(pass, *preview, *gone, *gone, gone->run);
        thread.startThread();
        ASSERT_TRUE(thread.waitForThreadToExit(messageWaitLimitMs));
    }
    // The thread has ended, but its messages still wait. Dispatching them must not touch the
    // destroyed target.
    gone.reset();
    EXPECT_TRUE(dispatchPendingMessages());
}

namespace
{
    const PackedColor red = packColor(255, 220, 0, 0);
    const PackedColor blue = packColor(255, 0, 0, 220);
    const PackedColor green = packColor(255, 0, 220, 0);

    // An effect that paints its whole picture in the colour its settings name
    // under "fill", green when they name none.
    class FillLayer : public Layer
    {
    public:
        // Deliberately a plain new layer: the fill of the layer it is called on is not handed
        // down.
        std::unique_ptr<Layer> createInstance() const override { return std::make_unique<FillLayer>(); }
        void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override
        {
            Layer::loadFromPropertySet(set, options);
            // The colour is stored as decimal text and read through a 64-bit integer, so values
            // above the range of a signed int survive.
            fill = static_cast<PackedColor>(set.getValue("fill", juce::String(green)).getLargeIntValue());
        }
        void renderLayer(LayerRenderContext& context) override
        {
            Layer::renderLayer(context);
            // Filling after the base class has rendered paints over whatever that left in the
            // output.
            outputImage->fill(fill);
        }
        PackedColor fill = green;
    };
} // namespace

// Without layers each preset holds the settings of one effect: a new layer of
// the effect's class takes them over the photo; a preset kept as text leaves
// the new layer as it was made.
TEST_F(PresetPreviewThreadTest, WithoutLayersEachPresetsSettingsGoToANewLayerOfTheEffectsClass)
{
    const auto writeFill = [&](const juce::String& name, PackedColor colour)
    {
        SxPropertySet settings;
        // The settings go straight into the set, with no layer stack around them as in the
        // fixture's writePreset.
        settings.setString("fill", juce::String(colour));
        const juce::File file = root().getChildFile(name);
        const juce::MemoryBlock bytes = PresetWriter::encode(settings, *makePreview(8, 8));
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    };
    const juce::File text = root().getChildFile("text.pre");
    ASSERT_TRUE(text.replaceWithText("kept as text"));
    RenderPresetImagePreviewsThread::Pass pass;
    pass.presets = { writeFill("red.pre", red), writeFill("blue.pre", blue), text, writeFill("layers.prel", red) };
    auto effect = std::make_shared<FillLayer>();
    effect->fill = packColor(255, 1, 2, 3); // the template's own settings are not used
    pass.effect = effect;

    const auto thread = start(pass);
    ASSERT_TRUE(thread->waitForThreadToExit(messageWaitLimitMs));
    ASSERT_TRUE(dispatchPendingMessages());
    ASSERT_EQ(target.paths, juce::StringArray(pass.presets[0].getFullPathName(), pass.presets[1].getFullPathName(),
                                              text.getFullPathName()));
    // In the order of the pass. The text file gives the default green, and the .prel file gives no
    // picture although its settings name red.
    const PackedColor expected[] = { red, blue, green };
    for (size_t i = 0; i < 3; ++i)
    {
        const SxImageRgbaBytes& picture = *target.pictures[i];
        // One pixel is enough, since the layer fills the whole picture with a single colour.
        EXPECT_EQ(pixelAt(picture, picture.width / 2, picture.height / 2), expected[i]) << target.paths[(int)i];
    }
}
