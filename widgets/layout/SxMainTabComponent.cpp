/*
 * Builds a settings page whose title and segment button text are set together, and hands the
 * page's items to the row controller. The constructor makes a default home button from two shared
 * images, and setHomeButtonImages swaps in another. Items go through keepForUpdate first and are
 * then recorded as rows, which are placed only when the layout runs.
 */
#include "SxMainTabComponent.h"

#include "SxKitImages.h"
#include "SxLayoutController.h"

namespace
{
    const juce::String homeButtonName("SxHomeTabButton");

    // A segment button sized half the image's pixel size (images are stored at
    // twice their on-screen size).
    std::unique_ptr<SxTabSegmentButton> makeHomeButton(const juce::Image& normal, float normalOpacity,
                                                       const juce::Image& down, const juce::Image& selected)
    {
        auto button = std::make_unique<SxTabSegmentButton>();
        // This name lasts until addSegment replaces it with the button's index.
        button->setName(homeButtonName);
        button->setSize(normal.getWidth() / 2, normal.getHeight() / 2);
        sx::setButtonImages(*button, false, true, true, normal, normalOpacity, {}, normal, 1.0f, {}, down, 1.0f, {},
                            0.0f);
        button->unselectedImage = normal;
        button->unselectedDownImage = down;
        button->selectedImage = selected;
        return button;
    }
} // namespace

SxMainTabComponent::SxMainTabComponent(bool scrollable) : SxLayoutComponent(scrollable)
{
    auto& images = SxKitImages::get();
    const auto home = images.getUIImage("icon_tab_home");
    const auto homeDown = images.getUIImage("icon_tab_home_down");
    homeButton = makeHomeButton(home, 1.0f, homeDown, homeDown);
    // The title is still empty here, so the button has no text until setName runs.
    homeButton->text = title;
}

SxMainTabComponent::~SxMainTabComponent()
{
    deleteChildrenLastFirst(*this);
}

void SxMainTabComponent::setName(const juce::String& newName)
{
    SxLayoutComponent::setName(newName);
    homeButton->text = newName;
    title = newName;
}

void SxMainTabComponent::setHomeButtonImages(juce::Image normal, juce::Image down, juce::Image selected)
{
    // Call this before the page joins the segment row: the row's SafePointer to the old button
    // turns null here, and the new button is not added to the row. The 0.9 opacity lasts until the
    // row first sets the button's images itself.
    homeButton = makeHomeButton(normal, 0.9f, down, selected);
    // addTab passes the title to setName, so an empty title keeps the button's text empty there
    // too.
    title.clear();
}

void SxMainTabComponent::appendItem(juce::Component* component)
{
    keepForUpdate(component);
    getController()->addRow(component);
}

void SxMainTabComponent::addThreeColumnItem(juce::Component* first, juce::Component* second, juce::Component* third,
                                            bool keepOwnBounds)
{
    keepForUpdate(first);
    keepForUpdate(second);
    keepForUpdate(third);
    getController()->addThreeColumnRow(first, second, third, keepOwnBounds);
}

SxSlider* SxMainTabComponent::findSliderByName(const juce::String& text)
{
    return getController()->findSliderByName(text);
}
