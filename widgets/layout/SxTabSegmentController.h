#pragma once

#include "PackedColor.h"
#include "SxComponent.h"
#include "SxTabSegmentButton.h"

#include <vector>

class SxMainTabController;

// The row of segment buttons above the tab pages, one per page. Clicking one
// selects its page and shows the page's title in a short message bubble.
//
// - The buttons are the pages' home buttons: the row shows them and listens
//   to them but never deletes them; a button deleted with its page drops out
//   of the row. clearSegments gives every button back (detached, unselected).
// - layoutSegments builds the row once; it shows only when showSegments is
//   set and there are at least two buttons. The selected button shows its
//   selected image, takes no clicks, and has the highlight box behind it.
// Message thread only.
class SxTabSegmentController : public SxComponent, public juce::Button::Listener
{
public:
    SxTabSegmentController();
    ~SxTabSegmentController() override;

    // The button's name becomes its index as decimal text.
    virtual void addSegment(SxTabSegmentButton* button);
    // With notify the owner selects the page too (remember: the layer keeps
    // the index). Nothing happens for an index that names no button.
    virtual void selectSegment(int index, bool notify, bool remember);
    virtual void clearSegments();
    // Places the buttons side by side, spacing apart, and selects the first.
    // Does nothing without buttons or once laid out.
    virtual void layoutSegments();

    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;

    int getNumSegments() const { return static_cast<int>(buttons.size()); }
    SxTabSegmentButton* getSelected() const { return selected.getComponent(); }
    // The container of the buttons; null until layoutSegments.
    juce::Component* getRow() const { return inner; }

    // The row is centred in the controller; when false it starts at the left.
    bool centred = true;
    // Horizontal space between buttons.
    int spacing = 14;
    bool showSegments = true;
    // The box behind the selected button.
    PackedColor highlightColour = packColor(255, 52, 52, 52);
    // Fills the whole controller.
    PackedColor backgroundColour = packColor(0, 255, 255, 255);
    // Not owned; set by the shell.
    juce::Component::SafePointer<SxMainTabController> owner;

private:
    void showUnselected(SxTabSegmentButton& button);
    void showSelected(SxTabSegmentButton& button);

    SxComponent* inner = nullptr;
    juce::Component::SafePointer<SxTabSegmentButton> selected;
    std::vector<juce::Component::SafePointer<SxTabSegmentButton>> buttons;

    JUCE_DECLARE_NON_COPYABLE(SxTabSegmentController)
};
