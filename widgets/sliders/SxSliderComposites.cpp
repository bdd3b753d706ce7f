/*
 * Builds rows out of the basic slider composite by adding further sliders, captions or a button.
 * Each constructor starts from SxSlider's innerSlider, adds its children and then places them with
 * bounds strings that read left, top, right, bottom. Rows with more than one slider pass enabling
 * and updating on to the extra ones, while rows with a button register themselves as its listener
 * and forward clicks to controlChangedCallback.
 */
#include "SxSliderComposites.h"

#include "SxComponentTree.h"

namespace
{
    // Used both as the caption's width and as the slider's left edge, so the two stay flush when
    // it changes.
    constexpr int captionWidth = 80;

    // The new slider carries the owner's name, just as innerSlider does, so a listener must tell
    // the sliders of one row apart by pointer or component ID. The size set here is provisional;
    // the calling constructor places the slider afterwards.
    SxSliderBase* addExtraSlider(SxSlider& owner, juce::Component* popupParent)
    {
        auto* slider = new SxSliderBase(owner.getName());
        owner.addAndMakeVisible(slider);
        slider->setSize(owner.getWidth(), owner.getHeight());
        SxSlider::configureRowSlider(*slider, popupParent);
        return slider;
    }

    // Shares its name with the addCaption declared in SxSlider.h; the bounds string as last
    // argument selects this one. The caption becomes a child before it is placed, because the
    // bounds may name the parent or a sibling's ID.
    juce::Label* addCaption(juce::Component& owner, const juce::String& name, const juce::String& text,
                            const juce::String& bounds)
    {
        auto* caption = new juce::Label(name, text);
        styleCaption(*caption, juce::Justification::centredLeft);
        owner.addAndMakeVisible(caption);
        sx::setBounds(*caption, bounds);
        return caption;
    }

    SxRoundRectangleButton* addRowButton(juce::Component& owner, const juce::String& buttonText)
    {
        auto* button = new SxRoundRectangleButton(owner.getName() + "Button", buttonText, {}, 3,
                                                  packColor(255, 69, 69, 69), packColor(255, 129, 129, 129),
                                                  packColor(255, 79, 195, 212), packColor(255, 59, 59, 59));
        owner.addAndMakeVisible(button);
        // Leaves 5 pixels free at the right: in a row 300 wide the button covers 245 to 295.
        sx::setBounds(*button, "parent.width - 55, 2, left + 50, top + 21");
        return button;
    }
} // namespace

void SxRowButtonReporter::buttonClicked(juce::Button* clicked)
{
    if (controlChangedCallback != nullptr)
        controlChangedCallback->controlChanged(clicked);
}

SxLabelSliderButton::SxLabelSliderButton(const juce::String& componentName, const juce::String& captionText,
                                         const juce::String& buttonText)
    : SxSlider(componentName, nullptr)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 23");
    label = new SxLabel("SxLabelSliderButton", captionText);
    styleCaption(*label, juce::Justification::centredRight);
    addAndMakeVisible(label);
    label->setBounds(0, 0, captionWidth, 23);
    // In a row 300 wide the slider runs from 80 to 240, which leaves a gap of 5 before the button
    // at 245.
    sx::setBounds(*innerSlider, juce::String(captionWidth) + ", 2, parent.width - 60, top + 23");

    button = addRowButton(*this, buttonText);
    button->addListener(this);
}

SxLabelSliderButton::~SxLabelSliderButton()
{
    // Runs while the SxRowButtonReporter part, which is the button's listener, still exists. C++
    // destroys that base before the SxSlider base, so cleaning up later would leave the button
    // with a dead listener.
    deleteChildrenLastFirst(*this);
}

SxLabelThreeSliders::SxLabelThreeSliders(const juce::String& componentName, juce::Component* popupParent,
                                         const juce::String& firstText, const juce::String& secondText,
                                         const juce::String& thirdText)
    : SxSlider(componentName, popupParent)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 44");
    secondSlider = addExtraSlider(*this, popupParent);
    thirdSlider = addExtraSlider(*this, popupParent);
    // The IDs have to be set before the captions are placed, since the caption bounds refer to
    // firstSlider, secondSlider and thirdSlider.
    innerSlider->setComponentID("firstSlider");
    secondSlider->setComponentID("secondSlider");
    thirdSlider->setComponentID("thirdSlider");
    // In a row 300 wide the three sliders cover 5 to 105, 105 to 200 and 200 to 300.
    sx::setBounds(*innerSlider, "5, 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    sx::setBounds(*secondSlider,
                  "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top +\t34");
    sx::setBounds(*thirdSlider, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");

    firstLabel = addCaption(*this, "buttonLabel", firstText, "firstSlider.left-5, 0, left + 190, top + 23");
    secondLabel = addCaption(*this, "secondaryButtonLabel", secondText, "secondSlider.left-5, 0, left + 190, top + 23");
    thirdLabel = addCaption(*this, "thirdButtonLabel", thirdText, "thirdSlider.left-5, 0, left + 190, top + 23");
    // Has to follow addCaption, whose styling turns mouse clicks off. The first two captions take
    // clicks again, while the third keeps letting them through.
    firstLabel->setInterceptsMouseClicks(true, true);
    secondLabel->setInterceptsMouseClicks(true, true);
}

SxLabelThreeSliders::~SxLabelThreeSliders()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelThreeSliders::setEnabledWithLook(bool enabled)
{
    // The base call knows only innerSlider, so each extra slider must be passed the state here.
    SxSlider::setEnabledWithLook(enabled);
    secondSlider->setEnabledWithLook(enabled);
    thirdSlider->setEnabledWithLook(enabled);
}

void SxLabelThreeSliders::update()
{
    // Each slider has its own binding; one left out here would go on showing an old value after
    // its variable changed.
    SxSlider::update();
    secondSlider->update();
    thirdSlider->update();
}

SxLabelTwoSliders::SxLabelTwoSliders(const juce::String& componentName, juce::Component* popupParent,
                                     const juce::String& labelText)
    : SxLabelSlider(componentName, popupParent, labelText)
{
    // Replaces the labelled layout's height: the second slider starts at 34 and is 34 high, which
    // makes 68.
    sx::setBounds(*this, "0, 0, left + parent.width, top + 68");
    secondSlider = addExtraSlider(*this, popupParent);
    sx::setBounds(*secondSlider, "5, 34, left + parent.width - 5, top + 34");
}

SxLabelTwoSliders::~SxLabelTwoSliders()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelTwoSliders::setEnabledWithLook(bool enabled)
{
    SxSlider::setEnabledWithLook(enabled);
    secondSlider->setEnabledWithLook(enabled);
}

void SxLabelTwoSliders::update()
{
    SxSlider::update();
    secondSlider->update();
}

SxBlackAndWhiteButtonSlider::SxBlackAndWhiteButtonSlider(const juce::String& componentName,
                                                         juce::Component* popupParent)
    : SxSlider(componentName, popupParent)
{
    useLabelledLayout();
    // Must follow useLabelledLayout, which stretches the slider to the right edge. In a row 300
    // wide it now ends at 240, and the button starts at 245.
    sx::setBounds(*innerSlider, "5, 10, parent.width - 60, top + 34");
    button = addRowButton(*this, {});
    button->addListener(this);
}

SxBlackAndWhiteButtonSlider::~SxBlackAndWhiteButtonSlider()
{
    deleteChildrenLastFirst(*this);
}

SxLabelRoundSlider::SxLabelRoundSlider(const juce::String& componentName, juce::Component* popupParent)
    : SxSlider(componentName, popupParent)
{
    useLabelledLayout();
}

SxNegativeToOneLabelSlider::SxNegativeToOneLabelSlider(const juce::String& componentName, juce::Component* popupParent)
    : SxSlider(componentName, popupParent)
{
    useLabelledLayout();
}
