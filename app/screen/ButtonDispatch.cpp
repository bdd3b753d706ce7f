/*
 * Turns a button event into one ScreenActions call by comparing the sender's component name, so a
 * button renamed in MainScreenLayout loses its action without any error. The first pass covers the
 * screen's own buttons and reports whether the action went through; the second covers the quit
 * alert's two answers.
 */
#include "ButtonDispatch.h"

namespace
{
    // False when the action was refused and the host step is skipped.
    bool actByName(juce::Component& sender, ScreenActions& actions)
    {
        const juce::String name = sender.getName();
        if (name == "randomizeEffectButton")
            actions.randomizeCurrentEffect();
        else if (name == "getPhotoButton")
            actions.getPhoto();
        else if (name == "arrowRightButton")
            return actions.hideColumn();
        else if (name == "leftArrowButton")
            return actions.showColumn();
        else if (name == "cancelPreferenceButton" || name == "savePreferenceDoneButton")
            return actions.closePreferences();
        else if (name == "savePhotoButton")
            actions.saveImage();
        else if (name == "originalButton")
        {
            // Without a photo the release is dropped as well as the press.
            if (!actions.hasImageOnCanvas())
                return false;
            auto* button = dynamic_cast<juce::Button*>(&sender);
            // A press arrives with the button down and passes true, a release passes false. A
            // sender that is not a juce::Button counts as released.
            actions.showOriginal(button != nullptr && button->getState() == juce::Button::buttonDown);
        }
        else if (name == "randomizeButton")
            actions.applyRandomEffect();
        else if (name == "undoButton")
            actions.undo();
        else if (name == "redoButton")
            actions.redo();
        else if (name == "infoButton")
        {
            if (actions.offersProductTips())
                actions.showProductTips();
            else
                actions.showProductInfo();
        }
        else if (name == "newsButton")
            actions.showNews(sender);
        else if (name == "productsButton")
            actions.showProductsPage();
        return true;
    }
} // namespace

void dispatchByName(juce::Component& sender, ScreenActions& actions)
{
    // The quit alert's names match nothing in actByName, which answers true for them, so in a host
    // they get past this test.
    if (!actByName(sender, actions) || !actions.isHost(1))
        return;
    const juce::String name = sender.getName();
    if (name == "pluginQuitAlertApplyButton")
        actions.saveImage();
    else if (name == "pluginQuitAlertQuitButton")
        actions.quitWithoutApplying();
}
