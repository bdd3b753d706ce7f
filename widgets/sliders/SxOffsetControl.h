#pragma once

#include "SxCallbacks.h"
#include "SxComponent.h"

#include <memory>

class SxOffsetControl;

// The value bubble of an offset control: the direction in whole degrees, in a
// bold 15-point font and the tooltip text colour, placed next to the control.
// When its timer fires it deletes itself through the control, which then holds
// no bubble.
class OffsetControlPopupDisplayComponent : public juce::BubbleComponent, public juce::Timer
{
public:
    explicit OffsetControlPopupDisplayComponent(SxOffsetControl& owner);

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;
    // Shows `newText` and places the bubble at the control.
    void updatePosition(const juce::String& newText);
    void timerCallback() override;

    const juce::String& getText() const { return text; }

private:
    SxOffsetControl& owner;
    juce::Font font;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE(OffsetControlPopupDisplayComponent)
};

// A circular pad: the user drags a knob inside a circle and the control writes
// the knob's direction (radians, 0 right, pi / 2 down) and its distance from
// the middle as a ratio of the radius into two floats of its owner.
//
// With k the knob's side (half the knob picture's width times knobScale, 0
// without a picture) the radius R is (width - k) / 2. A press or drag puts the
// knob's centre on the mouse, moved onto the circle when it lies outside it or
// when fixedRadius is set (then a press exactly on the middle, which names no
// direction, leaves the knob where it was). The owner hears controlChanged once,
// at the release. With showPopup a bubble shows the direction in degrees
// (rounded, 0 up, 90 right, 0..359) while the button is down in fixed-radius
// mode; it goes at the release.
class SxOffsetControl : public SxComponent, public juce::SettableTooltipClient
{
public:
    SxOffsetControl(const juce::String& componentName, const juce::Image& knobPicture, float knobPictureScale);
    ~SxOffsetControl() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}
    // Shows the bound angle and ratio (when both are bound).
    void update() override;

    float getAngle() const;
    float getDistanceRatio() const;
    void setKnobCentre(juce::Point<float> centre);
    juce::Point<float> getKnobCentre() const;
    float getKnobSize() const;
    void setFromValues(float angleRadians, float ratio);

    // The direction of an angle in whole degrees, 0 up, 90 right, 0..359.
    static int toDegrees(float angleRadians);

    OffsetControlPopupDisplayComponent* getPopup() const { return popup.get(); }

    // Set by the owner.
    float* distanceRatio = nullptr;
    float* angle = nullptr;
    bool fixedRadius = false;
    SxControlChangedCallback* callback = nullptr;
    bool showPopup = false;
    // Where the bubble goes; null puts it on the desktop as its own window.
    juce::Component* popupParent = nullptr;

private:
    friend class OffsetControlPopupDisplayComponent;

    float radius() const;
    void positionFromMouse(juce::Point<float> mouse);
    void writeValues();
    void showDegrees();

    float knobX = 0.0f;
    float knobY = 0.0f;
    const juce::Image knobImage;
    const float knobScale;
    std::unique_ptr<OffsetControlPopupDisplayComponent> popup;

    JUCE_DECLARE_NON_COPYABLE(SxOffsetControl)
};
