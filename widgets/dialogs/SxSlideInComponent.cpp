/*
 * Runs a panel's life as a chain of one-shot timers: slide in, fix the position to the column, and
 * later delete. showInColumn builds the contents and starts the chain, and setContent adds the
 * modal state. The ways of closing meet in slideOutNow, which cancels the two opening timers and
 * starts the deletion timer. The closing flag lets only the first close through.
 */
#include "SxSlideInComponent.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxThreeImageButton.h"

namespace
{
    juce::Component* effectColumn()
    {
        auto* host = SxAppHost::getInstance();
        return host != nullptr ? host->getEffectControlComponent() : nullptr;
    }
} // namespace

SxSlideInComponent::SxSlideInComponent(const juce::String& componentName, SxSlideInComponentCallback* slideCallback)
    : SxComponent({}), callback(slideCallback)
{
    setName(componentName);
}

SxSlideInComponent::~SxSlideInComponent()
{
    deleteChildrenLastFirst(*this);
}

void SxSlideInComponent::setContent(const juce::String& title, juce::Component* content, const juce::String& caption)
{
    // Without a column nothing was shown, so no modal state may begin either.
    if (showInColumn(title, content, caption))
        SxAppHost::getInstance()->beginModalPanel(this, false);
}

bool SxSlideInComponent::showInColumn(const juce::String& title, juce::Component* content, const juce::String& caption)
{
    auto* column = effectColumn();
    if (column == nullptr)
        return false;
    column->addAndMakeVisible(this, -1);
    // The left edge starts at the column's full width, so the panel waits just outside the visible
    // area until the timer slides it in.
    sx::setBounds(*this, "parent.width, 0, left + parent.width, top+parent.height");

    panel = new SxPanelComponent(true);
    addAndMakeVisible(panel, -1);
    sx::setBounds(*panel, "0, 0, left + parent.width, top + parent.height");
    panel->setTitle(title);
    panel->buildFrame();

    inside = new SxComponent("PanelInsideComponent");
    addAndMakeVisible(inside, -1);
    // The last two values are the right and bottom edges, not a size: in a panel 400 high the
    // content area spans y 33 to 367, and the button begins at 370.
    sx::setBounds(*inside, "0, 33, parent.width, parent.height - 33");
    if (content != nullptr)
        inside->addAndMakeVisible(content, -1);

    auto* closeButton = new SxThreeImageButton("closeButton", caption);
    addAndMakeVisible(closeButton, -1);
    sx::setBounds(*closeButton, "(parent.width / 2) - (100 / 2), parent.height - 30, left + 100, top + 23");
    closeButton->addListener(this);

    startTimer(slideInTimer, 100);
    return true;
}

void SxSlideInComponent::close()
{
    closeAndTell(&SxSlideInComponentCallback::slideInClosing);
}

void SxSlideInComponent::inputAttemptOnMouseUpWhenModal()
{
    closeAndTell(&SxSlideInComponentCallback::slideInDismissed);
}

void SxSlideInComponent::closeAndTell(void (SxSlideInComponentCallback::*report)(SxSlideInComponent*))
{
    if (closing)
        return;
    // Set before the callback runs, so that a close requested from inside the callback returns at
    // once. The callback must not delete the panel, which is still used below.
    closing = true;
    if (callback != nullptr)
        (callback->*report)(this);
    slideOutNow();
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
}

bool SxSlideInComponent::startSlideOut()
{
    if (closing)
        return false;
    closing = true;
    slideOutNow();
    return true;
}

void SxSlideInComponent::slideOutNow()
{
    stopTimer(slideInTimer);
    stopTimer(followColumnTimer);
    // Ends one pixel past the edge: a panel 200 wide moves to x = 201. The slide takes 500 ms, so
    // it is over well before the deletion at 1000 ms.
    animator.animateComponent(this, { getWidth() + 1, 0, getWidth(), getHeight() }, 1.0f, 500, false, 0.5, 0.5, 10);
    startTimer(deleteTimer, 1000);
}

void SxSlideInComponent::buttonClicked(juce::Button* button)
{
    if (button->getName() == "closeButton")
        close();
}

void SxSlideInComponent::timerCallback(int timerId)
{
    // A juce::MultiTimer repeats until stopped, so stopping the timer first makes each step run
    // once.
    stopTimer(timerId);
    switch (timerId)
    {
    case slideInTimer:
        animator.animateComponent(this, { 0, 0, getWidth(), getHeight() }, 1.0f, 300, false, 0.5, 0.5, 10);
        // 50 ms longer than the slide-in, so the relative bounds are not applied while the
        // animation is still moving the panel.
        startTimer(followColumnTimer, 350);
        break;
    case followColumnTimer:
        if (auto* column = getParentComponent())
            sx::setBounds(*this, juce::String::formatted("parent.width - %d, 0, left + parent.width, top+parent.height",
                                                         column->getWidth()));
        break;
    case deleteTimer:
        // Nothing after this may touch a member, as the object is gone.
        delete this;
        break;
    default:
        break;
    }
}
