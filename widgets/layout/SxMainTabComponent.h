#pragma once

#include "SxCallbacks.h"
#include "SxLayoutComponent.h"
#include "SxTabSegmentButton.h"
#include "SxToolItem.h"

#include <memory>

class SxSlider;

// One tab page of a layer's settings: a layout component with a title and the
// page's segment button (its home button).
//
// - The page owns its home button: the button goes with the page, or when
//   setHomeButtonImages makes a new one. The segment row only shows it, so a
//   page can be cleared from the tab controller and added again.
// - setName sets the title and the home button's text as well.
// - A mouse-up outside a modal page is ignored.
// Message thread only.
class SxMainTabComponent : public SxLayoutComponent, public SxToolItemCallback, public SxControlChangedCallback
{
public:
    explicit SxMainTabComponent(bool scrollable);
    ~SxMainTabComponent() override;

    void setName(const juce::String& newName) override;

    // A new home button (half the size of `normal`) showing these images; the
    // previous one is deleted. Empties the title; the new button's text stays
    // empty.
    virtual void setHomeButtonImages(juce::Image normal, juce::Image down, juce::Image selected);
    // The controller's addRow, keeping the row for update.
    virtual void appendItem(juce::Component* component);
    virtual void addThreeColumnItem(juce::Component* first, juce::Component* second, juce::Component* third,
                                    bool keepOwnBounds);
    virtual SxSlider* findSliderByName(const juce::String& text);

    void inputAttemptOnMouseUpWhenModal() override {}

    SxTabSegmentButton* getHomeButton() const { return homeButton.get(); }
    const juce::String& getPageTitle() const { return title; }

    // Told when the tab controller selects this page; not owned, null after
    // construction.
    SxMainTabComponentCallback* callback = nullptr;

private:
    std::unique_ptr<SxTabSegmentButton> homeButton;
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE(SxMainTabComponent)
};
