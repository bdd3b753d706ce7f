/*
 * Joins a scroller, a content component and a layout controller into one scrolling stack of rows.
 * Row operations pass through to the controller, noting on the way which components want update
 * calls; placing and sizing wait until the caller asks for them. The height the controller then
 * measures sets the height of the content. Components noted for update are held weakly, so one
 * deleted elsewhere is passed over.
 */
#include "SxLayoutComponent.h"

#include "EaseCurves.h"
#include "SxComponentTree.h"

#include <algorithm>

namespace
{
    constexpr int scrollBarThickness = 10;
    // Below the rows.
    constexpr int contentBottomMargin = 5;
    constexpr int rowsLeftInset = 5;
    // The content leaves this much of the scroller's width free.
    constexpr int contentRightInset = 8;
    // The content shrinks this much longer than the rows move.
    constexpr int shrinkExtraMs = 400;
} // namespace

SxLayoutComponent::SxLayoutComponent(bool isScrollable) : SxComponent(juce::String()), scrollable(isScrollable)
{
    // Inside the constructor this runs the rebuild of this class, never an override in a derived
    // one.
    rebuild(10, 10);
}

SxLayoutComponent::~SxLayoutComponent()
{
    deleteChildrenLastFirst(*this);
}

void SxLayoutComponent::addAndMakeVisible(juce::Component* child, int zOrder)
{
    if (child == nullptr)
        return;
    keepForUpdate(child);
    child->setVisible(true);
    addChildComponent(child, zOrder);
}

void SxLayoutComponent::addAndMakeVisible(juce::Component& child, int zOrder)
{
    addAndMakeVisible(&child, zOrder);
}

void SxLayoutComponent::keepForUpdate(juce::Component* component)
{
    // The cast gives null for a null component as well as for one of another type, so callers need
    // not check first.
    if (auto* row = dynamic_cast<SxUpdateComponent*>(component))
        updateRows.push_back({ component, row });
}

// Drops the entry of the component itself, those of its descendants and those whose component is
// already gone. The descendants matter for combined rows: their controls were kept one by one,
// while the row list holds only the parent that wraps them.
void SxLayoutComponent::forgetForUpdate(const juce::Component* component)
{
    updateRows.erase(std::remove_if(updateRows.begin(), updateRows.end(),
                                    [component](const KeptRow& kept)
                                    {
                                        const auto* c = kept.component.getComponent();
                                        return c == nullptr || c == component ||
                                               (component != nullptr && component->isParentOf(c));
                                    }),
                     updateRows.end());
}

void SxLayoutComponent::update()
{
    // Works on a copy, since a row's update may add or remove rows and so change the list. The
    // weak pointer is tested just before each call because an earlier update may have deleted a
    // later row.
    const auto kept = updateRows;
    for (const auto& entry : kept)
        if (entry.component != nullptr)
            entry.row->update();
}

void SxLayoutComponent::rebuild(int rowSpacing, int topMargin)
{
    // The controller is deleted while the content that parents it still exists, and the scroller
    // after it. On the first call, from the constructor, the pointers are null and the deletes do
    // nothing.
    delete controller;
    controller = nullptr;
    delete scroller;
    scroller = nullptr;
    inside = nullptr;
    updateRows.clear();

    scroller = new SxScroller("SxLayoutComponentScroller");
    scroller->setInterceptsMouseClicks(true, true);
    addAndMakeVisible(scroller);
    sx::setBounds(*scroller, "0, 0, left + parent.width, top +parent.height");
    scroller->setScrollBarsShown(scrollable, false);
    scroller->setScrollBarThickness(scrollBarThickness);
    scroller->dragsHorizontally = false;
    scroller->dragScrollEnabled = scrollable;

    inside = new SxComponent("SxLayoutComponentScrollerInsideComponent");
    scroller->setViewedComponent(inside, true);
    // A drag anywhere on the rows scrolls.
    inside->addMouseListener(scroller, true);

    controller = new SxLayoutController(rowSpacing);
    controller->topMargin = topMargin;
    inside->addAndMakeVisible(controller);
    // With no rows yet the controller measures just its top margin, so a margin of 10 gives a
    // content height of 10 + 5 = 15.
    measureAndResize();
}

void SxLayoutComponent::placeContent(int height)
{
    if (fullWidth)
    {
        inside->setSize(scroller->getWidth(), height);
        controller->setBounds(0, 0, inside->getWidth(), inside->getHeight());
    }
    else
    {
        // For a scroller 300 px wide the content becomes 292 and the controller 292 - 8 - 5 = 279,
        // starting at x = 5; that leaves 8 px free at its right.
        inside->setSize(scroller->getWidth() - contentRightInset, height);
        controller->setBounds(rowsLeftInset, 0, inside->getWidth() - contentRightInset - rowsLeftInset,
                              inside->getHeight());
    }
}

void SxLayoutComponent::resizeToContent()
{
    if (scroller == nullptr)
        return;
    // A positioner left in place could recompute the bounds and undo the ones set here.
    inside->setPositioner(nullptr);
    controller->setPositioner(nullptr);
    placeContent(controller->getContentHeight() + contentBottomMargin);
}

void SxLayoutComponent::measureAndResize()
{
    controller->measureRows(true);
    resizeToContent();
}

void SxLayoutComponent::layoutItems()
{
    controller->layoutRows();
    // Measured again after placing, because layoutRows gives rows of height 0 the default height.
    measureAndResize();
}

void SxLayoutComponent::relayout(int durationMs, bool relayoutWhenNothingPending)
{
    // Stops an earlier shrink, which would go on driving the content towards an outdated height.
    animator.cancelAllAnimations();
    controller->applyPendingVisibility(durationMs, relayoutWhenNothingPending);
    if (scroller == nullptr)
        return;
    // Measured after the queued change is applied, leaving out rows marked hidden, so this is the
    // height the content should end with.
    controller->measureRows(true);
    const int height = controller->getContentHeight() + contentBottomMargin;
    inside->setPositioner(nullptr);
    controller->setPositioner(nullptr);
    // Growing happens at once so that the rows have room to move into: from 200 to 260 px it
    // jumps. From 260 to 200 px with a duration of 300 it shrinks over 300 + 400 = 700 ms.
    if (inside->getHeight() < height || durationMs == 0)
    {
        measureAndResize();
        return;
    }

    // Brings the widths up to date at the present height, so that the animations below change the
    // height only.
    placeContent(inside->getHeight());
    const int duration = durationMs + shrinkExtraMs;
    animator.animateComponent(inside, inside->getBounds().withHeight(height), 1.0f, duration, false, 0.5, 0.5,
                              easeBackIn);
    animator.animateComponent(controller, controller->getBounds().withHeight(height), 1.0f, duration, false, 0.5, 0.5,
                              easeBackIn);
}

void SxLayoutComponent::addItem(juce::Component* component, bool keepOwnBounds)
{
    keepForUpdate(component);
    controller->appendRow(component, keepOwnBounds);
}

void SxLayoutComponent::removeItem(juce::Component* component)
{
    updateRows.erase(std::remove_if(updateRows.begin(), updateRows.end(),
                                    [component](const KeptRow& kept) { return kept.component == component; }),
                     updateRows.end());
    controller->removeRow(component);
}

void SxLayoutComponent::addFullWidthItem(SxComponent* component, bool keepOwnBounds)
{
    keepForUpdate(component);
    controller->addFullWidthRow(component, keepOwnBounds);
}

void SxLayoutComponent::addTwoColumnItem(juce::Component* left, juce::Component* right, bool keepOwnBounds)
{
    // The two controls are kept themselves, since the row that wraps them is made later, inside
    // the controller.
    keepForUpdate(left);
    keepForUpdate(right);
    controller->addTwoColumnRow(left, right, keepOwnBounds);
}

void SxLayoutComponent::insertItemAfter(juce::Component* component, juce::Component* existing, bool keepOwnBounds)
{
    keepForUpdate(component);
    controller->insertRowAfter(component, existing, keepOwnBounds);
}

void SxLayoutComponent::insertItemBefore(juce::Component* component, juce::Component* existing, bool keepOwnBounds)
{
    keepForUpdate(component);
    controller->insertRowBefore(component, existing, keepOwnBounds);
}

void SxLayoutComponent::insertItemAtTop(juce::Component* component, bool keepOwnBounds)
{
    keepForUpdate(component);
    controller->insertRowAtTop(component, keepOwnBounds);
}

void SxLayoutComponent::clearItems()
{
    // Must come before clearRows, which empties the list this loop reads.
    for (auto* row : controller->getRows())
        forgetForUpdate(row);
    controller->clearRows();
}

void SxLayoutComponent::setItemSpaceAbove(juce::Component* component, int pixels)
{
    controller->setRowSpaceAbove(component, pixels);
}

void SxLayoutComponent::setItemSpaceBelow(juce::Component* component, int pixels)
{
    controller->setRowSpaceBelow(component, pixels);
}
