/*
 * Builds icon buttons for a menu bar from a plate picture and a separate icon view on top, one
 * kind with a number badge. Mouse events go to the base button first, so its state is already up
 * to date when report passes the button to the host's control callback. Those reports depend on
 * reportsPress and on the button being enabled; ordinary clicks do not need either report path.
 */
#include "SxMainMenuButton.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

SxMainMenuButton::SxMainMenuButton(const juce::String& componentName, const juce::Image& icon,
                                   const juce::String& tooltip)
    : SxImageButton({})
{
    auto& images = SxKitImages::get();
    const auto tool = images.getUIImage("butn_tool");
    const auto toolDown = images.getUIImage("butn_tool-down");
    setSize(tool.getWidth() / 2, tool.getHeight() / 2);

    setName(componentName);
    // At rest the plate has opacity 0, so only the icon is seen; the hit-test threshold of 0 still
    // lets the whole button take the mouse.
    sx::setButtonImages(*this, false, true, true, tool, 0.0f, juce::Colours::transparentBlack, tool, 1.0f,
                        juce::Colours::transparentBlack, toolDown, 1.0f, juce::Colours::transparentBlack, 0.0f);
    repaint();
    setTooltip(tooltip);

    auto* iconView = new SxImageComponent({});
    addAndMakeVisible(iconView);
    iconView->setImage(icon);
    iconView->setSize(icon.getWidth() / 2, icon.getHeight() / 2);
    iconView->setCentrePosition(getWidth() / 2, getHeight() / 2);
    // The icon lies above the button and would otherwise catch the mouse in its place.
    iconView->setInterceptsMouseClicks(false, false);
}

SxMainMenuButton::~SxMainMenuButton()
{
    deleteChildrenLastFirst(*this);
}

void SxMainMenuButton::report()
{
    // With no host or no callback set, the report is silently dropped.
    if (auto* host = SxAppHost::getInstance())
        if (auto* callback = host->getControlCallback())
            callback->controlChanged(this);
}

void SxMainMenuButton::mouseMove(const juce::MouseEvent& e)
{
    juce::ignoreUnused(e);
}

void SxMainMenuButton::mouseEnter(const juce::MouseEvent& e)
{
    SxImageButton::mouseEnter(e);
}

void SxMainMenuButton::mouseDrag(const juce::MouseEvent& e)
{
    SxImageButton::mouseDrag(e);
}

void SxMainMenuButton::mouseDown(const juce::MouseEvent& e)
{
    SxImageButton::mouseDown(e);
    if (reportsPress && isEnabled())
    {
        // Set before the report, so the receiver already sees the button as held.
        isHeld = true;
        report();
    }
}

void SxMainMenuButton::mouseUp(const juce::MouseEvent& e)
{
    // Click listeners run inside the base call and may delete this button; the safe pointer then
    // turns null and no member is touched.
    const juce::Component::SafePointer<SxMainMenuButton> self(this);
    SxImageButton::mouseUp(e);
    if (self != nullptr && reportsPress && isEnabled())
        report();
}

void SxMainMenuButton::mouseExit(const juce::MouseEvent& e)
{
    SxImageButton::mouseExit(e);
    if (reportsPress && isHeld && isEnabled())
    {
        // Cleared before the report, so one press leads to at most one report of the pointer
        // leaving.
        isHeld = false;
        report();
    }
}

SxNotifyButton::SxNotifyButton(const juce::String& componentName, const juce::Image& icon, const juce::String& tooltip)
    : SxMainMenuButton(componentName, icon, tooltip)
{
    badge = new SxImageComponent({});
    // Added without being made visible, since the count starts at 0.
    addChildComponent(badge);
    badge->setImage(SxKitImages::get().getUIImage("Notify_Number_Circle"), juce::RectanglePlacement::stretchToFit);
    sx::setBounds(*badge, "parent.width/2 + 3, parent.height/2 - 4, left + 16, top + 16");
    badge->setInterceptsMouseClicks(false, false);

    numberLabel = new juce::Label("numberLabel", juce::String(notificationCount));
    numberLabel->setFont(juce::Font(13.0f, juce::Font::plain));
    numberLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    // As a child of the badge, the number moves and hides with it.
    badge->addChildComponent(numberLabel);
    sx::setBounds(*numberLabel, "0,0,left+parent.width, top+parent.height");
    numberLabel->setMinimumHorizontalScale(0.65f);
    numberLabel->setInterceptsMouseClicks(false, false);
    numberLabel->setJustificationType(juce::Justification::centred);
}

void SxNotifyButton::setNotificationCount(int count)
{
    // A single digit is all the badge shows: 12 becomes 9 and -1 becomes 0.
    notificationCount = juce::jlimit(0, 9, count);
    numberLabel->setText(juce::String(notificationCount), juce::dontSendNotification);
    const bool shown = notificationCount != 0;
    badge->setVisible(shown);
    numberLabel->setVisible(shown);
    repaint();
}
