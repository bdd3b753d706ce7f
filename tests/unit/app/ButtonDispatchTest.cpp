/*
 * Checks which ScreenActions operation dispatchByName runs for a button's name and state. A
 * recording implementation of ScreenActions takes the place of the screen: its operations add a
 * line to a log, and its flags supply the answers the dispatcher may ask for. The dispatch helper
 * builds a button, clears the log, sends the button through and hands back what was logged. A test
 * therefore sets the flags before it dispatches; they last from one dispatch to the next, while
 * the log does not.
 */
#include "ButtonDispatch.h"

#include <gtest/gtest.h>

namespace
{
    // Logs each operation called, with its argument where it has one.
    class RecordingActions : public ScreenActions
    {
    public:
        void getPhoto() override { log.add("getPhoto"); }
        void saveImage() override { log.add("saveImage"); }
        void undo() override { log.add("undo"); }
        void redo() override { log.add("redo"); }
        void applyRandomEffect() override { log.add("applyRandomEffect"); }
        void randomizeCurrentEffect() override { log.add("randomizeCurrentEffect"); }
        // The plain questions, this one, hasImageOnCanvas and isHost, leave no entry, so an
        // expected log names only the operations carried out.
        bool offersProductTips() override { return tips; }
        void showProductTips() override { log.add("showProductTips"); }
        void showProductInfo() override { log.add("showProductInfo"); }
        void showProductsPage() override { log.add("showProductsPage"); }
        void showNews(juce::Component& button) override { log.add("showNews " + button.getName()); }
        bool showColumn() override { return record("showColumn", accepts); }
        bool hideColumn() override { return record("hideColumn", accepts); }
        bool closePreferences() override { return record("closePreferences", accepts); }
        bool hasImageOnCanvas() override { return photo; }
        void showOriginal(bool show) override { log.add(show ? "showOriginal on" : "showOriginal off"); }
        // Only the number 1 is answered from the flag; a question about another number gets false
        // even when hosted is set.
        bool isHost(int n) const override { return n == 1 && hosted; }
        void quitWithoutApplying() override { log.add("quit"); }

        // The entry is made whatever the answer, so a refused operation still shows up in the log.
        bool record(const char* name, bool answer)
        {
            log.add(name);
            return answer;
        }

        juce::StringArray log;
        bool tips = false, accepts = true, photo = true, hosted = false;
    };

    juce::StringArray dispatch(const juce::String& name, RecordingActions& actions,
                               juce::Button::ButtonState state = juce::Button::buttonNormal)
    {
        juce::TextButton sender(name);
        // The state has to be set before dispatching, because originalButton is judged by it: held
        // down it logs "showOriginal on", otherwise "showOriginal off".
        sender.setState(state);
        actions.log.clear();
        dispatchByName(sender, actions);
        return actions.log;
    }
} // namespace

TEST(ButtonDispatch, EachNameReachesItsOperation)
{
    RecordingActions actions;
    const std::pair<const char*, const char*> cases[] = {
        { "randomizeEffectButton", "randomizeCurrentEffect" },
        { "getPhotoButton", "getPhoto" },
        { "arrowRightButton", "hideColumn" },
        { "leftArrowButton", "showColumn" },
        { "cancelPreferenceButton", "closePreferences" },
        { "savePreferenceDoneButton", "closePreferences" },
        { "savePhotoButton", "saveImage" },
        { "originalButton", "showOriginal off" },
        { "randomizeButton", "applyRandomEffect" },
        { "undoButton", "undo" },
        { "redoButton", "redo" },
        { "infoButton", "showProductInfo" },
        { "newsButton", "showNews newsButton" },
        { "productsButton", "showProductsPage" },
    };
    // The whole log is compared, so a button that ran a second operation would fail here just like
    // one that ran the wrong one.
    for (const auto& [name, operation] : cases)
        EXPECT_EQ(dispatch(name, actions), juce::StringArray(operation)) << name;

    EXPECT_EQ(dispatch("originalButton", actions, juce::Button::buttonDown), juce::StringArray("showOriginal on"));
    actions.tips = true;
    EXPECT_EQ(dispatch("infoButton", actions), juce::StringArray("showProductTips"));
    // Names match exactly: a capital letter or a trailing space is enough to reach nothing. The
    // quit alert's name is ignored here because hosted is still false.
    for (const char* other : { "UndoButton", "undoButton ", "", "pluginQuitAlertQuitButton" })
        EXPECT_TRUE(dispatch(other, actions).isEmpty()) << other;
}

TEST(ButtonDispatch, CompareNeedsAPhoto)
{
    RecordingActions actions;
    actions.photo = false;
    EXPECT_TRUE(dispatch("originalButton", actions, juce::Button::buttonDown).isEmpty());
}

TEST(ButtonDispatch, TheQuitAlertAnswersOnlyInAHost)
{
    RecordingActions actions;
    EXPECT_TRUE(dispatch("pluginQuitAlertApplyButton", actions).isEmpty());
    EXPECT_TRUE(dispatch("pluginQuitAlertQuitButton", actions).isEmpty());
    actions.hosted = true;
    EXPECT_EQ(dispatch("pluginQuitAlertApplyButton", actions), juce::StringArray("saveImage"));
    EXPECT_EQ(dispatch("pluginQuitAlertQuitButton", actions), juce::StringArray("quit"));
    // Cancel runs no operation even inside a host, where the other two buttons of the alert do.
    EXPECT_EQ(dispatch("pluginQuitAlertCancelButton", actions), juce::StringArray());
}
