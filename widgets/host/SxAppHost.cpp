/*
 * Keeps the installed host pointer and runs the modal state that kit panels share. Beginning a
 * panel turns the main toolbar off; ending one turns it on again only when no modal component is
 * left, then decides whether the main component should take the keys. Component lookups start from
 * the main component and give null when it is missing.
 */
#include "SxAppHost.h"

#include "SxModalMouseUp.h"
#include "SxPropertiesFileWriter.h"

namespace
{
    SxAppHost* installedHost = nullptr;
}

SxAppHost* SxAppHost::getInstance()
{
    return installedHost;
}

void SxAppHost::setInstance(SxAppHost* host)
{
    installedHost = host;
}

juce::Component* SxAppHost::getEffectControlComponent()
{
    auto* main = getMainComponent();
    return main != nullptr ? main->findChildWithID("effectControlComponent") : nullptr;
}

juce::Component* SxAppHost::getMainScreenComponent()
{
    return getMainComponent();
}

juce::Component* SxAppHost::getMainWindow()
{
    auto* main = getMainComponent();
    return main != nullptr ? main->getTopLevelComponent() : nullptr;
}

bool SxAppHost::saveSettings()
{
    return sx::savePropertiesFile(getSettings());
}

void SxAppHost::beginModalPanel(juce::Component* panel, bool allowAlertSound)
{
    alertSound = allowAlertSound;
    // A panel already modal is not entered a second time, so one end call matches it; the sound
    // flag and the toolbar are still set.
    if (panel != nullptr && !panel->isCurrentlyModal(false))
    {
        panel->setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
        // Comes before the isShowing test below, which a hidden panel would fail.
        panel->setVisible(true);
        // Only a panel on the screen can take the keyboard focus.
        panel->enterModalState(panel->isShowing(), nullptr, false);
        sx::modalComponentBegan();
    }
    setToolbarEnabled(false);
}

void SxAppHost::endModalPanel(juce::Component* panel)
{
    if (panel != nullptr && panel->isCurrentlyModal(false))
        panel->exitModalState(1);

    // With panels A and B open, ending B leaves one modal and the toolbar stays off; ending A as
    // well leaves none and restores it.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        alertSound = false;
    }
    else
    {
        alertSound = true;
        setToolbarEnabled(true);
        giveKeysToMainComponent(panel);
    }
}

void SxAppHost::giveKeysToMainComponent(juce::Component* closedPanel)
{
    juce::Component* main = getMainComponent();
    if (main == nullptr || !main->isShowing())
        return;
    // Keys that were in the panel, or nowhere, go back to the main component.
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus on a showing component outside the closed panel is left alone.
    const bool keysLost = focused == nullptr || !focused->isShowing() ||
                          (closedPanel != nullptr && (focused == closedPanel || closedPanel->isParentOf(focused)));
    if (keysLost)
        main->grabKeyboardFocus();
}

void SxAppHost::showInfoWizard(std::vector<juce::Image> pages, const juce::String& key, const juce::String& link,
                               juce::Point<float> pageSize, std::function<void()> onClosed)
{
    juce::ignoreUnused(pages, key, link, pageSize);
    if (onClosed)
        onClosed();
}
