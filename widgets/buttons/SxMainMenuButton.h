#pragma once

#include "SxImageButton.h"

#include "SxImageComponent.h"

// The top bar's icon button: 51 x 30 (half of "butn_tool"), its icon at half
// the icon's pixel size centred on it, and the dark "butn_tool-down" plate
// behind the icon only while it is pressed (idle and hovered show the icon
// alone). Clicks reach its button listeners as usual.
//
// With reportsPress set (the owner sets it right after construction), an
// enabled button also tells the host's control callback at once of a press, of
// the release that follows, and of the pointer leaving the button while held
// (isHeld is set by a reported press and cleared only by that leave); the
// receiver reads the button's state to tell down from up. A disabled button
// reports nothing.
class SxMainMenuButton : public SxImageButton
{
public:
    SxMainMenuButton(const juce::String& componentName, const juce::Image& icon, const juce::String& tooltip);
    ~SxMainMenuButton() override;

    bool reportsPress = false;
    bool isHeld = false;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    void report();

    JUCE_DECLARE_NON_COPYABLE(SxMainMenuButton)
};

// A main-menu button with a red badge ("Notify_Number_Circle", 16 x 16 at
// (width / 2 + 3, height / 2 - 4)) showing a count from 1 to 9; the badge is
// hidden while the count is 0.
class SxNotifyButton : public SxMainMenuButton
{
public:
    SxNotifyButton(const juce::String& componentName, const juce::Image& icon, const juce::String& tooltip);

    // Clamps the count to 0..9, shows it (no change notification) and hides
    // the badge at 0.
    virtual void setNotificationCount(int count);

    int getNotificationCount() const { return notificationCount; }
    juce::Component& getBadge() { return *badge; }
    juce::Label& getNumberLabel() { return *numberLabel; }

private:
    int notificationCount = 0;
    SxImageComponent* badge;
    juce::Label* numberLabel;

    JUCE_DECLARE_NON_COPYABLE(SxNotifyButton)
};
