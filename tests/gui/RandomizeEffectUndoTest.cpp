/*
 * Randomises through the style browser under different layer selections and compares two things:
 * the undo cursor and the layers' saved settings written out as text. The fixture helper clicks
 * once, waits for the render and checks the cursor. The test calls it for no selection, two
 * selected layers and one selected layer, in that order on the same document, so each turn starts
 * from the state the last one left.
 */
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "MainScreen.h"
#include "PresetManager.h"
#include "ProgramWindowFixture.h"
#include "SxPropertySet.h"
#include "SxUndo.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Goes through the layer's own saving code, so two equal strings mean that no setting it saves
    // has changed.
    juce::String settingsOf(Layer& layer)
    {
        SxPropertySet set;
        layer.saveToPropertySet(set, LayerSaveOptions());
        return set.createXml()->toString();
    }

    class RandomizeEffectUndoTest : public ProgramWindowFixture
    {
    protected:
        // Randomises through the style browser, as its button does; true when
        // the history gained exactly one step.
        testing::AssertionResult randomizeAddsOneStep()
        {
            const SxUndo& history = component().getUndoController().getHistory();
            // Read before the click, as the history is a live reference and its cursor moves on.
            const int before = history.getCursor();
            component().getScreen()->styleBrowser->randomizeEffect();
            if (!waitForRenders())
                return testing::AssertionFailure() << "the render did not end";
            if (history.getCursor() != before + 1)
                return testing::AssertionFailure() << "cursor " << history.getCursor() << ", was " << before;
            return testing::AssertionSuccess();
        }
    };
} // namespace

// With layers the one selected layer takes random settings; with none or
// several selected nothing changes, yet the randomise is one undo step.
TEST_F(RandomizeEffectUndoTest, EverySelectionRecordsOneUndoStepButOnlyOneSelectedLayerChanges)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    LayerManager& layers = *component().getLayerStack();
    const SxUndo& history = component().getUndoController().getHistory();
    // The first snapshot must be in the history before counting starts, or it could be taken for
    // the step of a randomise.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return history.getCursor() >= 0; })) << "the photo's first snapshot";
    component().applyRandomEffect();
    ASSERT_TRUE(waitForRenders());
    // Indices 2 and 3 below, the two topmost layers, exist only if this holds.
    ASSERT_EQ(layers.getNumLayers(), 4);
    Layer& lower = *layers.getLayer(2);
    Layer& upper = *layers.getLayer(3);
    const auto settingsOfBoth = [&] { return settingsOf(lower) + settingsOf(upper); };

    struct Case
    {
        const char* what;
        std::vector<Layer*> selected;
    };
    for (const Case& c : { Case { "nothing selected", {} }, Case { "two selected", { &lower, &upper } } })
    {
        // Clears what the last case selected; the loop then adds layers with false, which keeps
        // those already selected.
        layers.selectLayer(nullptr, true);
        for (Layer* layer : c.selected)
            layers.selectLayer(layer, false);
        const juce::String before = settingsOfBoth();
        EXPECT_TRUE(randomizeAddsOneStep()) << c.what;
        EXPECT_EQ(settingsOfBoth(), before) << c.what;
    }

    // With true the earlier selection of both layers is replaced, leaving the upper one alone.
    layers.selectLayer(&upper, true);
    const juce::String lowerBefore = settingsOf(lower);
    const juce::String upperBefore = settingsOf(upper);
    EXPECT_TRUE(randomizeAddsOneStep()) << "one selected";
    EXPECT_EQ(settingsOf(lower), lowerBefore);
    EXPECT_NE(settingsOf(upper), upperBefore);
}
