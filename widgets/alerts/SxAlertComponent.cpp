/*
 * Runs modal alerts that manage their own lifetime. A constructor builds the children and ends in
 * slideIn, which puts the panel on the host's main component and makes it modal. A click reaches
 * buttonClicked, which calls slideOut and, depending on the button, tells the callback or arms
 * timers. timerCallback then restores the resting placement, deletes the alert, or hands the id to
 * the alert's own answer. A process-wide list of live alerts lets withStepsToComeInProcess inspect
 * their timers.
 */
#include "SxAlertComponent.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxDeferredDelete.h"
#include "SxFittedText.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"
#include "SxPanelComponent.h"

#include <algorithm>
#include <vector>

namespace
{
    const juce::Colour lightText(250, 250, 250);
    constexpr int backEaseIn = 9;
    constexpr int backEaseOut = 10;

    // The left edge stays an expression of the parent's width, so it can be worked out again after
    // a resize: a parent 1000 wide gives 500 - 300 = 200.
    juce::String centredPlacement(int top)
    {
        return "(parent.width / 2) - (" + juce::String(SxAlertPanel::alertWidth) + " / 2), " + juce::String(top) +
               ", left + " + juce::String(SxAlertPanel::alertWidth) + ", top + " +
               juce::String(SxAlertPanel::alertHeight);
    }

    // Every alert that exists, for withStepsToComeInProcess. Message thread only.
    std::vector<const SxAlertPanel*>& liveAlerts()
    {
        // Holds plain pointers and owns nothing; the constructor adds an alert and the destructor
        // takes it out, so no entry outlives its alert.
        static std::vector<const SxAlertPanel*> alerts;
        return alerts;
    }

    // A JUCE parent does not own its children, so the returned label has to be deleted when the
    // component tree is taken down.
    juce::Label* addLightLabel(juce::Component& parent, const juce::String& name, const juce::String& text)
    {
        auto* label = new juce::Label(name, text);
        label->setColour(juce::Label::textColourId, lightText);
        parent.addAndMakeVisible(label);
        return label;
    }
} // namespace

SxAlertPanel::SxAlertPanel(const juce::String& componentName, SxControlChangedCallback* answerCallback)
    : SxComponent(componentName), callback(answerCallback)
{
    setSize(alertWidth, alertHeight);
    liveAlerts().push_back(this);
}

SxAlertPanel::~SxAlertPanel()
{
    // The juce::Component destructor only detaches children, so those made with new are deleted
    // here.
    deleteChildrenLastFirst(*this);
    auto& alerts = liveAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
}

int SxAlertPanel::withStepsToComeInProcess()
{
    const auto hasStepToCome = [](const SxAlertPanel* alert)
    {
        // An alert counts once however many timers it has running: after OK both the answer and
        // the delete timer are pending, yet it adds 1.
        for (const int id : { restorePlacementTimer, answerTimer, deleteTimer, quitTimer })
            if (alert->isTimerRunning(id))
                return true;
        return false;
    };
    const auto& alerts = liveAlerts();
    return (int)std::count_if(alerts.begin(), alerts.end(), hasStepToCome);
}

void SxAlertPanel::addFrameIconAndTitle(const juce::String& title, const juce::String& iconBounds,
                                        const juce::String& titleBounds, juce::Justification titleJustification)
{
    // The frame goes in first because JUCE paints children in the order they were added; the icon
    // and title must lie over it.
    auto* frame = new SxDialogPanelComponent();
    addAndMakeVisible(frame);
    sx::setBounds(*frame, "0, 0, left + parent.width, top + parent.height");
    frame->buildFrame();

    auto* icon = new SxImageComponent({});
    icon->setImage(SxKitImages::get().getProductIcon(), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(icon);
    sx::setBounds(*icon, iconBounds);

    auto* titleLabel = addLightLabel(*this, "SxAlertLabel", title);
    titleLabel->setSize(190, 23);
    titleLabel->setJustificationType(titleJustification);
    sx::setBounds(*titleLabel, titleBounds);
}

SxImageButton* SxAlertPanel::addButton(const juce::String& name, const juce::String& normalImage,
                                       const juce::String& captionName, const juce::String& caption,
                                       const juce::String& bounds)
{
    auto& images = SxKitImages::get();
    const auto normal = images.getUIImage(normalImage);
    // One down picture serves each button, whatever its normalImage is.
    const auto down = images.getUIImage("butn_blu-dialog-r-down");

    auto* button = new SxImageButton(name);
    sx::setButtonImages(*button, false, true, true, normal, 0.9f, {}, normal, 1.0f, {}, down, 1.0f, {});
    button->setSize(normal.getWidth() / 2, normal.getHeight() / 2);
    // Alerts handle no keys: a focused button would take Return.
    button->setWantsKeyboardFocus(false);
    button->addListener(this);
    addAndMakeVisible(button);
    sx::setBounds(*button, bounds);

    auto* label = addLightLabel(*button, captionName, caption);
    label->setFont(juce::Font(12.0f));
    label->setSize(190, 23);
    // Reads the button's final size, so the bounds must be applied first. At a height of 31 the
    // caption centres at 31 x 0.45 = 13.95, rounded to 14, slightly above the middle.
    label->setCentrePosition(juce::roundToInt(button->getWidth() * 0.5f),
                             juce::roundToInt(button->getHeight() * 0.45f));
    label->setJustificationType(juce::Justification::centred);
    // Without this the caption would take the clicks that land on it and the button would miss
    // them.
    label->setInterceptsMouseClicks(false, false);
    return button;
}

void SxAlertPanel::slideIn()
{
    auto* host = SxAppHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr)
    {
        // Nothing to show it on, and its creator has already forgotten it.
        sx::deleteAfterCurrentMessage(this);
        return;
    }

    main->addAndMakeVisible(this);
    sx::setBounds(*this, centredPlacement(-201));
    // Drops the relative placement during the animation; a resize of the parent would otherwise
    // put the panel back at y = -201. restorePlacementTimer installs it again.
    setPositioner(nullptr);
    // The shift is 200 - 24 = 176, so the slide ends at -201 + 176 = -25, the y that the restored
    // placement uses. Changing one number means changing the other, or the panel jumps at the end.
    animator.animateComponent(this, getBounds().translated(0, getHeight() - 24), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, backEaseOut);
    startTimer(restorePlacementTimer, slideMilliseconds);
    host->beginModalPanel(this, true);
}

bool SxAlertPanel::slideOut()
{
    if (isSliding())
        return false;

    setPositioner(nullptr);
    // From rest at y = -25 the shift of -(200 + 47) ends at y = -272, which leaves the bottom edge
    // at -72, above the parent's top.
    animator.animateComponent(this, getBounds().translated(0, -(getHeight() + 47)), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, backEaseIn);
    return true;
}

void SxAlertPanel::tell(juce::Component* sender)
{
    if (callback != nullptr)
        callback->controlChanged(sender);
}

void SxAlertPanel::timerCallback(int timerID)
{
    // JUCE timers repeat until stopped, so this makes each one fire once. It comes before the
    // switch because deleteTimer destroys the object.
    stopTimer(timerID);

    switch (timerID)
    {
    case restorePlacementTimer:
        sx::setBounds(*this, centredPlacement(-25));
        break;
    case deleteTimer:
        // The children go while the alert is still a complete object; once ~SxAlertPanel runs, the
        // derived part is gone. No member may be touched after the delete.
        deleteChildrenLastFirst(*this);
        delete this;
        break;
    default:
        answer(timerID);
        break;
    }
}

SxAlertPaintComponent::SxAlertPaintComponent() : SxComponent({})
{
}

SxAlertPaintComponent::~SxAlertPaintComponent() = default;

void SxAlertPaintComponent::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.setColour(lightText);
    const juce::Font font(17.0f);
    g.setFont(font);

    juce::GlyphArrangement glyphs;
    // A minimum scale of 1.0 rules out squeezing, so text that is too wide is wrapped, set smaller
    // or cut with an ellipsis.
    sx::addFittedText(glyphs, font, text, 0.0f, 0.0f, (float)getWidth(), (float)getHeight(), juce::Justification::left,
                      8, 1.0f, 0.85f, false);
    glyphs.draw(g);
}

SxAlertComponent::SxAlertComponent(const juce::String& componentName, const juce::String& title,
                                   const juce::String& message, SxControlChangedCallback* answerCallback)
    : SxAlertPanel(componentName, answerCallback)
{
    addFrameIconAndTitle(title, "20, 55, left + 120, top + 120",
                         "(parent.width / 2) - (190 / 2), 35, left + 190, top + 23", juce::Justification::centred);

    auto* messageView = new SxAlertPaintComponent();
    messageView->text = message;
    addAndMakeVisible(messageView);
    // The box comes to 600 - 150 - 15 = 435 wide and 90 high.
    sx::setBounds(*messageView, "150, 55, left + parent.width - 150 - 15, top + 90");

    addButton("sxAlertDoneButton", "butn_blu-dialog-r", "doneLabel", "OK",
              "(parent.width / 2) - (97 / 2), parent.height - 31 - 20, left + 97, top + 31");
    slideIn();
}

void SxAlertComponent::buttonClicked(juce::Button* button)
{
    juce::ignoreUnused(button);
    if (!slideOut())
        return;

    // The answer comes one slide length before the deletion, so the sender the callback receives
    // is still alive.
    startTimer(answerTimer, slideMilliseconds);
    startTimer(deleteTimer, 2 * slideMilliseconds);
}

void SxAlertComponent::answer(int timerID)
{
    if (timerID != answerTimer)
        return;

    // The modal state ends before the callback is told, so the callback runs with this alert no
    // longer modal.
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
    tell(this);
}

SxPluginAlertComponent::SxPluginAlertComponent(const juce::String& componentName, const juce::String& title,
                                               const juce::String& message, SxControlChangedCallback* answerCallback)
    : SxAlertPanel(componentName, answerCallback)
{
    // The last two icon values are right and bottom edges, not sizes, so the icon is 130 x 130.
    addFrameIconAndTitle(title, "40, 40, 170, 170", "220, 35, left + 190, top + 23", juce::Justification::left);

    auto* messageLabel = addLightLabel(*this, "SxAlertLabel", message);
    messageLabel->setJustificationType(juce::Justification::left);
    sx::setBounds(*messageLabel, "220, 55, 600, top + 70");

    // The message ends at 55 + 70 = 125, so the buttons start at 135 and end at 166 of the panel's
    // 200.
    const int buttonTop = messageLabel->getBottom() + 10;
    const auto row = [buttonTop](const juce::String& x)
    { return x + ", " + juce::String(buttonTop) + ", left + 97, top + 31"; };
    // In a panel 600 wide the left edges come to 473 for Apply, 366 for Quit and 194 for Cancel,
    // with 10 px between Quit and Apply.
    applyButton = addButton("pluginQuitAlertApplyButton", "butn_blu-dialog-r", "doneLabel", "Apply",
                            row("parent.width - 97 - 30"));
    quitButton = addButton("pluginQuitAlertQuitButton", "butn_blk-dialog-r", "quitLabel", "Quit",
                           row("parent.width - 194 - 40"));
    cancelButton = addButton("pluginQuitAlertCancelButton", "butn_blk-dialog-r", "cancelLabel", "Cancel", row("194"));
    slideIn();
}

void SxPluginAlertComponent::buttonClicked(juce::Button* button)
{
    if (!slideOut())
        return;

    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);

    if (button == applyButton)
    {
        // Neither this branch nor Quit arms deleteTimer, so the alert and its buttons outlive the
        // answer.
        tell(applyButton);
    }
    else if (button == cancelButton)
    {
        startTimer(answerTimer, slideMilliseconds);
        startTimer(deleteTimer, 2 * slideMilliseconds);
    }
    else if (button == quitButton)
    {
        startTimer(quitTimer, slideMilliseconds);
    }
}

void SxPluginAlertComponent::answer(int timerID)
{
    // The sender tells the callback which button was used: the alert itself stands for Cancel,
    // quitButton for Quit.
    if (timerID == answerTimer)
        tell(this);
    else if (timerID == quitTimer)
        tell(quitButton);
}
