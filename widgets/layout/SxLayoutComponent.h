#pragma once

#include "EaseComponentAnimator.h"
#include "SxComponent.h"
#include "SxLayoutController.h"
#include "SxScroller.h"

#include <vector>

// A vertical stack of rows in a scrolling view: the scroller's content holds
// a layout controller, which places the rows; this component sizes the
// content to the rows, forwards the row operations to the controller and
// refreshes the rows that are update components in its own update.
//
// - Rows are kept for update only when they come through this class's row
//   operations or its typed addAndMakeVisible, never when added to the
//   controller directly. Entries are dropped by removeItem and by clearItems
//   (with the rows they cleared, combined rows' controls included); a kept
//   row that is deleted is skipped.
// - The row operations only record rows; layoutItems places them, relayout
//   runs the controller's queued visibility change and resizes the content:
//   at once when it grows (or for a duration of 0), else shrinking with back
//   ease-in over the duration + 400 ms.
// - rebuild replaces the scroller, its content and the controller, deleting
//   the rows laid out so far, and forgets every kept row.
// Message thread only.
class SxLayoutComponent : public SxComponent
{
public:
    // Without scrolling there is no scroll bar and dragging does not scroll.
    explicit SxLayoutComponent(bool scrollable);
    ~SxLayoutComponent() override;

    // The framework's addAndMakeVisible, keeping the child for update when it
    // is an update component.
    void addAndMakeVisible(juce::Component* child, int zOrder = -1);
    void addAndMakeVisible(juce::Component& child, int zOrder = -1);

    // Calls update on every kept row, in the order kept.
    void update() override;

    // Sizes the content to the controller's content height + 5.
    virtual void resizeToContent();
    virtual void relayout(int durationMs, bool relayoutWhenNothingPending);
    virtual void rebuild(int rowSpacing, int topMargin);
    virtual void layoutItems();
    virtual void measureAndResize();

    virtual void addItem(juce::Component* component, bool keepOwnBounds);
    virtual void removeItem(juce::Component* component);
    virtual void addFullWidthItem(SxComponent* component, bool keepOwnBounds);
    virtual void addTwoColumnItem(juce::Component* left, juce::Component* right, bool keepOwnBounds);
    virtual void insertItemAfter(juce::Component* component, juce::Component* existing, bool keepOwnBounds);
    virtual void insertItemBefore(juce::Component* component, juce::Component* existing, bool keepOwnBounds);
    virtual void insertItemAtTop(juce::Component* component, bool keepOwnBounds);
    virtual void clearItems();
    virtual void setItemSpaceAbove(juce::Component* component, int pixels);
    virtual void setItemSpaceBelow(juce::Component* component, int pixels);

    SxLayoutController* getController() const { return controller; }
    SxScroller* getScroller() const { return scroller; }
    // The scroller's content, which holds the controller.
    juce::Component* getContent() const { return inside; }

    // When set, the content uses the scroller's whole width; by default the
    // rows sit 5 px from the left and 8 px from the right of the content.
    bool fullWidth = false;

protected:
    // Keeps the component for update when it is an update component.
    void keepForUpdate(juce::Component* component);

    EaseComponentAnimator animator;

private:
    struct KeptRow
    {
        juce::Component::SafePointer<juce::Component> component;
        SxUpdateComponent* row;
    };

    void forgetForUpdate(const juce::Component* component);
    // Gives the content its width and this height, and the controller the
    // content's height.
    void placeContent(int height);

    std::vector<KeptRow> updateRows;
    SxLayoutController* controller = nullptr;
    SxScroller* scroller = nullptr;
    SxComponent* inside = nullptr;
    const bool scrollable;

    JUCE_DECLARE_NON_COPYABLE(SxLayoutComponent)
};
