#pragma once

#include "SxAlertComponent.h"

#include <functional>

// A question with the plain alert's look: product icon, title, message and
// the buttons "Cancel" ("okCancelAlertCancelButton") and "OK"
// ("okCancelAlertOkButton"). A click ends the modal state at once and slides
// the alert out; 300 ms later `answered` gets true for OK, false for Cancel,
// and at 600 ms the alert is deleted. The creator makes it with `new` (or
// sx::askOkCancel) and forgets it; an owner that goes away first calls
// forget, after which nothing is answered. Keys, when it takes them, answer
// as the clicks do.
class SxOkCancelAlert : public SxAlertPanel
{
public:
    // Which keys the question takes: none, as the kit's alerts, or Return for
    // OK and Escape for Cancel, as a platform's OK/Cancel box.
    enum class Keys
    {
        none,
        returnAndEscape
    };

    SxOkCancelAlert(const juce::String& title, const juce::String& message, std::function<void(bool)> answered,
                    Keys keys = Keys::none);

    void buttonClicked(juce::Button* button) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void forget() { answered = nullptr; }

    SxImageButton* getOkButton() const { return okButton; }
    SxImageButton* getCancelButton() const { return cancelButton; }

private:
    void answer(int timerID) override;

    std::function<void(bool)> answered;
    SxImageButton* okButton;
    SxImageButton* cancelButton;
    bool okChosen = false;
};

namespace sx
{
    // Shows an SxOkCancelAlert and returns it (it deletes itself).
    SxOkCancelAlert* askOkCancel(const juce::String& title, const juce::String& message,
                                 std::function<void(bool)> answered,
                                 SxOkCancelAlert::Keys keys = SxOkCancelAlert::Keys::none);
} // namespace sx
