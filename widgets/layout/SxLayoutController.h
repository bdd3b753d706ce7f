#pragma once

#include "EaseComponentAnimator.h"
#include "SxComponent.h"

#include <map>
#include <set>
#include <vector>

class SxSlider;

// The container of a two- or three-column row; the layout recognises it by
// its class. It owns the controls it holds.
class SxLayoutControllerCombinedComponent : public SxComponent
{
public:
    SxLayoutControllerCombinedComponent();
};

// The row engine of a layout component: an ordered list of rows stacked from
// top to bottom, each with extra space above and below, shown and hidden with
// timed fades and eased moves.
//
// - The row operations only record rows; nothing moves until layoutRows or a
//   visibility change runs. A laid-out row is a child of the controller and is
//   deleted with it; a row only listed is not owned. layoutRows detaches every
//   child first, so a row removed from the list is its owner's again after the
//   next layout. Combined rows the controller made are deleted with it even
//   when they were never laid out.
// - A row is showing when sx::isVisible holds (visible flag and alpha above
//   0). Rows are hidden by transparency (sx::setAlphaAndShow); a row at alpha
//   0 takes no space in the full layout.
// - The space above and below a row and its keep-own-bounds mark are keyed by
//   the row itself; the spaces go with clearRows, the mark survives it. A row
//   that is deleted is forgotten everywhere (list, marks, requests).
// - Visibility: setRowVisible queues requests, applyPendingVisibility runs
//   them as timers 105 (make room), 106 (fade in), 110 (close gaps) and 120
//   (forget the requests), each firing once.
// Message thread only.
class SxLayoutController : public juce::Component, public juce::MultiTimer, private juce::ComponentListener
{
public:
    static constexpr int makeRoomTimer = 105;
    static constexpr int fadeInTimer = 106;
    static constexpr int closeGapsTimer = 110;
    static constexpr int clearTimer = 120;

    // The height a row of height 0 gets.
    static constexpr int defaultRowHeight = 45;

    explicit SxLayoutController(int rowSpacing);
    ~SxLayoutController() override;

    // appendRow (component, false).
    virtual void addRow(juce::Component* component);
    // With keepOwnBounds the layout keeps the row's own bounds expression and
    // only moves it down to its place.
    virtual void appendRow(juce::Component* component, bool keepOwnBounds);
    // Every occurrence goes; the row's spaces and mark stay.
    virtual void removeRow(juce::Component* component);
    // Drops the row's positioner, gives a row of height 0 the default height,
    // makes it as wide as the controller now is, then appends it.
    virtual void addFullWidthRow(juce::Component* component, bool keepOwnBounds);
    // A new combined row, 253 wide and as high as its highest control, with
    // the controls side by side (a 10-px gap between the halves).
    virtual void addTwoColumnRow(juce::Component* left, juce::Component* right, bool keepOwnBounds);
    // A new combined row with three fixed thirds, each 34 high, 10 from the top.
    virtual void addThreeColumnRow(juce::Component* first, juce::Component* second, juce::Component* third,
                                   bool keepOwnBounds);
    // Just below the first occurrence of `existing`; appended when that is
    // no row.
    virtual void insertRowAfter(juce::Component* component, juce::Component* existing, bool keepOwnBounds);
    // Above the row that precedes the first occurrence of `existing` (at its
    // index less one, never below 0); appended when that is no row.
    virtual void insertRowBefore(juce::Component* component, juce::Component* existing, bool keepOwnBounds);
    virtual void insertRowAtTop(juce::Component* component, bool keepOwnBounds);
    // Empties the list and the spaces; the marks stay.
    virtual void clearRows();
    virtual void setRowSpaceAbove(juce::Component* component, int pixels);
    virtual void setRowSpaceBelow(juce::Component* component, int pixels);

    // The first row whose name contains `text` (any row for an empty text)
    // and that is a slider; null when there is none.
    virtual SxSlider* findSliderByName(const juce::String& text);
    // The first row whose name contains `text` (the first row for an empty
    // text); null when there is none.
    virtual juce::Component* findRowByName(const juce::String& text);

    // Places every row at once and sets contentHeight.
    virtual void layoutRows();
    // Sets contentHeight to the stack's height without moving anything; with
    // skipHidden, rows with a hide request count nothing. Nested layouts are
    // measured (and resized) first.
    virtual void measureRows(bool skipHidden);

    // Queues showing or hiding a row (any component is accepted); a request
    // that changes nothing is not queued, but a hide always marks the row as
    // hidden for measuring.
    void setRowVisible(juce::Component* row, bool show);
    // Starts the queued change over durationMs; 5 ms or less applies it at
    // once and keeps the requests. With nothing queued and
    // relayoutWhenNothingPending, the rows close up after the usual delay.
    void applyPendingVisibility(int durationMs, bool relayoutWhenNothingPending);
    // Forgets every request and every hidden mark.
    void clearPendingVisibility();

    void paint(juce::Graphics&) override {}
    void timerCallback(int timerId) override;

    const juce::Array<juce::Component*>& getRows() const { return rows; }
    int getContentHeight() const { return contentHeight; }
    int getRowSpacing() const { return rowSpacing; }
    int getPendingCount() const { return static_cast<int>(pending.size()); }

    // Space above the first row.
    int topMargin = 0;

protected:
    // Places the rows that take part in the current change, animated over
    // `duration` along `easingType` (at once for 5 ms or less).
    void layoutRowsAnimated(int duration, int easingType);

    EaseComponentAnimator animator;

private:
    struct VisibilityRequest
    {
        juce::Component* row;
        bool show;
    };

    void watch(juce::Component* component);
    void componentBeingDeleted(juce::Component& component) override;
    void markKeepOwnBounds(juce::Component* component, bool keepOwnBounds);
    int spaceAboveOf(juce::Component* row) const;
    int spaceBelowOf(juce::Component* row) const;
    int measuredHeightOf(juce::Component* row);
    bool takesPartInChange(juce::Component* row) const;
    // The delay between the steps of a change.
    int stepDelay() const;
    SxLayoutControllerCombinedComponent* makeCombinedRow(std::initializer_list<juce::Component*> controls);

    const int rowSpacing;
    int contentHeight = 0;
    juce::Array<juce::Component*> rows;
    std::map<juce::Component*, int> spaceAbove, spaceBelow;
    std::set<juce::Component*> keepOwnBounds;
    std::vector<VisibilityRequest> pending;
    int durationMs = 300;
    juce::Array<juce::Component*> toShow, toHide, hidden;
    std::set<juce::Component*> watched;
    std::vector<juce::Component::SafePointer<juce::Component>> combinedRows;

    JUCE_DECLARE_NON_COPYABLE(SxLayoutController)
};
