/*
 * Tests commands that the program runs from numbered timers, by starting a timer and dispatching
 * messages until its effect can be seen. The fixture opens a photo and waits for the first undo
 * snapshot, so the tests can count layers and undo steps from a settled state. The save test swaps
 * in scripted file dialogs, which teardown removes again.
 */
#include "FileDialogs.h"
#include "LayerManager.h"
#include "ProgramWindowFixture.h"
#include "ScriptedFileDialogs.h"
#include "SxComponentTree.h"
#include "SxNamingDialog.h"
#include "SxUndo.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class DeferredCommandTimersTest : public ProgramWindowFixture
    {
    protected:
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            ASSERT_NO_FATAL_FAILURE(openPhoto());
            // The cursor is negative until the first snapshot exists. Without this wait, that
            // snapshot could arrive during a test and be counted as a step of the command.
            ASSERT_TRUE(dispatchMessagesUntil([&] { return history().getCursor() >= 0; })) << "the first snapshot";
        }
        void TearDown() override
        {
            ProgramWindowFixture::TearDown();
            // The scripted dialogs stay in place until the base class has finished its own
            // teardown.
            FileDialogs::replaceCurrent(nullptr);
        }
        const SxUndo& history() { return component().getUndoController().getHistory(); }
        // Starts the timer and waits until its work has ended.
        testing::AssertionResult fire(int timerId, const std::function<bool()>& done)
        {
            // The condition must not hold before the start, or the wait could end before the timer
            // has fired. A running render also keeps it waiting, so the next command starts from
            // rest.
            component().getTimers().start(timerId, 1);
            if (!dispatchMessagesUntil([&] { return done() && !component().isRenderInProgress(); }, 20000))
                return testing::AssertionFailure() << "timer " << timerId << " did not do its work";
            return testing::AssertionSuccess();
        }
    };
} // namespace

// Timer 301 puts a random effect of the current category on top and timer
// 302 its first effect, each as one undo step.
TEST_F(DeferredCommandTimersTest, TheEffectTimersAddAnEffectInOneUndoStep)
{
    LayerManager& layers = *component().getLayerStack();
    for (const int timerId :
         { int(GenericAppComponent::randomEffectTimer), int(GenericAppComponent::firstEffectTimer) })
    {
        SCOPED_TRACE(timerId);
        const int layersBefore = layers.getNumLayers();
        const int undoBefore = history().getCursor();
        ASSERT_TRUE(fire(timerId, [&] { return layers.getNumLayers() == layersBefore + 1; }));
        EXPECT_EQ(history().getCursor(), undoBefore + 1);
        // Layers count from 0, so the old count is the index of the new top layer: with 2 layers
        // before, it is layer 2.
        EXPECT_EQ(layers.getSelectedLayer(), layers.getLayer(layersBefore)) << "the new effect is selected";
    }
}

// Timer 3000 saves the picture as the save button does: the full-size render,
// then the save dialog, then the file.
TEST_F(DeferredCommandTimersTest, TheSaveTimerSavesThePicture)
{
    const std::filesystem::path result = folder / "result.png";
    auto dialogs = std::make_unique<ScriptedFileDialogs>(juce::File(juce::String(result.string())));
    // Taken before the dialogs are moved away, and shared, so the requests can still be read
    // afterwards.
    const std::shared_ptr<ScriptedFileDialogs::Log> log = dialogs->log;
    FileDialogs::replaceCurrent(std::move(dialogs));
    ASSERT_TRUE(fire(GenericAppComponent::saveTimer, [&] { return std::filesystem::exists(result); }));
    ASSERT_EQ(log->requests.size(), 1u);
    EXPECT_EQ(log->requests[0].title, "Save Image Location");
}

// Timer 400 places the open save-preset dialog at the top of the window,
// 600 x 200 and centred.
TEST_F(DeferredCommandTimersTest, ThePlacingTimerPutsTheSavePresetDialogAtTheTop)
{
    component().askForPresetName(false);
    juce::Component* dialog = nullptr;
    // Waits until the dialog has finished sliding in, so that its own movement does not mix with
    // the placing. The cast gives null while no dialog is found, which keeps the wait going.
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            dialog = sx::findDescendantByName(component(), "PresetSaveDialog");
            auto* naming = dynamic_cast<SxNamingDialog*>(dialog);
            return naming != nullptr && !naming->isSliding();
        }));
    component().getTimers().start(GenericAppComponent::placePresetDialogTimer, 1);
    const auto placed = [&]
    {
        const juce::Rectangle<int> bounds = dialog->getBounds();
        // One pixel is allowed because halving an odd width drops the fraction: 1001 / 2 is 500.
        return std::abs(bounds.getCentreX() - dialog->getParentWidth() / 2) <= 1 && bounds.getY() == 5 &&
               bounds.getWidth() == 600 && bounds.getHeight() == 200;
    };
    EXPECT_TRUE(dispatchMessagesUntil(placed)) << dialog->getBounds().toString();
}
