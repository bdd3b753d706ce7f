/*
 * Turns mouse positions on a round pad into an angle and a distance ratio, and back. A press or
 * drag goes through positionFromMouse to setKnobCentre, and writeValues then derives both floats
 * from the knob; update and setFromValues run the other way. The knob's top left corner is the
 * stored position, from which angle, ratio and bubble text follow. The control owns the bubble,
 * made at a press and dropped at the release.
 */
#include "SxOffsetControl.h"

#include <cmath>

OffsetControlPopupDisplayComponent::OffsetControlPopupDisplayComponent(SxOffsetControl& control)
    : owner(control), font(juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::bold)
{
    setAlwaysOnTop(true);
}

void OffsetControlPopupDisplayComponent::getContentSize(int& width, int& height)
{
    width = juce::roundToInt(font.getStringWidthFloat(text)) + 18;
    height = static_cast<int>(font.getHeight() * 1.6f);
}

void OffsetControlPopupDisplayComponent::paintContent(juce::Graphics& g, int width, int height)
{
    g.setFont(font);
    g.setColour(findColour(juce::TooltipWindow::textColourId, true));
    g.drawFittedText(text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

void OffsetControlPopupDisplayComponent::updatePosition(const juce::String& newText)
{
    // The text must be set first, because setPosition asks getContentSize for the bubble's size.
    text = newText;
    setPosition(&owner);
    repaint();
}

void OffsetControlPopupDisplayComponent::timerCallback()
{
    // The reset below destroys this object, so no member may be touched after it.
    stopTimer();
    // The control's pointer is cleared before this bubble is deleted.
    owner.popup.reset();
}

SxOffsetControl::SxOffsetControl(const juce::String& componentName, const juce::Image& knobPicture,
                                 float knobPictureScale)
    : SxComponent(componentName), knobImage(knobPicture), knobScale(knobPictureScale)
{
}

SxOffsetControl::~SxOffsetControl()
{
    // The bubble goes before the children: if popupParent were this control, the bubble would be a
    // child too and be deleted twice.
    popup.reset();
    deleteChildrenLastFirst(*this);
}

float SxOffsetControl::getKnobSize() const
{
    return static_cast<float>(knobImage.getWidth()) * 0.5f * knobScale;
}

float SxOffsetControl::radius() const
{
    // Taken from the width alone, so the control must be square for the knob to run along the
    // painted ring. A width of 110 with a knob of 10 gives 50.
    return (static_cast<float>(getWidth()) - getKnobSize()) * 0.5f;
}

juce::Point<float> SxOffsetControl::getKnobCentre() const
{
    const float half = getKnobSize() / 2.0f;
    return { knobX + half, knobY + half };
}

void SxOffsetControl::setKnobCentre(juce::Point<float> centre)
{
    const float half = getKnobSize() / 2.0f;
    knobX = centre.x - half;
    knobY = centre.y - half;
    repaint();
}

float SxOffsetControl::getAngle() const
{
    const auto centre = getKnobCentre();
    // The result lies between -pi and pi, and y grows downwards, so angles run clockwise. A knob
    // exactly in the middle reads as 0.
    return std::atan2(centre.y - static_cast<float>(getHeight()) / 2.0f,
                      centre.x - static_cast<float>(getWidth()) / 2.0f);
}

float SxOffsetControl::getDistanceRatio() const
{
    const float r = radius();
    // A control no wider than its knob has no radius to divide by.
    if (r <= 0.0f)
        return 0.0f;
    const juce::Point<float> middle(static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f);
    return getKnobCentre().getDistanceFrom(middle) / r;
}

int SxOffsetControl::toDegrees(float angleRadians)
{
    // Rounded to the nearest degree for either sign. Adding a half and
    // truncating toward zero rounds the negative turns the wrong way: up-left
    // directions would read a degree too far (314.7 as 316), and straight left
    // 271 when it comes in as -pi.
    const double turns =
        (static_cast<double>(angleRadians) + juce::MathConstants<double>::halfPi) / juce::MathConstants<double>::twoPi;
    // Right (0) is a quarter turn and gives 90. Up-left (-3/4 pi) gives -45, since the remainder
    // keeps its sign, and 360 is added to make 315. The remainder also turns a rounded 360 into 0.
    const long degrees = std::lround(turns * 360.0) % 360;
    return static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
}

void SxOffsetControl::positionFromMouse(juce::Point<float> mouse)
{
    const juce::Point<float> middle(static_cast<float>(getWidth()) / 2.0f, static_cast<float>(getHeight()) / 2.0f);
    const auto offset = mouse - middle;
    const float distance = offset.getDistanceFromOrigin();
    const float r = radius();
    if (fixedRadius || distance > r)
    {
        // Without this return, zero times an infinite factor would make the knob's position NaN.
        if (distance <= 0.0f)
            return;
        // With a radius of 50, a mouse 100 to the right of the middle is scaled by 0.5 and puts
        // the knob 50 to the right.
        setKnobCentre(middle + offset * (r / distance));
    }
    else
        setKnobCentre(mouse);
}

void SxOffsetControl::writeValues()
{
    if (angle != nullptr)
        *angle = getAngle();
    if (distanceRatio != nullptr)
        *distanceRatio = getDistanceRatio();
}

void SxOffsetControl::showDegrees()
{
    if (popup != nullptr && fixedRadius)
        popup->updatePosition(juce::String(toDegrees(getAngle())));
}

void SxOffsetControl::mouseDown(const juce::MouseEvent& event)
{
    positionFromMouse(event.position);
    if (showPopup)
    {
        popup.reset();
        popup = std::make_unique<OffsetControlPopupDisplayComponent>(*this);
        // The parent only shows the bubble; the unique_ptr stays its owner.
        if (popupParent != nullptr)
            popupParent->addAndMakeVisible(popup.get());
        else
        {
            popup->addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
            popup->setVisible(true);
        }
    }
    writeValues();
}

void SxOffsetControl::mouseDrag(const juce::MouseEvent& event)
{
    positionFromMouse(event.position);
    writeValues();
    showDegrees();
    repaint();
}

void SxOffsetControl::mouseUp(const juce::MouseEvent&)
{
    // Written before the callback, so the owner reads the final values there. The callback must
    // not delete this control, whose members are used afterwards.
    writeValues();
    if (callback != nullptr)
        callback->controlChanged(this);
    popup.reset();
    repaint();
}

void SxOffsetControl::update()
{
    if (angle != nullptr && distanceRatio != nullptr)
        setFromValues(*angle, *distanceRatio);
    repaint();
}

void SxOffsetControl::setFromValues(float angleRadians, float ratio)
{
    // A value that is not finite leaves the knob where it was instead of spoiling its position.
    if (!std::isfinite(angleRadians) || !std::isfinite(ratio))
        return;
    const float r = fixedRadius ? 1.0f : ratio;
    const float reach = radius() * r;
    // In a 110 x 110 control with a radius of 50, an angle of pi / 2 and a ratio of 0.5 put the
    // centre at (55, 80). The bound floats are not written and no callback runs.
    setKnobCentre({ static_cast<float>(getWidth() / 2) + std::cos(angleRadians) * reach,
                    static_cast<float>(getHeight() / 2) + std::sin(angleRadians) * reach });
    showDegrees();
}

void SxOffsetControl::paint(juce::Graphics& g)
{
    const float k = getKnobSize();
    juce::Path circle;
    // Inset by half a knob on each side, so the ring passes through the knob's centre when the
    // ratio is 1.
    circle.addEllipse(k / 2.0f, k / 2.0f, static_cast<float>(getWidth()) - k, static_cast<float>(getHeight()) - k);
    g.setColour(juce::Colour::fromFloatRGBA(0.7f, 0.7f, 0.7f, 1.0f));
    g.strokePath(circle, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    if (knobImage.isValid())
    {
        const int side = static_cast<int>(k);
        g.drawImage(knobImage, static_cast<int>(knobX), static_cast<int>(knobY), side, side, 0, 0, knobImage.getWidth(),
                    knobImage.getHeight());
    }
}
