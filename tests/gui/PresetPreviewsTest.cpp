/*
 * Follows preset thumbnails in the program's main window, from the picture stored with a preset to
 * one rendered over the open photo. The stored pictures are red and the photo is green, so the
 * colour in the middle of a thumbnail tells which one is shown. Each test writes the presets
 * first, then opens the window and the photo, and pumps messages until the expected state appears.
 * The tests cover a product that starts no renderer, a preset rendered again after it is saved,
 * and a timer that waits while a render is held at a gate.
 */
#include "GateLayer.h"
#include "GuiHarness.h"
#include "LayerRegistry.h"
#include "LayerSaveOptions.h"
#include "MainScreen.h"
#include "MessagePump.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "PresetWriter.h"
#include "StaticImageLayer.h"
#include "SxComponentTree.h"
#include "SxNamingDialog.h"
#include "SxOkCancelAlert.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product with the thumbnails rendered over the photo.
    class LiveComponent : public ZarnelloAppComponent
    {
    public:
        // The first test uses the plain ZarnelloAppComponent and expects no renderer; the other
        // two need this override to get one.
        bool refreshesPresetPreviews() const override { return true; }
    };

    // A window of the program over a green photo and the effect presets "B"
    // and "Red": stacks of one effect that leaves the photo as it is, stored
    // with a red picture.
    class PresetPreviewsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            PngSpec spec;
            spec.width = 240;
            spec.height = 160;
            // Channel 1 is green, so every pixel is (20, 220, 20), far from the (230, 0, 0) of the
            // stored pictures.
            spec.channel = [](int, int, int c) { return c == 1 ? uint8_t(220) : uint8_t(20); };
            writeFile(folder / "green.png", encodePng(spec));
        }

        void writePresets()
        {
            // This stack exists only to be turned into settings: a StaticImageLayer at the bottom
            // and a GateLayer as the effect above it.
            LayerManager stack;
            stack.appendLayer(std::make_unique<StaticImageLayer>());
            stack.appendLayer(std::make_unique<GateLayer>(gate));
            SxPropertySet settings;
            stack.saveLayersToPropertySet(settings, LayerSaveOptions());
            auto red = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(60, 60));
            red->fill(packColor(255, 230, 0, 0));
            // Both presets get the same settings and picture and differ only in name, so a
            // difference between them later comes from what the test did.
            for (const char* name : { "B", "Red" })
                ASSERT_TRUE(PresetWriter::save(effects, name, PresetFiles::Kind::effect, settings, *red));
        }

        // The component type decides whether previews are rendered. The wait uses EXPECT because a
        // fatal assertion cannot be used in a function that returns a value.
        template <typename Component> std::unique_ptr<VoskMainWindow> openWindow()
        {
            auto window = std::make_unique<VoskMainWindow>(std::make_unique<Component>());
            EXPECT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
            LayerRegistry::layers().addPrototype(std::make_unique<GateLayer>(gate));
            return window;
        }

        void openPhoto(GenericAppComponent& component)
        {
            component.openImage(juce::File(juce::String((folder / "green.png").string())), false);
            ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
        }

        static PresetImageList& listOf(GenericAppComponent& component)
        {
            // The cast to a reference throws if the browser is of another type, so the test fails
            // here instead of going on with a null pointer.
            return *dynamic_cast<PresetManager&>(*component.getScreen()->styleBrowser).getImageList();
        }

        // Gives -1 for a name that is not listed. centreOf and cached use the index unchecked, so
        // ask them only about presets known to be in the list.
        static int indexOf(PresetImageList& list, const juce::String& name)
        {
            for (int i = 0; i < list.getPresetFiles().size(); ++i)
                if (PresetLibrary::nameOf(list.getPresetFiles()[i]) == name)
                    return i;
            return -1;
        }

        // Draws the thumbnail component itself, so the check covers what the user would see and
        // not just what the list has recorded.
        static juce::Colour centreOf(PresetImageList& list, const juce::String& name)
        {
            juce::Component& thumbnail = *list.getThumbnail(indexOf(list, name));
            return snapshotOf(thumbnail).getPixelAt(thumbnail.getWidth() / 2, thumbnail.getHeight() / 2);
        }

        static bool cached(PresetImageList& list, const juce::String& name)
        {
            // Rendered pictures are looked up by full path, not by preset name.
            return list.getRenderedPreviewPaths().contains(list.getPresetFiles()[indexOf(list, name)].getFullPathName());
        }

        // The order of these members matters: the folder must exist before XDG_CONFIG_HOME points
        // to it, and the variable must be set before effects is worked out. Destruction runs the
        // other way, so the variable is released before its folder.
        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        TemporaryFolder folder;
        juce::File effects = PresetLibrary::effectFolder("Zarnello Pro");
        std::shared_ptr<RenderGate> gate = std::make_shared<RenderGate>();
    };
} // namespace

// Goes through the events that could ask for new previews, then starts the timer by hand. The wait
// is meant to time out, and the timer must have stopped rather than keep retrying.
TEST_F(PresetPreviewsTest, TheProductsHookStartsNoRenderer)
{
    writePresets();
    const auto window = openWindow<ZarnelloAppComponent>();
    GenericAppComponent& component = window->getMainComponent();
    const auto noRenderer = [&] { return component.getPresetPreviewThread() == nullptr; };

    openPhoto(component);
    component.presetsChanged();
    component.previewsChanged();
    component.appChosen(0);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
    component.getTimers().start(GenericAppComponent::presetPreviewTimer, 1);
    const juce::uint32 start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE(dispatchMessagesUntil([&] { return !noRenderer(); }, 2500))
        << "a renderer started after " << juce::Time::getMillisecondCounter() - start << " ms";
    EXPECT_FALSE(component.getTimers().isRunning(GenericAppComponent::presetPreviewTimer));
}

TEST_F(PresetPreviewsTest, ThePassReplacesTheStoredPictureBySavingItRendersAgain)
{
    writePresets();
    const auto window = openWindow<LiveComponent>();
    GenericAppComponent& component = window->getMainComponent();
    PresetImageList& list = listOf(component);
    // No photo is open yet, so the red picture from the preset file is the one to expect.
    ASSERT_TRUE(pumpUntil([&] { return dominatedBy(centreOf(list, "Red"), 0); })) << "the stored picture";

    openPhoto(component);
    ASSERT_TRUE(pumpUntil([&] { return cached(list, "Red") && cached(list, "B"); }));
    EXPECT_TRUE(dominatedBy(centreOf(list, "Red"), 1)) << "rendered over the green photo";

    // Saving B again forgets its rendered picture; the next pass renders it.
    component.askForPresetName(false);
    // The dialog may appear only after some messages have run, so the search is repeated inside
    // the wait and leaves its result here.
    juce::Component* nameBox = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (nameBox = sx::findDescendantByName(component, "presetNameBox")) != nullptr; }));
    dynamic_cast<juce::TextEditor&>(*nameBox).setText("B");
    auto* dialog = nameBox->findParentComponentOfClass<SxNamingDialog>();
    // The click is passed straight to the dialog's handler, so the test first waits for the slide
    // to end; the alert below is treated the same way.
    ASSERT_TRUE(pumpUntil([&] { return !dialog->isSliding(); }));
    auto* done = dynamic_cast<juce::Button*>(sx::findDescendantByName(component, "savePresetDoneButton"));
    ASSERT_NE(done, nullptr);
    dialog->buttonClicked(done);
    // A preset named "B" already exists, so saving brings up an alert that has to be confirmed.
    juce::Button* ok = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] { return (ok = dynamic_cast<juce::Button*>(sx::findDescendantByName(component, "okCancelAlertOkButton"))); }));
    auto* alert = ok->findParentComponentOfClass<SxOkCancelAlert>();
    ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding(); }));
    alert->buttonClicked(ok);
    // The picture must first be seen to go. Without this step the last wait could be met at once
    // by the old picture.
    ASSERT_TRUE(pumpUntil([&] { return !cached(list, "B"); }));
    EXPECT_TRUE(cached(list, "Red"));
    ASSERT_TRUE(pumpUntil([&] { return cached(list, "B"); })) << "the next pass renders it again";
}

TEST_F(PresetPreviewsTest, DuringARenderTheTimerWaitsAndDeletingTheComponentWithPicturesOnTheWayIsHarmless)
{
    writePresets();
    auto window = openWindow<LiveComponent>();
    GenericAppComponent& component = window->getMainComponent();
    openPhoto(component);

    ClosedGate closed;
    component.getDocument().addEffectLayer(GateLayer(closed.gate), true);
    // Once a render is waiting at the closed gate, it is certain to be in progress for the checks
    // that follow.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return closed.gate->waitingRenders() == 1; }));
    // A new renderer may take the address of the one it replaces: its run number tells them apart.
    const RenderPresetImagePreviewsThread* const before = component.getPresetPreviewThread();
    // With no earlier renderer, before is null and this is -1, so started() turns true for the
    // first thread that appears.
    const int runBefore = before != nullptr ? before->getRunNumber() : -1;
    const auto started = [&]
    {
        const RenderPresetImagePreviewsThread* now = component.getPresetPreviewThread();
        return now != nullptr && (now != before || now->getRunNumber() != runBefore);
    };
    component.getTimers().start(GenericAppComponent::presetPreviewTimer, 1);
    pumpFor(150); // a renderer started by the 1 ms timer would be there by now
    EXPECT_TRUE(component.getTimers().isRunning(GenericAppComponent::presetPreviewTimer)) << "it retries";
    EXPECT_FALSE(started()) << "no renderer started during the render";

    // A renderer that has finished, its pictures still queued, goes with the window.
    component.getScreen()->styleBrowser->clearRenderedPreviews();
    // Lets the held render finish, so that a later retry of the timer can start the renderer.
    closed.gate->open();
    ASSERT_TRUE(dispatchMessagesUntil(started));
    // Waits for the thread without dispatching messages, so whatever it has posted is still queued
    // when the window goes.
    ASSERT_TRUE(component.getPresetPreviewThread()->waitForThreadToExit(20000));
    // Deletes the component too, so the component reference must not be used from here on. The
    // dispatch below then delivers the messages left in the queue.
    window.reset();
    EXPECT_TRUE(dispatchPendingMessages());
}
