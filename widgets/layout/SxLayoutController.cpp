/*
 * Keeps an ordered list of row components and works out their vertical positions, either at once
 * or as a timed show and hide change. Adding a row only records it; layoutRows makes the recorded
 * rows children and places them from top to bottom. Visibility changes are queued first, then
 * played out by a chain of one-shot timers that fade, move and tidy up. Components stored by plain
 * pointer are also listened to, so a deletion takes them out of the lists before a later step
 * could use them.
 */
#include "SxLayoutController.h"

#include "EaseCurves.h"
#include "SxComponentTree.h"
#include "SxLayoutComponent.h"
#include "SxSlider.h"

#include <algorithm>

namespace
{
    // Only a starting width: layoutRows stretches a combined row to its parent's width unless the
    // row keeps bounds of its own.
    constexpr int combinedRowWidth = 253;
    // A change of this many milliseconds or fewer is applied at once.
    constexpr int immediateMs = 5;
    // Started by no step, stopped with the others.
    constexpr int spareTimer = 100;

    bool isCombined(const juce::Component* row)
    {
        return dynamic_cast<const SxLayoutControllerCombinedComponent*>(row) != nullptr;
    }
} // namespace

SxLayoutControllerCombinedComponent::SxLayoutControllerCombinedComponent() : SxComponent(juce::String())
{
}

SxLayoutController::SxLayoutController(int spacing) : rowSpacing(spacing)
{
}

// Timers and animations stop first so that none of them touches a row being deleted. Deleting the
// children calls componentBeingDeleted, which shrinks the watched set. Combined rows without a
// parent, such as those never laid out, are not reached that way and are deleted by hand; the
// listener is then taken off whatever is still watched.
SxLayoutController::~SxLayoutController()
{
    stopTimer(spareTimer);
    stopTimer(makeRoomTimer);
    stopTimer(fadeInTimer);
    stopTimer(closeGapsTimer);
    stopTimer(clearTimer);
    animator.cancelAllAnimations();
    deleteChildrenLastFirst(*this);
    for (auto& combined : combinedRows)
        if (combined != nullptr && combined->getParentComponent() == nullptr)
            delete combined.getComponent();
    for (auto* component : watched)
        component->removeComponentListener(this);
}

void SxLayoutController::watch(juce::Component* component)
{
    // The insert reports whether the component is new, so the listener is added once however many
    // lists the component enters.
    if (component != nullptr && watched.insert(component).second)
        component->addComponentListener(this);
}

// Clears the component from each container that holds it as a plain pointer, the queued requests
// included, since a timer step may still be due to walk them.
void SxLayoutController::componentBeingDeleted(juce::Component& component)
{
    auto* gone = &component;
    watched.erase(gone);
    rows.removeAllInstancesOf(gone);
    spaceAbove.erase(gone);
    spaceBelow.erase(gone);
    keepOwnBounds.erase(gone);
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [gone](const VisibilityRequest& request) { return request.row == gone; }),
                  pending.end());
    toShow.removeAllInstancesOf(gone);
    toHide.removeAllInstancesOf(gone);
    hidden.removeAllInstancesOf(gone);
}

void SxLayoutController::markKeepOwnBounds(juce::Component* component, bool keep)
{
    // A false flag does not take back an earlier mark; it just adds none.
    if (keep && component != nullptr)
    {
        watch(component);
        keepOwnBounds.insert(component);
    }
}

void SxLayoutController::addRow(juce::Component* component)
{
    appendRow(component, false);
}

void SxLayoutController::appendRow(juce::Component* component, bool keep)
{
    if (component == nullptr)
        return;
    watch(component);
    rows.add(component);
    markKeepOwnBounds(component, keep);
}

void SxLayoutController::removeRow(juce::Component* component)
{
    // Only the row list changes. The component stays a child until the next layoutRows, and its
    // spacing is remembered should it be added again.
    rows.removeAllInstancesOf(component);
}

void SxLayoutController::addFullWidthRow(juce::Component* component, bool keep)
{
    if (component == nullptr)
        return;
    // The positioner goes first so that it cannot override the size given here. The width is the
    // controller's at this moment.
    component->setPositioner(nullptr);
    if (component->getHeight() == 0)
        component->setSize(component->getWidth(), defaultRowHeight);
    component->setSize(getWidth(), component->getHeight());
    appendRow(component, keep);
}

// Wraps the controls in one row as high as the tallest: heights 20 and 34 give 34. Callers must
// have ruled out null controls. The row is also noted in combinedRows, so the destructor can
// delete it if it never gets a parent.
SxLayoutControllerCombinedComponent*
SxLayoutController::makeCombinedRow(std::initializer_list<juce::Component*> controls)
{
    int height = 0;
    for (auto* control : controls)
        height = std::max(height, control->getHeight());
    auto* combined = new SxLayoutControllerCombinedComponent();
    combinedRows.emplace_back(combined);
    combined->setSize(combinedRowWidth, height);
    for (auto* control : controls)
        combined->addAndMakeVisible(control);
    return combined;
}

void SxLayoutController::addTwoColumnRow(juce::Component* left, juce::Component* right, bool keep)
{
    if (left == nullptr || right == nullptr)
        return;
    auto* combined = makeCombinedRow({ left, right });
    // The four parts are left, top, right and bottom. In a row 300 px wide the left control spans
    // 0 to 145 and the right one 155 to 300, a gap of 10.
    sx::setBounds(*left, juce::String::formatted("0, 0, left + (parent.width/2) - 5, top + %d", left->getHeight()));
    sx::setBounds(*right, juce::String::formatted("(parent.width/2) + 5, 0, left + parent.width - left, top + %d",
                                                  right->getHeight()));
    appendRow(combined, keep);
}

void SxLayoutController::addThreeColumnRow(juce::Component* first, juce::Component* second, juce::Component* third,
                                           bool keep)
{
    if (first == nullptr || second == nullptr || third == nullptr)
        return;
    auto* combined = makeCombinedRow({ first, second, third });
    // In a row 300 px wide the controls span 0 to 105, 105 to 200 and 200 to 300. Each sits 10 px
    // down and is 34 px high, whatever height it had before.
    sx::setBounds(*first, "0, 10, left + parent.width - (parent.width / 3 * 2) + 5, top + 34");
    sx::setBounds(*second, "5 + (parent.width / 3), 10, left + parent.width - 5 - (parent.width / 3 * 2), top + 34");
    sx::setBounds(*third, "(parent.width / 3 * 2), 10, left + parent.width - (parent.width / 3 * 2), top + 34");
    appendRow(combined, keep);
}

void SxLayoutController::insertRowAfter(juce::Component* component, juce::Component* existing, bool keep)
{
    if (component == nullptr)
        return;
    const int index = rows.indexOf(existing);
    watch(component);
    // A negative index makes the array append, so an unknown neighbour puts the row at the end.
    rows.insert(index < 0 ? -1 : index + 1, component);
    markKeepOwnBounds(component, keep);
}

void SxLayoutController::insertRowBefore(juce::Component* component, juce::Component* existing, bool keep)
{
    if (component == nullptr)
        return;
    watch(component);
    const int index = rows.indexOf(existing);
    rows.insert(index < 0 ? -1 : juce::jmax(index - 1, 0), component); // -1 appends
    markKeepOwnBounds(component, keep);
}

void SxLayoutController::insertRowAtTop(juce::Component* component, bool keep)
{
    if (component == nullptr)
        return;
    markKeepOwnBounds(component, keep);
    watch(component);
    rows.insert(0, component);
}

// Deletes nothing: rows already laid out remain children until the next layoutRows detaches them.
// Marks for keeping own bounds and queued visibility requests also stay.
void SxLayoutController::clearRows()
{
    rows.clear();
    spaceAbove.clear();
    spaceBelow.clear();
}

void SxLayoutController::setRowSpaceAbove(juce::Component* component, int pixels)
{
    if (component == nullptr)
        return;
    watch(component);
    spaceAbove[component] = pixels;
}

void SxLayoutController::setRowSpaceBelow(juce::Component* component, int pixels)
{
    if (component == nullptr)
        return;
    watch(component);
    spaceBelow[component] = pixels;
}

int SxLayoutController::spaceAboveOf(juce::Component* row) const
{
    const auto found = spaceAbove.find(row);
    return found != spaceAbove.end() ? found->second : 0;
}

int SxLayoutController::spaceBelowOf(juce::Component* row) const
{
    const auto found = spaceBelow.find(row);
    return found != spaceBelow.end() ? found->second : 0;
}

// Takes the first slider whose name contains the text; a matching row of another type is passed
// over and the search goes on.
SxSlider* SxLayoutController::findSliderByName(const juce::String& text)
{
    for (auto* row : rows)
        if (row->getName().contains(text))
            if (auto* slider = dynamic_cast<SxSlider*>(row))
                return slider;
    return nullptr;
}

juce::Component* SxLayoutController::findRowByName(const juce::String& text)
{
    for (auto* row : rows)
        if (row->getName().contains(text))
            return row;
    return nullptr;
}

// A nested layout counts with the height of its content, measured afresh, rather than its present
// component height, so inner changes reach the outer stack. This can recurse through several
// levels. A nested layout component without rows has nothing to measure and counts as it stands.
int SxLayoutController::measuredHeightOf(juce::Component* row)
{
    if (auto* layout = dynamic_cast<SxLayoutComponent*>(row))
    {
        if (layout->getController() == nullptr || layout->getController()->getRows().isEmpty())
            return row->getHeight();
        layout->measureAndResize();
        return layout->getController()->getContentHeight();
    }
    if (auto* nested = dynamic_cast<SxLayoutController*>(row))
    {
        nested->measureRows(true);
        return nested->getContentHeight();
    }
    return row->getHeight();
}

// Adds up heights without moving this controller's rows. With a top margin of 10, a spacing of 10
// and rows of 30 and 50 px the result is 10 + 40 + 60 = 110; the spacing after the last row is
// included.
void SxLayoutController::measureRows(bool skipHidden)
{
    contentHeight = 0;
    int y = topMargin;
    for (auto* row : rows)
    {
        if (skipHidden && hidden.contains(row))
            continue;
        y += spaceAboveOf(row);
        y += measuredHeightOf(row) + rowSpacing + spaceBelowOf(row);
    }
    contentHeight = y;
}

void SxLayoutController::layoutRows()
{
    // Detaches the children without deleting them, so rows removed from the list drop out here,
    // and the rest are added back in list order.
    removeAllChildren();
    contentHeight = 0;
    measureRows(true);

    int y = topMargin;
    for (auto* row : rows)
    {
        const int savedY = y;
        // Every row is shown again, except one at alpha 0, which stays hidden.
        addChildComponent(row);
        sx::setAlphaAndShow(*row, row->getAlpha());

        y += spaceAboveOf(row);
        row->setBounds(0, y, row->getWidth(), row->getHeight());
        const auto ownExpression = sx::boundsExpression(*row);
        if (keepOwnBounds.count(row) != 0 && ownExpression.isNotEmpty())
        {
            // Only the top is replaced: "0, 0, left + 50, top + 20" at y = 40 becomes "0, 40, left
            // + 50, top + 20". An expression that does not split into exactly four parts, for
            // instance one with a comma inside a function call, is left alone.
            const auto parts = juce::StringArray::fromTokens(ownExpression, ",", "");
            if (parts.size() == 4)
                sx::setBounds(*row, parts[0] + ", " + juce::String(y) + ", " + parts[2] + ", " + parts[3]);
        }
        else
        {
            row->setPositioner(nullptr);
            if (row->getHeight() == 0)
                row->setSize(row->getWidth(), defaultRowHeight);
            // The row follows its parent's width from now on: at y = 40 with height 30 it reads
            // "0, 40, left + parent.width, top + 30".
            sx::setBounds(*row, juce::String::formatted("0, %d, left + parent.width, top + %d", y, row->getHeight()));
        }
        y += row->getHeight() + spaceBelowOf(row) + rowSpacing;
        // A fully transparent row gets a position but gives its space back, so the next row starts
        // at the same y.
        if (row->getAlpha() == 0.0f)
            y = savedY;
    }
    contentHeight = y;
}

// Tells whether a row takes up space once the current change is done. A combined row must first
// pass a test on its controls: one is visible and none is being hidden, or one is about to appear.
// The row itself must then be staying or appearing; toShow is asked as well because such rows have
// just been set to alpha 0.
bool SxLayoutController::takesPartInChange(juce::Component* row) const
{
    if (isCombined(row))
    {
        bool oneShowing = false, oneHiding = false, oneAppearing = false;
        for (auto* child : row->getChildren())
        {
            oneShowing = oneShowing || sx::isVisible(*child);
            oneHiding = oneHiding || toHide.contains(child);
            oneAppearing = oneAppearing || toShow.contains(child);
        }
        if (!((oneShowing && !oneHiding) || oneAppearing))
            return false;
    }
    return (sx::isVisible(*row) && !toHide.contains(row)) || toShow.contains(row);
}

void SxLayoutController::layoutRowsAnimated(int duration, int easingType)
{
    contentHeight = 0;
    measureRows(true);
    int y = topMargin;
    for (auto* row : rows)
    {
        // Rows left out are not moved and take no height, so the rows below close up over them.
        if (!takesPartInChange(row))
            continue;
        y += spaceAboveOf(row);
        juce::Rectangle<int> target;
        if (keepOwnBounds.count(row) != 0 && sx::boundsExpression(*row).isNotEmpty())
        {
            // Position and size come from the present bounds except for y, which follows the
            // stack.
            target = { row->getX(), y, row->getWidth(), row->getHeight() };
        }
        else
        {
            row->setPositioner(nullptr);
            if (row->getHeight() == 0)
                row->setSize(row->getWidth(), defaultRowHeight);
            const auto* parent = row->getParentComponent();
            target = { 0, y, parent != nullptr ? parent->getWidth() : getWidth(), row->getHeight() };
        }
        if (duration <= immediateMs)
            row->setBounds(target);
        else
            animator.animateComponent(row, target, row->getAlpha(), duration, false, 0.5, 0.5, easingType);
        y += row->getHeight() + spaceBelowOf(row) + rowSpacing;
    }
    contentHeight = y;
}

void SxLayoutController::setRowVisible(juce::Component* row, bool show)
{
    if (row == nullptr)
        return;
    watch(row);
    // Marked before the early return, so measuring skips the row from now on, even when it is
    // already invisible and no request is queued.
    if (!show)
        hidden.add(row);
    if (sx::isVisible(*row) == show)
        return;
    pending.push_back({ row, show });
}

int SxLayoutController::stepDelay() const
{
    // The wait before the next step of the chain: 200 gives 200, but 400 gives 150, so in longer
    // changes the next step starts while the present animation still runs.
    return durationMs < 300 ? durationMs : durationMs - 250;
}

void SxLayoutController::applyPendingVisibility(int duration, bool relayoutWhenNothingPending)
{
    // A chain still under way is cut off here. Since its clearing step then never runs, its
    // requests are still queued and are taken up again below.
    stopTimer(spareTimer);
    stopTimer(makeRoomTimer);
    stopTimer(fadeInTimer);
    stopTimer(closeGapsTimer);
    stopTimer(clearTimer);
    durationMs = duration;
    const int d = stepDelay();

    if (pending.empty())
    {
        if (relayoutWhenNothingPending)
            startTimer(closeGapsTimer, d);
        return;
    }

    toShow.clear();
    toHide.clear();
    // Visibility is checked again because it may have changed since the request was queued.
    // Appearing rows start from alpha 0 so that the later fade has its full range.
    for (const auto& request : pending)
    {
        if (request.show && !sx::isVisible(*request.row))
        {
            toShow.add(request.row);
            sx::setAlphaAndShow(*request.row, 0.0f);
        }
        else if (!request.show && sx::isVisible(*request.row))
        {
            toHide.add(request.row);
        }
    }

    if (durationMs <= immediateMs)
    {
        // Too short to animate: the final alphas are set directly and the rows placed in the same
        // call, with no timer started.
        for (const auto& request : pending)
            sx::setAlphaAndShow(*request.row, request.show ? 1.0f : 0.0f);
        layoutRowsAnimated(0, easeBackIn);
        return;
    }

    if (!toHide.isEmpty())
        for (const auto& request : pending)
            if (!request.show)
                animator.fadeOut(request.row, durationMs);

    // Showing and hiding over 400 ms: the fade-out starts now, room is made at 350, the fade-in
    // starts at 350 + 150 = 500 and the clearing step runs at 650. With nothing to hide, room is
    // made after 1 ms. With nothing to show, the gaps close at 155 and clearing follows at 305.
    if (!toShow.isEmpty())
        startTimer(makeRoomTimer, toHide.isEmpty() ? 1 : durationMs - 50);
    else
        startTimer(closeGapsTimer, d + 5);
}

void SxLayoutController::clearPendingVisibility()
{
    // The toShow and toHide lists keep their contents; applyPendingVisibility resets them when it
    // next finds requests.
    pending.clear();
    hidden.clear();
}

void SxLayoutController::timerCallback(int timerId)
{
    // The framework's timers repeat until stopped, so this makes each step run once.
    stopTimer(timerId);
    const int d = stepDelay();
    switch (timerId)
    {
    case makeRoomTimer:
        layoutRowsAnimated(durationMs, easeBackOut);
        // The fade-in waits until the other rows have had time to move apart.
        startTimer(fadeInTimer, d);
        break;
    case fadeInTimer:
        for (const auto& request : pending)
        {
            if (!request.show)
                continue;
            if (durationMs < 1)
                sx::setAlphaAndShow(*request.row, 1.0f);
            else
                animator.fadeIn(request.row, durationMs);
        }
        startTimer(clearTimer, d);
        break;
    case closeGapsTimer:
        layoutRowsAnimated(durationMs, easeBackIn);
        // Nothing appears on this path, so it goes straight to clearing without a fade-in step.
        startTimer(clearTimer, d);
        break;
    case clearTimer:
        clearPendingVisibility();
        break;
    default:
        break;
    }
}
