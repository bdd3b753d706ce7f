#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxPanelComponent.h"
#include "SxRoundRectangleButton.h"

// The common part of the kit's one-line text dialogs: a 400 x 150 panel that
// the constructor adds on top of the host's main component, centred, and drops
// in from y = -151 to y = -25 (450 ms, easing type 10) before making it modal
// with the keyboard focus in its editor. It shows a prompt, a single-line
// editor that accepts at most 20 characters of letters, digits, '_', '-' and
// space (typed or pasted), and a "Cancel" button left of a done button.
//
// - Plain Return acts as a click on the done button, plain Escape as one on
//   Cancel (both consumed); with Shift, Ctrl or Alt held they do nothing.
// - A click while the dialog is still sliding in, or once it is closing, is
//   ignored. Otherwise slideOut moves the dialog up by its height + 47 (400 ms, easing
//   type 9) and registers it for the animator's change messages;
//   slideOutEnded is called once, when the animator has no task left for it.
// - The callback is not owned and must outlive the dialog.
// Message thread only.
class SxTextEntryDialog : public SxDialogPanelComponent, public juce::Button::Listener, public juce::ChangeListener
{
public:
    struct Names
    {
        juce::String prompt, editor, doneButton, cancelButton;
    };

    ~SxTextEntryDialog() override;

    bool keyPressed(const juce::KeyPress& key) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    juce::TextEditor* getEditor() const { return nameEditor; }
    // While it slides in or out (clicks are ignored meanwhile).
    bool isSliding() const { return animator.isAnimating(this); }
    juce::Button* getDoneButton() const { return doneButton; }
    juce::Button* getCancelButton() const { return cancelButton; }

protected:
    SxTextEntryDialog(const juce::String& componentName, SxNamingDialogCallback* callback, const juce::String& prompt,
                      const Names& names);

    // False (and nothing happens) while the dialog is still sliding.
    bool slideOut();
    virtual void slideOutEnded() = 0;
    // Deletes the dialog's children (the editor and the buttons included).
    void deleteContents();
    // Deletes the dialog once the current message has been handled.
    void deleteSoon();

    SxNamingDialogCallback* const callback;
    EaseComponentAnimator animator;
    juce::TextEditor* nameEditor = nullptr;
    SxRoundRectangleButton* doneButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;

private:
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE(SxTextEntryDialog)
};
