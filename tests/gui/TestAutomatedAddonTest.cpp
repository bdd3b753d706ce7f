/*
 * Drives the addon's numbered actions by hand and watches what they leave behind: the status
 * label's text, the layer stack's state as text, and the controls a layer hears about. One test
 * seeds the random generator and expects a slider to move; the other takes the choices away first
 * and expects no trace of any action.
 */
#include "TestAutomatedAddon.h"
#include "ControlChangeWitness.h"
#include "HostExchange.h"
#include "MainScreen.h"
#include "PresetManager.h"
#include "ProgramWindowFixture.h"
#include "SxComponentTree.h"
#include "SxSliderBase.h"

using namespace testing_support;

namespace
{
    class TestAutomatedAddonTest : public ProgramWindowFixture
    {
    protected:
        // The label is handed over before any action runs, as the tests read the addon's report
        // from it.
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            addon.statusLabel = &status;
        }

        std::string stackText() { return actionDataText(component().getDocument().getLayers()); }

        // Declared before the addon, so it is destroyed after it and the addon's pointer stays
        // valid to the end.
        juce::Label status;
        TestAutomatedAddon addon;
    };
} // namespace

TEST_F(TestAutomatedAddonTest, MovingASliderIsHeardByTheLayerAsTheEndOfADrag)
{
    openPhoto();
    PuzzlePieces* pieces = findLayer<PuzzlePieces>();
    ASSERT_NE(pieces, nullptr);
    component().showLayerPanels(pieces);
    std::vector<juce::Component*> heard;
    // The witness notes each sender, which gives the test both the number of reports and the
    // slider that moved.
    pieces->addAddon(
        std::make_unique<ControlChangeWitness>(*pieces, [&](juce::Component* sender) { heard.push_back(sender); }));
    const std::string before = stackText();

    // The same generator state makes the same choice, so this finds the value it was to take.
    juce::Random::getSystemRandom() = juce::Random(5);
    addon.performAction(4);

    EXPECT_TRUE(status.getText().startsWith("Moved Slider : ")) << status.getText();
    // No messages are dispatched since the action, so a report sent later would leave this list
    // empty.
    ASSERT_EQ(heard.size(), 1u) << "the layer hears the drag's end at once";
    auto* slider = dynamic_cast<SxSliderBase*>(heard[0]);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(sx::isShowing(*slider));
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_NE(stackText(), before) << "the layer took the value";
    EXPECT_TRUE(waitForRenders());
}

TEST_F(TestAutomatedAddonTest, PausesAndEmptyChoicesShowNothingAndChangeNothing)
{
    openPhoto();
    auto* browser = dynamic_cast<PresetManager*>(component().getScreen()->styleBrowser.get());
    ASSERT_NE(browser, nullptr);
    PresetImageList& list = *browser->getImageList();
    for (const juce::File& preset : list.getPresetFiles())
        ASSERT_TRUE(preset.deleteFile());
    // The list still holds the deleted files until it is rebuilt.
    list.rebuild();
    ASSERT_TRUE(list.getPresetFiles().isEmpty());
    // No layer shows its Adjust pages: no slider to move.
    for (Layer* layer : component().getDocument().getLayers().getLayers())
        layer->destroyUI();

    const std::string before = stackText();
    // Code 4 moved a slider in the test above; here no page is left to hold one.
    for (const int code : { 10, 11, 99, 1, 4 })
    {
        addon.performAction(code);
        // The label is not cleared between codes, so text from one action fails the later ones
        // too.
        EXPECT_TRUE(status.getText().isEmpty()) << "code " << code << ": " << status.getText();
        EXPECT_TRUE(dispatchPendingMessages());
        EXPECT_EQ(stackText(), before) << "code " << code;
    }
    EXPECT_FALSE(component().isRenderInProgress());
}
