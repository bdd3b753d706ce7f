#include "ScreenKeys.h"

namespace
{
    bool isModalActive()
    {
        return juce::Component::getNumCurrentlyModalComponents() > 0;
    }

    bool textEditorHasFocus()
    {
        return dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    }
} // namespace

bool ScreenKeys::keyPressed(const juce::KeyPress& key)
{
    if (!target.hasImageOnCanvas() || isModalActive())
        return false;
    if (key.getKeyCode() == juce::KeyPress::spaceKey && !key.getModifiers().isAnyModifierKeyDown())
        return true;
    if (target.isRenderInProgress())
        return false;
    return target.toolModeOwnerKeyPressed(key) || target.layerKeyPressed(key) || target.toolKeyPressed(key);
}

void ScreenKeys::togglePanels()
{
    const bool browserHidden = target.isStyleBrowserHidden();
    const bool columnHidden = target.isColumnHidden();
    if (browserHidden && columnHidden)
    {
        target.showStyleBrowser();
        target.showColumn();
        return;
    }
    if (!browserHidden)
        target.hideStyleBrowser();
    if (!columnHidden)
        target.hideColumn();
}

bool ScreenKeys::keyStateChanged(bool isKeyDown)
{
    // The space bar's release ends its pan whatever else goes on: a render started while the bar
    // was down (its busy overlay is modal) must not leave the pan tool current, nor a stale pan
    // for a later key to end.
    const bool spaceHeld = juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey) && !textEditorHasFocus();
    if (spacePanActive && !spaceHeld)
    {
        spacePanActive = false;
        if (target.endSpacePan())
            return true;
    }

    if (isModalActive())
        return false;

    // Only the Tab key waits for a photo: the menu's Hide Panels works from the start.
    if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::tabKey))
    {
        if (!target.isToolbarEnabled())
            return false;
        togglePanels();
    }

    if (!target.hasImageOnCanvas() || !(target.isToolbarEnabled() || target.isInToolMode()))
        return true;

    if (spaceHeld)
    {
        if (target.beginSpacePan())
            spacePanActive = true;
        return true;
    }

    // A tool still hears a key go up during a render: that is what ends its burst of nudges.
    if (target.isRenderInProgress() || !target.layerKeyStateChanged(isKeyDown))
        target.toolKeyStateChanged(isKeyDown);
    return true;
}
