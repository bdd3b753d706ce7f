/*
 * Draws a busy box and turns its spinner from timer ticks. The container stacks background, title
 * and indicator as children in that order, so later ones lie on top, and passes its public calls
 * on to the title or the indicator. Each unpaused tick replaces the transform and advances the
 * step, while painting only chooses between the two pictures.
 */
#include "SxActivityContainer.h"

#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

ActivityIndicator::ActivityIndicator()
    : spinnerImage(SxKitImages::get().getUIImage("activity_spinner")),
      stillImage(SxKitImages::get().getUIImage("activity_still"))
{
}

ActivityIndicator::~ActivityIndicator()
{
    stopTimer();
}

void ActivityIndicator::setPaused(bool shouldPause)
{
    paused = shouldPause;
}

void ActivityIndicator::startAnimation()
{
    step = 0;
    startTimer(tickMilliseconds);
}

void ActivityIndicator::stopAnimation()
{
    stopTimer();
}

void ActivityIndicator::paint(juce::Graphics& g)
{
    const auto& image = paused ? stillImage : spinnerImage;
    if (image.isValid())
        g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void ActivityIndicator::timerCallback()
{
    if (paused)
        return;

    // The transform acts in the parent's space, so the pivot comes from the bounds there: (65, 15,
    // 100, 100) gives (115, 65). The bounds leave out the transform, so the pivot does not drift
    // as the spinner turns.
    const auto centre = getBounds().toFloat().getCentre();
    setTransform(
        juce::AffineTransform::rotation((float)step * juce::MathConstants<float>::pi / 8.0f, centre.x, centre.y));
    // Runs 0 to 15: step 15 turns by 337.5 degrees, and the next is 0 again.
    step = (step + 1) % stepsPerTurn;
}

SxActivityContainer::SxActivityContainer() : SxComponent({})
{
    const auto box = SxKitImages::get().getUIImage("activity-window2");
    setSize(box.getWidth() / 2, box.getHeight() / 2);

    auto* background = new SxImageComponent({});
    background->setImage(box, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(background);
    sx::setBounds(*background, "0, 0, left + parent.width, top + parent.height");

    titleLabel = new juce::Label("SxActivityContainerTitleLabel", {});
    titleLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    titleLabel->setSize(300, 23);
    titleLabel->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(titleLabel);
    // Needs both sizes set first: a 236 x 169 box puts the title's centre at (118, 135).
    titleLabel->setCentrePosition(juce::roundToInt(getWidth() * 0.5f), juce::roundToInt(getHeight() * 0.8f));

    indicator = new ActivityIndicator();
    indicator->setBounds(65, 15, 100, 100);
    addAndMakeVisible(indicator);
}

SxActivityContainer::~SxActivityContainer()
{
    deleteChildrenLastFirst(*this);
}

void SxActivityContainer::setTitle(const juce::String& text)
{
    titleLabel->setText(text, juce::sendNotification);
}

void SxActivityContainer::setIndicatorPaused(bool shouldPause)
{
    indicator->setPaused(shouldPause);
}

void SxActivityContainer::startIndicator()
{
    indicator->startAnimation();
}

void SxActivityContainer::stopIndicator()
{
    indicator->stopAnimation();
}
