/*
 * Checks what choosing a preset file does when the product runs without layers. The fixture opens
 * a photo and waits for the first undo snapshot, so each test starts with an effect above the
 * photo. The tests then pass a file to presetChosen and read the outcome from the effect, the undo
 * cursor and the busy box. They cover a stored preset loaded at once, one put off because of its
 * size, and plain text handed to the effect.
 */
#include "LayerManager.h"
#include "PresetLibrary.h"
#include "PresetWriter.h"
#include "ProgramWindowFixture.h"
#include "SxActivityContainer.h"
#include "SxComponentTree.h"
#include "SxPropertySet.h"
#include "SxUndo.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product working without layers: a preset holds the settings of the
    // effect above the photo.
    class WithoutLayers : public ZarnelloAppComponent
    {
    public:
        bool usesLayers() const override { return false; }
    };

    // The layer name doubles as the marker of a load: the tests read it back from the effect to
    // see whether this preset has arrived.
    SxPropertySet namedSettings(const juce::String& name)
    {
        SxPropertySet settings;
        settings.setString("layerName", name);
        return settings;
    }

    class PresetChoiceWithoutLayersTest : public ProgramWindowFixture
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override { return std::make_unique<WithoutLayers>(); }
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            ASSERT_NO_FATAL_FAILURE(openPhoto());
            // The cursor stays below 0 until a snapshot exists. Without this wait the first
            // snapshot could land during a test and upset its count of undo steps.
            ASSERT_TRUE(dispatchMessagesUntil([&] { return history().getCursor() >= 0; })) << "the first snapshot";
            ASSERT_NE(effect(), nullptr);
        }

        const SxUndo& history() { return component().getUndoController().getHistory(); }
        Layer* effect() { return component().getLayerStack()->getFirstEffectLayer(); }

        juce::File presets = PresetLibrary::effectFolder("Zarnello Pro");
    };
} // namespace

// A preset below 5000 KB loads at once, without the busy box, into the effect
// above the photo, whatever its kind: one undo step.
TEST_F(PresetChoiceWithoutLayersTest, ASmallPresetLoadsAtOnceIntoTheEffectAboveThePhoto)
{
    const auto picture = makeImage(40, 40, packColor(255, 9, 9, 9));
    for (const auto kind : { PresetFiles::Kind::effect, PresetFiles::Kind::layer })
    {
        const juce::String name = kind == PresetFiles::Kind::effect ? "Effect preset" : "Layer preset";
        SCOPED_TRACE(name);
        ASSERT_TRUE(PresetWriter::save(presets, name, kind, namedSettings(name), *picture));
        const juce::File file = PresetWriter::targetFor(presets, name, kind);
        // Read again in each pass, because the first preset has already added a step: from a
        // cursor of n, the passes end at n + 1 and n + 2.
        const int undoBefore = history().getCursor();
        const int layersBefore = component().getLayerStack()->getNumLayers();

        component().presetChosen(file);
        EXPECT_EQ(effect()->getLayerName(), name) << "loaded before the call returned";
        SxActivityContainer* busy = component().getBusyOverlay();
        EXPECT_TRUE(busy == nullptr || busy->getTitleLabel().getText() != "Loading Preset")
            << "at most the render's box";
        EXPECT_EQ(component().getLayerStack()->getNumLayers(), layersBefore);
        EXPECT_EQ(history().getCursor(), undoBefore + 1);
        ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isRenderInProgress(); }));
    }
}

// A preset of 5000 KB or more waits behind "Loading Preset" for timer 300.
TEST_F(PresetChoiceWithoutLayersTest, ALargePresetLoadsLaterBehindTheBusyBox)
{
    SxPropertySet settings = namedSettings("Large");
    // 5000 * 1024 one-byte characters are 5,120,000 bytes, so the padding alone reaches 5000 KB
    // and the XML around it only adds to that.
    settings.setString("padding", juce::String::repeatedString("x", 5000 * 1024));
    const juce::File file = presets.getChildFile("Large.pre");
    ASSERT_TRUE(presets.createDirectory());
    ASSERT_TRUE(settings.createXml()->writeTo(file));
    ASSERT_GE(file.getSize() / 1024, 5000);

    component().presetChosen(file);
    // No message has been dispatched since the call, so the timer has had no chance to fire and
    // the old name must still be there.
    EXPECT_NE(effect()->getLayerName(), "Large");
    ASSERT_NE(component().getBusyOverlay(), nullptr);
    EXPECT_EQ(component().getBusyOverlay()->getTitleLabel().getText(), "Loading Preset");
    ASSERT_TRUE(dispatchMessagesUntil(
        [&] { return effect()->getLayerName() == "Large" && component().getBusyOverlay() == nullptr; }, 20000));
}

// A file in none of the preset forms goes to the effect as lines of text; an
// effect that takes none of them leaves the document as it was and says so.
TEST_F(PresetChoiceWithoutLayersTest, APresetKeptAsTextGoesToTheEffectLineByLine)
{
    struct TextEffect : public Layer
    {
        bool handlesText(const juce::StringArray& text) override
        {
            lines = text;
            return true;
        }
        juce::StringArray lines;
    };
    ASSERT_TRUE(presets.createDirectory());
    const juce::File file = presets.getChildFile("Kept as text.pre");
    ASSERT_TRUE(file.replaceWithText("first line\nsecond line"));

    LayerManager& stack = *component().getLayerStack();
    // The stack owns the inserted layer and taker only points to it, so it must not be used after
    // deleteLayer. Index 0 makes it the effect that the preset goes to.
    auto* taker = dynamic_cast<TextEffect*>(stack.insertLayerAt(std::make_unique<TextEffect>(), 0));
    ASSERT_EQ(effect(), taker);
    const int undoBefore = history().getCursor();
    component().presetChosen(file);
    EXPECT_EQ(taker->lines, juce::StringArray("first line", "second line"));
    EXPECT_EQ(history().getCursor(), undoBefore + 1);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isRenderInProgress(); }));

    // With taker gone, another effect that does not accept the lines comes first. The cursor must
    // stay at undoBefore + 1, the one step left by the earlier choice.
    stack.deleteLayer(taker);
    ASSERT_NE(effect(), nullptr);
    const juce::String nameBefore = effect()->getLayerName();
    component().presetChosen(file);
    EXPECT_EQ(history().getCursor(), undoBefore + 1) << "nothing taken, no undo step";
    EXPECT_NE(sx::findDescendantByName(component(), "presetUnreadableAlert"), nullptr);
    EXPECT_EQ(effect()->getLayerName(), nameBefore);
}
