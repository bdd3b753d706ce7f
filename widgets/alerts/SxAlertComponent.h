#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxComponent.h"

class SxImageButton;

// What the two alerts share: a 600 x 200 framed panel that the creator only
// constructs with `new` and forgets. It adds itself on top of the host's main
// component, drops in from y = -201 to y = -25 in 300 ms (back ease-out) and is
// modal (with the alert sound) meanwhile; at 300 ms it is placed to stay
// centred as the main component resizes. A button click slides it up out of
// sight in 300 ms (back ease-in); clicks while it slides are ignored. The
// answer goes to `callback` (not owned; null tells nobody) as described by each
// alert. Alerts handle no keys: Return and Escape do nothing, unless an
// OK/Cancel question is made to take them.
// Timers (each fires once): 1 restores the centred placement, 2 answers,
// 3 deletes the alert; the quit alert adds 20.
// Without an installed SxAppHost with a main component nothing is shown, nobody
// is told, and the alert deletes itself once the current message has been
// handled. Message thread only.
class SxAlertPanel : public SxComponent,
                     public juce::Button::Listener,
                     public juce::MultiTimer,
                     public SxControlChangedCallback
{
public:
    static constexpr int alertWidth = 600;
    static constexpr int alertHeight = 200;
    static constexpr int slideMilliseconds = 300;
    enum TimerId
    {
        restorePlacementTimer = 1,
        answerTimer = 2,
        deleteTimer = 3,
        quitTimer = 20
    };

    ~SxAlertPanel() override;

    void timerCallback(int timerID) override;

    // While it slides in or out; clicks are ignored meanwhile.
    bool isSliding() const { return animator.isAnimating(this); }
    // How many alerts in the whole process still have a timed step to come
    // (their resting placement, an answer, their deletion): until then an
    // alert may change the window with no input. An answer comes 300 ms after
    // the click, when the slide out may already have ended.
    static int withStepsToComeInProcess();

protected:
    SxAlertPanel(const juce::String& componentName, SxControlChangedCallback* callback);

    // Adds the frame, the product icon at `iconBounds` and the title label.
    void addFrameIconAndTitle(const juce::String& title, const juce::String& iconBounds,
                              const juce::String& titleBounds, juce::Justification titleJustification);
    // A 97 x 31 picture button with its caption; the alert listens to it.
    SxImageButton* addButton(const juce::String& name, const juce::String& normalImage, const juce::String& captionName,
                             const juce::String& caption, const juce::String& bounds);
    // Shows the alert and starts its life; the last step of a constructor.
    void slideIn();
    // Starts sliding up; false (and nothing done) while the alert slides.
    bool slideOut();
    // Tells the callback, when there is one.
    void tell(juce::Component* sender);
    // What timer 2 does (timer 20 for the quit alert).
    virtual void answer(int timerID) = 0;

    EaseComponentAnimator animator;
    SxControlChangedCallback* const callback;

private:
    JUCE_DECLARE_NON_COPYABLE(SxAlertPanel)
};

// The message of the plain alert: light 17-px text fitted into the whole
// component on up to eight lines (line-height factor 0.85), a one-line text
// centred vertically, one with a line break starting at the top.
class SxAlertPaintComponent : public SxComponent
{
public:
    SxAlertPaintComponent();
    ~SxAlertPaintComponent() override;

    void paint(juce::Graphics& g) override;

    juce::String text;
};

// The plain alert: product icon, title, message and one "OK" button
// ("sxAlertDoneButton"). OK ends the modal state 300 ms after the click and
// then tells the callback, with the alert as the sender; the alert is deleted
// 600 ms after the click.
class SxAlertComponent : public SxAlertPanel
{
public:
    SxAlertComponent(const juce::String& componentName, const juce::String& title, const juce::String& message,
                     SxControlChangedCallback* callback);

    void buttonClicked(juce::Button* button) override;

private:
    void answer(int timerID) override;
};

// The quit alert shown while a photo host waits: "Apply", "Quit", "Cancel".
// Every click ends the modal state at once. Apply tells the callback at once
// (sender applyButton); Quit tells it 300 ms later (sender quitButton); both
// leave the alert in place, out of sight. Cancel tells it 300 ms later with
// the alert as the sender and deletes the alert at 600 ms.
class SxPluginAlertComponent : public SxAlertPanel
{
public:
    SxPluginAlertComponent(const juce::String& componentName, const juce::String& title, const juce::String& message,
                           SxControlChangedCallback* callback);

    void buttonClicked(juce::Button* button) override;

    SxImageButton* getApplyButton() const { return applyButton; }
    SxImageButton* getQuitButton() const { return quitButton; }
    SxImageButton* getCancelButton() const { return cancelButton; }

private:
    void answer(int timerID) override;

    SxImageButton* applyButton;
    SxImageButton* quitButton;
    SxImageButton* cancelButton;
};
