/*
 * Shows a message that comes and goes by itself. The constructor lays a layer over the parent,
 * puts the box and its label on it and starts timer 1; each timer then arms the next. Timer 3 and
 * a press on the layer both end in deleteNow, which destroys the object.
 */
#include "SxAlertFadeMessage.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

SxAlertFadeMessage::SxAlertFadeMessage(const juce::String& componentName, const juce::String& message,
                                       juce::Component* parent)
    : SxComponent({})
{
    setName(componentName);

    if (parent == nullptr)
        if (auto* host = SxAppHost::getInstance())
            parent = host->getMainComponent();
    jassert(parent != nullptr);
    if (parent != nullptr)
        parent->addAndMakeVisible(this);
    sx::setBounds(*this, "0, 0, left + parent.width, top + parent.height");
    sx::setAlphaAndShow(*this, 0.0f);

    const auto boxImage = SxKitImages::get().getUIImage("activity-window2");
    auto* box = new SxImageComponent({});
    box->setImage(boxImage, juce::RectanglePlacement::stretchToFit);
    box->setSize(boxImage.getWidth() / 2, boxImage.getHeight() / 2);
    addAndMakeVisible(box);
    // Needs the layer's bounds from above; a layer of 800 x 600 puts the centre at (400, 270). It
    // is worked out once, here.
    box->setCentrePosition(juce::roundToInt(getWidth() * 0.5f), juce::roundToInt(getHeight() * 0.45f));

    auto* label = new juce::Label("SxAlertFadeMessageLabel", message);
    label->setFont(juce::Font(26.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setSize(190, 40);
    box->addAndMakeVisible(label);
    label->setCentrePosition(box->getWidth() / 2, box->getHeight() / 2);

    startTimer(1, 1);
}

SxAlertFadeMessage::~SxAlertFadeMessage()
{
    deleteChildrenLastFirst(*this);
}

void SxAlertFadeMessage::mouseDown(const juce::MouseEvent& e)
{
    juce::ignoreUnused(e);
    deleteNow();
}

void SxAlertFadeMessage::deleteNow()
{
    // A press can come while a timer is still pending, and none may fire once the teardown has
    // begun.
    for (const int id : { 1, 2, 3 })
        stopTimer(id);
    deleteChildrenLastFirst(*this);
    delete this;
}

void SxAlertFadeMessage::timerCallback(int timerID)
{
    stopTimer(timerID);

    switch (timerID)
    {
    case 1:
        animator.fadeIn(this, fadeMilliseconds);
        // Counted from the start of the fade in, so the wait covers it as well: 800 + 1500 = 2300
        // ms.
        startTimer(2, fadeMilliseconds + shownMilliseconds);
        break;
    case 2:
        animator.fadeOut(this, fadeMilliseconds);
        startTimer(3, fadeMilliseconds);
        break;
    case 3:
        deleteNow();
        break;
    default:
        break;
    }
}
