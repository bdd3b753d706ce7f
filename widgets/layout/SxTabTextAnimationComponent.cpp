/*
 * Shows a text bubble on the host's main component and takes it through fade-in, display and
 * fade-out with timers. The bubble is a child of the main component, not of this object, and is
 * watched through a SafePointer because either may go first. The text has to be set before
 * positionAbove, which measures it, and showMessage comes last. From then on the timers lead to
 * the object's own deletion, so the creator must not keep the pointer.
 */
#include "SxTabTextAnimationComponent.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

namespace
{
    // Started by no step, stopped with the others.
    constexpr int tabSpareTimer = 100;
    constexpr int bubblePadding = 30;
    constexpr int gapAboveAnchor = 4;
    constexpr int fadeOutMs = 300;
    // The bubble is deleted this long after its fade-out ends.
    constexpr int deleteDelayMs = 50;

    juce::Component* mainComponent()
    {
        auto* host = SxAppHost::getInstance();
        return host != nullptr ? host->getMainComponent() : nullptr;
    }
} // namespace

SxTabTextAnimationComponent::SxTabTextAnimationComponent() : SxComponent(juce::String())
{
    auto* main = mainComponent();
    // Bubble and label then stay null; the later methods check for that, and the timers still run
    // through to the deletion.
    if (main == nullptr)
        return;

    auto* newBubble = new SxImageComponent(juce::String());
    newBubble->setSize(150, 20);
    newBubble->setImage(SxKitImages::get().getUIImage("activity-window_small"), juce::RectanglePlacement::stretchToFit);
    newBubble->setInterceptsMouseClicks(false, false);
    main->addAndMakeVisible(newBubble);
    sx::setAlphaAndShow(*newBubble, 0.0f);
    bubble = newBubble;

    auto* newLabel = new SxLabel("SxTabControllerMessageLabel", juce::String());
    newLabel->setFont(juce::Font(12.0f));
    newLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    newBubble->addAndMakeVisible(newLabel);
    newLabel->setSize(190, 40);
    // The centre is relative to the parent, so the label must already be in the bubble and have
    // its size.
    newLabel->setCentreRelative(0.5f, 0.5f);
    newLabel->setJustificationType(juce::Justification::centred);
    label = newLabel;
}

SxTabTextAnimationComponent::~SxTabTextAnimationComponent()
{
    stopTimer(tabSpareTimer);
    stopTimer(fadeOutTimer);
    stopTimer(deleteTimer);
    animator.cancelAllAnimations(false);
    // deleteChildrenLastFirst would not reach the bubble. The pointer is null, and the delete does
    // nothing, when the main component has already deleted it.
    delete bubble.getComponent();
    deleteChildrenLastFirst(*this);
}

void SxTabTextAnimationComponent::setMessageText(juce::String text)
{
    if (label != nullptr)
        label->setText(text, juce::dontSendNotification);
}

void SxTabTextAnimationComponent::positionAbove(juce::Component* anchor, int offsetY)
{
    auto* main = mainComponent();
    if (main == nullptr || anchor == nullptr || bubble == nullptr || label == nullptr)
        return;
    const int textWidth = label->getRequiredWidth();
    const auto area = main->getLocalArea(anchor, anchor->getLocalBounds());
    int x = area.getX() + area.getWidth() / 2 - (textWidth + bubblePadding) / 2;
    // Negative when the bubble would pass the right edge. In a 200-px main component, a 30-px
    // anchor at 180 with 50-px text gives x = 180 + 15 - 40 = 155 and an overflow of -35, so the
    // bubble moves to 120 and ends at 200.
    const int overflow = main->getWidth() - x - textWidth - bubblePadding;
    if (overflow < 0)
        x += overflow;
    // A bubble wider than the main component keeps its left edge in view.
    x = juce::jmax(x, 0);
    bubble->setBounds(x, area.getY() + offsetY - bubble->getHeight() - gapAboveAnchor, textWidth + bubblePadding,
                      bubble->getHeight());
    // The bubble's width has just changed, so the label is centred anew.
    label->setCentreRelative(0.5f, 0.5f);
}

void SxTabTextAnimationComponent::showMessage(int fadeInMs)
{
    // A repeated call starts the cycle over: a running fade is dropped and a pending deletion
    // called off.
    animator.cancelAllAnimations(false);
    stopTimer(tabSpareTimer);
    stopTimer(fadeOutTimer);
    stopTimer(deleteTimer);
    fading = false;
    if (bubble != nullptr && !(bubble->isVisible() && bubble->getAlpha() == 1.0f))
    {
        // ComponentAnimator's fadeOut hides the component, so a bubble that was fading must be
        // made visible again.
        bubble->setVisible(true);
        animator.animateComponent(bubble, bubble->getBounds(), 1.0f, fadeInMs, false, 1.0, 1.0);
    }
    startTimer(fadeOutTimer, fadeInMs + displayMs);
}

void SxTabTextAnimationComponent::fadeOutMessage(int fadeOutDuration)
{
    fading = true;
    if (bubble != nullptr)
        animator.fadeOut(bubble, fadeOutDuration);
    startTimer(deleteTimer, fadeOutDuration + deleteDelayMs);
}

void SxTabTextAnimationComponent::timerCallback(int timerId)
{
    // A MultiTimer timer repeats until stopped, so this makes each step run once. It must come
    // first, since no member may be used after the deletion below.
    stopTimer(timerId);
    if (timerId == fadeOutTimer)
    {
        fadeOutMessage(fadeOutMs);
    }
    else if (timerId == deleteTimer)
    {
        delete this;
    }
}
