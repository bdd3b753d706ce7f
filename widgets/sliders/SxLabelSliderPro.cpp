/*
 * Builds a slider row whose number box and inner slider are kept in step. A drag step arrives in
 * sliderValueChanged, which refreshes the number; a typed number goes through numberEntered into
 * the slider. The outside listener is called by hand from sliderDragEnded and numberEditFinished.
 * percentMode decides the factor of 100 in both directions, so a change to one conversion needs
 * the same change in the other.
 */
#include "SxLabelSliderPro.h"

#include "FloatToInt.h"
#include "SxComponentTree.h"

#include <cmath>

namespace
{
    constexpr int proCaptionWidth = 80;
    const juce::Colour captionColour(250, 250, 250), hoverColour(87, 195, 211);
} // namespace

SxLabelSliderPro::SxLabelSliderPro(const juce::String& componentName, juce::Component* unused,
                                   const juce::String& captionText)
    : SxSlider(componentName, nullptr)
{
    juce::ignoreUnused(unused);
    sx::setBounds(*this, "0, 0, left + parent.width, top + 34");

    caption = new SxLabel("SxLabelSliderProLabel", captionText);
    styleCaption(*caption, juce::Justification::centredRight);
    addAndMakeVisible(caption);
    caption->setBounds(0, 0, proCaptionWidth, 23);
    caption->addMouseListener(this, true);

    // In a row 300 wide the slider spans 80 to 259 and the number box 263 to 299, which leaves a
    // gap of 4.
    sx::setBounds(*innerSlider, juce::String(proCaptionWidth) + ", -4, parent.width - 41, top + 34");

    numberBox = new EditableNumber("+0", this);
    addAndMakeVisible(numberBox);
    sx::setBounds(*numberBox, "parent.width - 1 - 36, 2, left + 36, top + 18");
    numberBox->getBackground()->setVisible(false);

    // These children take the mouse over their own areas, so the row listens to them to keep its
    // hover look there.
    numberBox->getEditor()->addMouseListener(this, true);
    numberBox->getNumberLabel()->addMouseListener(this, true);
    innerSlider->addMouseListener(this, true);

    // Reverses two settings of the base row: the number must follow each drag step, and the number
    // box takes the popup's place.
    innerSlider->setChangeNotificationOnlyOnRelease(false);
    innerSlider->setPopupDisplayEnabled(false, false, nullptr);
}

SxLabelSliderPro::~SxLabelSliderPro()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelSliderPro::addListener(juce::Slider::Listener* newListener)
{
    listener = newListener;
}

void SxLabelSliderPro::setValue(double value, juce::NotificationType notification)
{
    innerSlider->setValue(value, notification);
    refreshNumberText();
}

void SxLabelSliderPro::setRange(double minimum, double maximum, double step)
{
    innerSlider->setRange(minimum, maximum, step);
    setNumberRange(minimum, maximum, maximum <= 1.0);
    refreshNumberText();
}

void SxLabelSliderPro::setNumberRange(double minimum, double maximum, bool percent)
{
    percentMode = percent;
    numberMin = truncateToInt(minimum);
    numberMax = truncateToInt(maximum);
    // The percent limits scale the range itself, not its truncated ends: a
    // 0..0.5 slider must take 0..50, not 0 alone.
    const double boxMin = percentMode ? std::round(minimum * 100.0) : numberMin;
    const double boxMax = percentMode ? std::round(maximum * 100.0) : numberMax;
    innerSlider->setRange(minimum, maximum, 0.0);
    numberBox->setLimits(boxMin, boxMax);
}

void SxLabelSliderPro::refreshNumberText()
{
    if (innerSlider == nullptr)
        return;
    double value = innerSlider->getValue();
    // Rounding has to come before the truncation below: 0.29 x 100 comes out just under 29 and
    // would show as 28. Outside percent mode 2.7 shows as 2.
    if (percentMode)
        value = std::round(value * 100.0);
    const juce::String text(truncateToInt(value));
    // Both texts are set silently, so a refresh is not taken for typed input.
    numberBox->getNumberLabel()->setText(text, juce::dontSendNotification);
    numberBox->getEditor()->setText(text, false);
}

void SxLabelSliderPro::update()
{
    SxSlider::update();
    refreshNumberText();
}

void SxLabelSliderPro::sliderValueChanged(juce::Slider*)
{
    refreshNumberText();
}

void SxLabelSliderPro::sliderDragEnded(juce::Slider* slider)
{
    if (listener != nullptr)
        listener->sliderValueChanged(slider);
}

void SxLabelSliderPro::numberEntered(juce::String, int value)
{
    innerSlider->setValue(percentMode ? value / 100.0 : value, juce::sendNotificationAsync);
    update();
}

void SxLabelSliderPro::numberEditFinished(juce::String text, int value)
{
    numberEntered(text, value);
    if (listener != nullptr)
        listener->sliderValueChanged(innerSlider);
}

void SxLabelSliderPro::mouseMove(const juce::MouseEvent&)
{
    // Done on each move and not on entry: passing from one child to another sends an exit that
    // clears the look, and the next move brings it back.
    caption->setColour(juce::Label::textColourId, hoverColour);
    numberBox->getBackground()->setVisible(true);
}

void SxLabelSliderPro::mouseExit(const juce::MouseEvent&)
{
    numberBox->getBackground()->setVisible(false);
    caption->setColour(juce::Label::textColourId, captionColour);
}
