#pragma once

#include "SxComponent.h"

// A press-and-hold picture button (the framework's image button; its images
// set with sx::setButtonImages) that reports to the application host's
// control-changed callback: when an enabled button is pressed, when it is
// released (after any click), and when the mouse leaves it while it is held.
// The receiver reads the button's own state (down or not) to decide what to
// show. Mouse moves do nothing. The mouse passes over it while it is disabled
// or fully transparent.
class SxOriginalButton : public juce::ImageButton, public SxUpdateComponent
{
public:
    explicit SxOriginalButton(const juce::String& componentName);
    ~SxOriginalButton() override;

    bool isHeld() const { return held; }

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

protected:
    bool hitTest(int x, int y) override;

private:
    void report();

    bool held = false;

    JUCE_DECLARE_NON_COPYABLE(SxOriginalButton)
};
