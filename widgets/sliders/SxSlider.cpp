/*
 * Builds the basic slider row and its captioned form, and holds the set-up that other rows share.
 * The constructor makes the inner slider, configures it and then registers the row as its
 * listener; listeners, enabling and update are passed straight on to that slider. Children are
 * held as raw pointers and deleted by the row's destructor.
 */
#include "SxSlider.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"

SxSlider::SxSlider(const juce::String& componentName, juce::Component* popupParent) : SxComponent(componentName)
{
    innerSlider = new SxSliderBase(componentName);
    addAndMakeVisible(innerSlider);
    innerSlider->setSize(getWidth(), getHeight());
    sx::setBounds(*innerSlider, "0, 0, left + parent.width - 5, top + 20");
    configureRowSlider(*innerSlider, popupParentOrMain(popupParent));
    innerSlider->addListener(this);
    innerSlider->addReturnListener(this);
}

SxSlider::~SxSlider()
{
    deleteChildrenLastFirst(*this);
}

juce::Component* SxSlider::popupParentOrMain(juce::Component* popupParent)
{
    // With neither a given parent nor a host the result is null, and the framework then puts the
    // popup on the desktop.
    if (popupParent == nullptr && SxAppHost::getInstance() != nullptr)
        return SxAppHost::getInstance()->getMainComponent();
    return popupParent;
}

void SxSlider::configureRowSlider(SxSliderBase& slider, juce::Component* popupParent)
{
    slider.setRange(0.0, 1.0, 0.01);
    slider.setScrollWheelEnabled(false);
    slider.setValue(0.5, juce::dontSendNotification);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setPopupDisplayEnabled(true, false, popupParent);
    // Listeners hear of a drag once, at its end; a row that must follow each step has to switch
    // this off again.
    slider.setChangeNotificationOnlyOnRelease(true);
}

void SxSlider::addListener(juce::Slider::Listener* listener)
{
    innerSlider->addListener(listener);
}

void SxSlider::setEnabledWithLook(bool enabled)
{
    innerSlider->setEnabledWithLook(enabled);
}

void SxSlider::update()
{
    innerSlider->update();
}

void SxSlider::useLabelledLayout()
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 44");
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - 5, top + 34");
}

void styleCaption(juce::Label& caption, juce::Justification justification)
{
    caption.setFont(juce::Font(12.0f));
    caption.setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    caption.setJustificationType(justification);
    // In the labelled layout the caption covers 0 to 23 and the slider starts at 10, so clicks
    // must pass through for the overlapped strip to stay usable.
    caption.setInterceptsMouseClicks(false, false);
}

SxLabelSlider::SxLabelSlider(const juce::String& componentName, juce::Component* popupParent,
                             const juce::String& labelText)
    : SxSlider(componentName, popupParent)
{
    label = new SxLabel("SxLabelSliderLabel", labelText);
    styleCaption(*label, juce::Justification::centredLeft);
    addAndMakeVisible(label);
    label->setBounds(0, 0, 190, 23);
    useLabelledLayout();
}

SxLabelSlider::~SxLabelSlider()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelSlider::layoutLabel()
{
    labelBeside = true;
    label->setTopLeftPosition(0, 5);
    const int width = label->getRequiredWidth();
    // A required width of 65 makes the slider run from 65 to the row's right edge. The width is
    // read just once, so a later change of text or font needs another call.
    sx::setBounds(*innerSlider, juce::String(width) + ", 2, left + parent.width - left, top + 34");
}

juce::Label& addCaption(juce::Component& parent, const juce::String& name, const juce::String& text,
                        juce::Justification justification)
{
    // A JUCE parent does not delete its children, so the parent given here must do it, as the rows
    // do with deleteChildrenLastFirst.
    auto* caption = new juce::Label(name, text);
    styleCaption(*caption, justification);
    parent.addAndMakeVisible(caption);
    return *caption;
}
