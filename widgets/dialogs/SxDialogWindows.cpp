#include "SxDialogWindows.h"

namespace
{

    using Safe = juce::Component::SafePointer<juce::Component>;

    // Gives a dialog's window the keyboard once the display has put it on the screen, and
    // whenever it comes to the front with no other modal window over it. As it opens the
    // window cannot take the keyboard yet, and without a window manager nobody gives it the
    // keyboard later: the keys typed at once would go to the window below.
    class KeysOnceShown : private juce::ComponentListener
    {
    public:
        explicit KeysOnceShown(juce::Component& dialog) : window(&dialog) { dialog.addComponentListener(this); }
        ~KeysOnceShown() override
        {
            if (window != nullptr)
                window->removeComponentListener(this);
        }

    private:
        void componentBroughtToFront(juce::Component& dialog) override
        {
            if (dialog.isShowing() && !dialog.isCurrentlyBlockedByAnotherModalComponent() &&
                !dialog.hasKeyboardFocus(true))
                dialog.grabKeyboardFocus();
        }

        Safe window;
    };

    // The window that was active before a dialog is made active again, unless the dialog's
    // answer opened another modal window. As it becomes active the framework gives the keys
    // back to the component of it that had them.
    void giveKeysBack(juce::Component* window)
    {
        if (window == nullptr || !window->isShowing())
            return;
        juce::ModalComponentManager& modal = *juce::ModalComponentManager::getInstance();
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (juce::Component* shown = modal.getModalComponent(i); shown != nullptr && !window->isParentOf(shown))
                return;
        window->toFront(true);
    }
} // namespace

namespace sx
{
    void repaintWindowsUnder(const juce::Component& window, juce::Rectangle<int> screenArea)
    {
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (juce::Component* other = desktop.getComponent(i); other != &window && other->isShowing())
                other->repaint(other->getLocalArea(nullptr, screenArea));
    }

    void showDialogWindow(std::unique_ptr<juce::Component> window, std::function<void(int)> onClosed)
    {
        // The modal state owns the window from here on; it deletes the window
        // only after this callback has run.
        juce::Component* const shown = window.release();
        auto keys = std::make_shared<KeysOnceShown>(*shown);
        shown->enterModalState(true,
                               juce::ModalCallbackFunction::create(
                                   [dialog = Safe(shown), keys = std::move(keys), onClosed = std::move(onClosed),
                                    windowBefore = Safe(juce::TopLevelWindow::getActiveTopLevelWindow())](int result)
                                   {
                                       if (dialog != nullptr)
                                           sx::repaintWindowsUnder(*dialog, dialog->getScreenBounds());
                                       if (onClosed)
                                           onClosed(result);
                                       giveKeysBack(windowBefore);
                                   }),
                               true);
    }
} // namespace sx
