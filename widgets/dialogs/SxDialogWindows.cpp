#include "SxDialogWindows.h"

#include "SxAppHost.h"

namespace
{
    void repaintWindowsUnder(const juce::Component& dialog)
    {
        const juce::Rectangle<int> covered = dialog.getScreenBounds();
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (juce::Component* window = desktop.getComponent(i); window != &dialog && window->isShowing())
                window->repaint(window->getLocalArea(nullptr, covered));
    }

    using Safe = juce::Component::SafePointer<juce::Component>;

    // The framework gives a component the keys only once its window has the
    // display's keyboard, which comes a little after the window asked for it:
    // asked again for a short while until it holds.
    void focusWhenActive(Safe target, int triesLeft)
    {
        if (target == nullptr || !target->isShowing())
            return;
        target->grabKeyboardFocus();
        if (!target->hasKeyboardFocus(true) && triesLeft > 0)
            juce::Timer::callAfterDelay(30, [target, triesLeft] { focusWhenActive(target, triesLeft - 1); });
    }

    // The keys go back to the window and component that had them before a dialog.
    // In the main window a component outside the main component (or none) had
    // them before any click: there they go to the main component.
    void giveKeysBack(juce::Component* window, juce::Component* focused)
    {
        if (window == nullptr || !window->isShowing())
            return;
        juce::ModalComponentManager& modal = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (juce::Component* shown = modal.getModalComponent(i); shown != nullptr && !window->isParentOf(shown))
                return;
        window->toFront(true);
        // The main component hears the program's keys from its own children only.
        juce::Component* main =
            SxAppHost::getInstance() != nullptr ? SxAppHost::getInstance()->getMainComponent() : nullptr;
        const bool inMain = main != nullptr && main->isShowing() && window->isParentOf(main);
        const auto reachesMain = [&](juce::Component* component)
        { return component == main || (main != nullptr && main->isParentOf(component)); };
        if (focused != nullptr && focused->isShowing() && window->isParentOf(focused) && (!inMain || reachesMain(focused)))
            focusWhenActive(focused, 20);
        else if (inMain)
            focusWhenActive(main, 20);
        else
            focusWhenActive(window, 20);
    }
} // namespace

namespace sx
{
    void showDialogWindow(std::unique_ptr<juce::Component> window, std::function<void(int)> onClosed)
    {
        // The modal state owns the window from here on; it deletes the window
        // only after this callback has run.
        juce::Component* const shown = window.release();
        shown->enterModalState(true,
                               juce::ModalCallbackFunction::create(
                                   [dialog = Safe(shown), onClosed = std::move(onClosed),
                                    windowBefore = Safe(juce::TopLevelWindow::getActiveTopLevelWindow()),
                                    focusedBefore = Safe(juce::Component::getCurrentlyFocusedComponent())](int result)
                                   {
                                       if (dialog != nullptr)
                                           repaintWindowsUnder(*dialog);
                                       if (onClosed)
                                           onClosed(result);
                                       giveKeysBack(windowBefore, focusedBefore);
                                   }),
                               true);
    }
} // namespace sx
