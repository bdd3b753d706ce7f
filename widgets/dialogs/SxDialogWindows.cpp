#include "SxDialogWindows.h"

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
                                   [dialog = juce::Component::SafePointer<juce::Component>(shown),
                                    onClosed = std::move(onClosed)](int result)
                                   {
                                       if (dialog != nullptr)
                                           repaintWindowsUnder(*dialog);
                                       if (onClosed)
                                           onClosed(result);
                                   }),
                               true);
    }
} // namespace sx
