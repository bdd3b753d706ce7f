/*
 * Checks how PreviewRenderer runs renders on its own thread and reports them to a display by
 * message. GateEffect can hold a render midway, which lets a test act while the thread is known to
 * be busy. Forwarder passes the layer stack's requests on, so opening a photo already starts the
 * first render, and the tests wait for that one before they begin. From there they count starts
 * and finishes to see which requests were dropped, made up for, suspended or stopped.
 */
#include "PreviewRenderer.h"
#include "BackgroundLayer.h"
#include "EffectCategories.h"
#include "MessagePump.h"
#include "PhotoDocument.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    // An effect that copies the photo, after waiting, while held, until the
    // test lets it go.
    class GateEffect : public Layer
    {
    public:
        explicit GateEffect(GateEffect* prototypeOf = nullptr) : prototype(prototypeOf) {}

        // Each instance keeps a pointer to the effect it was made from, so a test steers the
        // document's layer through the fixture's prototype. The const_cast is needed because
        // instances write to that shared state. An instance made from another instance would
        // follow that one, not the prototype.
        std::unique_ptr<Layer> createInstance() const override
        {
            return std::make_unique<GateEffect>(const_cast<GateEffect*>(this));
        }
        juce::String getDisplayName() const override { return "Gate Effect"; }

        void renderLayer(LayerRenderContext& context) override
        {
            Layer::renderLayer(context);
            GateEffect& shared = prototype != nullptr ? *prototype : *this;
            // The flag is read once per render. With wait(-1) there is no time limit, so a test
            // that sets held must also signal, or the render thread never ends.
            if (shared.held)
            {
                shared.waiting = true;
                shared.gate.wait(-1);
                shared.waiting = false;
            }
            outputImage->copyRegionFrom(*context.inputImage, context.bounds,
                                        { context.bounds.left, context.bounds.top });
            ++shared.renders;
        }

        // Not owned: the prototype must outlive the instances made from it.
        GateEffect* prototype;
        // Atomic because the test writes or reads these on its own thread while the render thread
        // uses them.
        std::atomic<bool> held { false };
        std::atomic<bool> waiting { false };
        // Resets itself after releasing a waiter, so one signal lets one held render go. A signal
        // sent before the wait begins is kept.
        juce::WaitableEvent gate;
        std::atomic<int> renders { 0 };
    };

    class RecordingDisplay : public PreviewRenderer::Display
    {
    public:
        // One entry per render started, so the size of busyShown counts starts and its values tell
        // whether the busy box was asked for.
        void previewRenderStarted(bool showBusy) override { busyShown.push_back(showBusy); }
        void previewRenderFinished(SxImageRgbaBytes* rendered, const juce::Image& renderedCopy) override
        {
            ++finished;
            last = rendered;
            lastCopy = renderedCopy;
        }
        void previewRegionRendered(SxImageRgbaBytes* rendered, const SxBounds*) override
        {
            ++regions;
            last = rendered;
        }

        std::vector<bool> busyShown;
        int finished = 0;
        int regions = 0;
        SxImageRgbaBytes* last = nullptr;
        juce::Image lastCopy;
    };

    // Sends the stack's requests to the renderer, as the main window does.
    class Forwarder : public LayerManagerCallback
    {
    public:
        void layerStackChanged(bool showBusy, const SxBounds* region) override
        {
            if (renderer != nullptr)
                renderer->requestRender(showBusy, region);
        }
        PreviewRenderer* renderer = nullptr;
    };

    struct RendererFixture : public ::testing::Test
    {
        // The callback and the renderer are connected before openImage, since opening is what asks
        // for the first render.
        RendererFixture() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            effects.addEffectToCategory(&prototype);
            const juce::File photo(juce::String((folder / "photo.png").string()));
            juce::Image image(juce::Image::ARGB, 60, 40, true);
            image.clear(image.getBounds(), juce::Colours::orange);
            juce::FileOutputStream out(photo);
            juce::PNGImageFormat().writeImageToStream(image, out);
            // The stream is still open when the photo is read below, so its buffer has to be
            // written out first.
            out.flush();
            document.getLayers().setCallback(&forwarder);
            forwarder.renderer = &renderer;
            EXPECT_TRUE(document.openImage(photo));
        }

        // The count is the total since the fixture was built, including the render made by opening
        // the photo.
        bool waitForFinished(int count)
        {
            return testing_support::dispatchMessagesUntil([&] { return display.finished >= count; });
        }

        testing_support::TemporaryFolder folder;
        testing_support::ScopedEnvironment config;
        GateEffect prototype;
        EffectCategories effects;
        Forwarder forwarder;
        PhotoDocument document { effects };
        RecordingDisplay display;
        // Declared last and so destroyed first: its thread is joined while the document, the
        // display and the prototype it uses still exist.
        PreviewRenderer renderer { document, display };
    };
} // namespace

TEST(PreviewRendererRegion, WholeForMissingEmptyOrZeroBoxesClampedOtherwise)
{
    const SxBounds whole(0.0f, 0.0f, 1400.0f, 932.0f);
    const SxBounds zero(0.0f, 0.0f, 0.0f, 0.0f);
    const SxBounds empty = SxBounds::emptyValue();
    const SxBounds outside(-20.0f, 900.0f, 2000.0f, 1200.0f);
    const SxBounds inside(10.0f, 20.0f, 30.0f, 40.0f);
    // Edges are those of the last pixel: a 1401 by 933 image ends at 1400 and 932. The outside box
    // therefore has -20 raised to 0, 2000 cut to 1400 and 1200 cut to 932, while its top of 900
    // stays.
    const std::pair<const SxBounds*, SxBounds> cases[] = {
        { nullptr, whole },  { &zero, whole }, { &empty, whole }, { &outside, SxBounds(0.0f, 900.0f, 1400.0f, 932.0f) },
        { &inside, inside },
    };
    for (const auto& [region, expected] : cases)
    {
        const SxBounds got = PreviewRenderer::clampedRegion(region, 1401, 933);
        // The rectangles serve only to compare four numbers at once; right and bottom sit in the
        // places of width and height.
        EXPECT_EQ(juce::Rectangle<float>(got.left, got.top, got.right, got.bottom),
                  juce::Rectangle<float>(expected.left, expected.top, expected.right, expected.bottom));
    }
}

TEST_F(RendererFixture, RequestsDuringARenderAreDroppedAndTheEndMakesUpForThem)
{
    // Opening the photo asked for the first render.
    ASSERT_TRUE(waitForFinished(1));
    ASSERT_EQ(display.busyShown, std::vector<bool>({ true }));
    EXPECT_FALSE(renderer.isRendering());

    prototype.held = true;
    Layer* background = document.getLayers().getLayer(1);
    document.getLayers().invalidateLayersFrom(background, true);
    ASSERT_TRUE(renderer.isRendering());
    // isRendering() is already true when the thread starts. Waiting for the gate makes sure the
    // thread has reached the effect, past the background layer.
    ASSERT_TRUE(testing_support::dispatchMessagesUntil([&] { return prototype.waiting.load(); }));

    // While the thread renders: a second request is dropped and a region render refused.
    renderer.requestRender(true, nullptr);
    const SxBounds piece(5.0f, 5.0f, 20.0f, 20.0f);
    EXPECT_FALSE(renderer.renderRegion(&piece, true));
    EXPECT_EQ(display.busyShown.size(), 2u);
    EXPECT_EQ(display.regions, 0);
    // The background layer, already rendered by the thread, is marked again.
    background->setNeedsRender(true);

    // Cleared before the signal, because the follow-up render would otherwise stop at the gate
    // again with nobody to release it.
    prototype.held = false;
    prototype.gate.signal();
    // Three finishes: the opening, the held render, and the one its end starts because the
    // background was marked meanwhile.
    ASSERT_TRUE(waitForFinished(3));
    EXPECT_EQ(display.busyShown.size(), 3u); // the end started one more render
    EXPECT_FALSE(renderer.isRendering());
    EXPECT_FALSE(background->needsRender());
    ASSERT_NE(display.last, nullptr);
    EXPECT_EQ(display.lastCopy.getBounds(), juce::Rectangle<int>(display.last->width, display.last->height));
    juce::Image expected(juce::Image::ARGB, display.last->width, display.last->height, true);
    display.last->copyToImage(expected, SxBounds());
    // First pixel, middle and last pixel of the 60 by 40 photo, to show that the copy handed over
    // matches the rendered image.
    for (const juce::Point<int> at : { juce::Point<int>(0, 0), { 30, 20 }, { 59, 39 } })
        EXPECT_EQ(display.lastCopy.getPixelAt(at.x, at.y), expected.getPixelAt(at.x, at.y));

    // With no thread running the region renders at once.
    EXPECT_TRUE(renderer.renderRegion(&piece, true));
    EXPECT_EQ(display.regions, 1);
    EXPECT_EQ(display.last, document.getLayers().render(nullptr, false, false));
}

TEST_F(RendererFixture, WhileSuspendedNothingRendersAndMarkedLayersRenderOnceAsked)
{
    ASSERT_TRUE(waitForFinished(1));
    renderer.renderMarkedLayers();
    EXPECT_FALSE(renderer.isRendering()) << "nothing is marked";

    prototype.held = true;
    Layer* background = document.getLayers().getLayer(1);
    document.getLayers().invalidateLayersFrom(background, true);
    ASSERT_TRUE(testing_support::dispatchMessagesUntil([&] { return prototype.waiting.load(); }));
    background->setNeedsRender(true);
    // Someone else takes the stack before the render ends: its end starts no other.
    renderer.setSuspended(true);
    prototype.held = false;
    prototype.gate.signal();
    // Suspending does not cut off the render under way: it still finishes and is shown as the
    // second. Only the follow-up for the marked background is held back.
    ASSERT_TRUE(waitForFinished(2));
    EXPECT_FALSE(renderer.isRendering());
    EXPECT_FALSE(renderer.renderRegion(nullptr, true));
    EXPECT_EQ(display.regions, 0);
    // The mark survives the suspension, which is what lets renderMarkedLayers() pick the layer up
    // afterwards.
    EXPECT_TRUE(background->needsRender());

    renderer.setSuspended(false);
    renderer.renderMarkedLayers();
    EXPECT_TRUE(renderer.isRendering());
    ASSERT_TRUE(waitForFinished(3));
    EXPECT_FALSE(background->needsRender());
}

TEST_F(RendererFixture, SkippingTheBusyBoxOnceHidesItForOneRenderOnly)
{
    ASSERT_TRUE(waitForFinished(1));
    // Only the next start is affected: the second entry is false although the request said true,
    // and the third is true again. The fourth is false because the request itself asked for no
    // busy box.
    renderer.skipBusyOnce();
    renderer.requestRender(true, nullptr);
    ASSERT_TRUE(waitForFinished(2));
    renderer.requestRender(true, nullptr);
    ASSERT_TRUE(waitForFinished(3));
    renderer.requestRender(false, nullptr);
    ASSERT_TRUE(waitForFinished(4));
    EXPECT_EQ(display.busyShown, std::vector<bool>({ true, false, true, false }));
}

TEST_F(RendererFixture, SuspendedOrStoppedRendersShowNothingAndAGoneRendererIsNotCalled)
{
    ASSERT_TRUE(waitForFinished(1));
    renderer.setSuspended(true);
    renderer.requestRender(true, nullptr);
    EXPECT_FALSE(renderer.isRendering());
    renderer.setSuspended(false);

    // A render stopped before its message arrives, then a new one: the old message shows nothing.
    renderer.requestRender(true, nullptr);
    renderer.stopRendering();
    EXPECT_FALSE(renderer.isRendering());
    renderer.requestRender(true, nullptr);
    ASSERT_TRUE(waitForFinished(2));
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
    // Three starts, from the opening, the stopped render and the new one, but two finishes. The
    // pending messages are run first, so a late one from the stopped render would have been
    // counted.
    EXPECT_EQ(display.finished, 2);
    EXPECT_EQ(display.busyShown.size(), 3u);

    RecordingDisplay otherDisplay;
    {
        // Uses the same document as the fixture's renderer, which is idle by now, and has its own
        // display so that a stray call would show there.
        PreviewRenderer shortLived(document, otherDisplay);
        shortLived.requestRender(true, nullptr);
        EXPECT_TRUE(shortLived.isRendering());
    } // joins its thread; its message, if posted, finds nobody
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_EQ(otherDisplay.finished, 0);
}
