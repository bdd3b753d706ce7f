// Reordering the layers panel's rows by press, hold and drag. A quick move
// scrolls the list instead; the background layer's row never moves and the
// background layer ends lowest above the photo whatever the drop.

#include "Layer.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerOwner.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

namespace
{
    // Distances are cut to whole pixels, so a pointer up to 8 pixels from the press does not count
    // as moved.
    constexpr int scrollSlop = 8;
    // The layout string in makeShadow repeats this 15 as text, so the two have to change together.
    constexpr int shadowHeight = 15;
    const juce::Rectangle<int> pickUpZone { 88, 2, 76, 9 }; // x 88 to 163, y 2 to 10

    // Climbs from the component under the pointer to the nearest row, so a press on a label or
    // button inside a row still finds it. Returns null when the container is reached first.
    LayerItem* rowOf(juce::Component* component, const juce::Component* container)
    {
        for (; component != nullptr && component != container; component = component->getParentComponent())
            if (auto* row = dynamic_cast<LayerItem*>(component))
                return row;
        return nullptr;
    }
} // namespace

// Starts a gesture but doesn't decide yet whether it scrolls or reorders; mouseDrag does that from
// dragArmed.
void LayerController::mouseDown(const juce::MouseEvent& e)
{
    shadowHolder.reset();
    if (!layerOwner::hasPhoto() || rowContainer == nullptr)
        return;
    // 1000 stands for "nothing has moved". Reordering lowers it to the lowest index touched, and
    // finishDrag starts its timer only if it is below 1000.
    lowestMovedIndex = 1000;
    draggedItem = rowOf(e.eventComponent, rowContainer);
    isDragging = false;
    if (draggedItem == nullptr || draggedItem->getLayer().isBackgroundLayer())
    {
        // With no dragged item, mouseDrag leaves the list alone for the rest of this gesture.
        draggedItem = nullptr;
        return;
    }
    draggedItem->isMovedFlag = false;
    dragArmed = false;
    press = e.getEventRelativeTo(rowContainer).getPosition();
    // Holds the pointer's height at the last step. Each drag step moves the row by the difference
    // and then updates it.
    pressY = press.y;
    startTimer(armDragTimer, 400);
    rowScroller->mouseDown(e);
}

// Passes the movement to the scroller until the drag is armed, and to reorderStep from then on.
void LayerController::mouseDrag(const juce::MouseEvent& e)
{
    if (!layerOwner::hasPhoto() || rowContainer == nullptr)
        return;
    const juce::MouseEvent inContainer = e.getEventRelativeTo(rowContainer);
    const juce::Point<int> position = inContainer.getPosition();
    bool justArmed = false;
    if (!isDragging && !dragArmed)
    {
        dragArmed = pickUpZone.contains(position);
        // The move that arms the drag in the pick-up zone skips the distance test below, so
        // reordering can begin at once.
        justArmed = dragArmed;
    }
    if (draggedItem == nullptr)
        return;
    const int distance = (int)inContainer.getMouseDownPosition().getDistanceFrom(position);
    // Small movements are ignored until reordering has begun; after that even one pixel moves the
    // row. From a press at (100, 60), a pointer at (103, 64) is 5 away and ignored, one at (100,
    // 70) is 10 away and counts.
    if (distance <= scrollSlop && !isDragging && !justArmed)
        return;
    // Starting the timer again resets its countdown, so it runs out only when the pointer rests
    // for 400 ms. A steady move keeps scrolling.
    startTimer(armDragTimer, 400);
    if (!dragArmed)
    {
        draggedItem->isMovedFlag = true;
        rowScroller->mouseDrag(e);
        return;
    }
    reorderStep(e, position);
}

// Makes a holder 15 pixels taller than the row, with the shadow along its lower edge. For a row 60
// high the holder is 75 high and the shadow fills 60 to 75, just below the row.
void LayerController::makeShadow(const LayerItem& row)
{
    shadowHolder = std::make_unique<SxComponent>(juce::String());
    shadowHolder->setSize(row.getWidth(), row.getHeight() + shadowHeight);
    // The shadow travels with the pointer and must not catch the mouse.
    shadowHolder->setInterceptsMouseClicks(false, false);
    rowContainer->addAndMakeVisible(*shadowHolder);
    auto* shadow = new juce::ImageComponent();
    shadow->setComponentID("topBarShadow");
    shadow->setImage(SxKitImages::get().getUIImage("bar_top-shadow"), juce::RectanglePlacement::stretchToFit);
    shadowHolder->addAndMakeVisible(shadow);
    sx::setBounds(*shadow, "0, parent.height - 15, left + parent.width, top + 15");
}

// Moves a sub-row by dy within its parent and reorders it once it is nearest to another place. It
// can't leave its parent.
void LayerController::reorderSubRow(SubLayerItem& subRow, int dy)
{
    LayerItem* parent = subRow.parentItem;
    if (parent == nullptr)
        return;
    subRow.isMovedFlag = true;
    // The positioner would apply the row's layout expression again and work against the position
    // set by hand.
    subRow.setPositioner(nullptr);
    subRow.setTopLeftPosition(subRow.getX(), subRow.getY() + dy);
    subRow.toFront(false);
    const auto& siblings = parent->getSubItems();
    const int old = (int)(std::find(siblings.begin(), siblings.end(), &subRow) - siblings.begin());
    const int drop = parent->findSubLayerDropIndex(subRow);
    if (old == drop)
        return;
    // The parent layer renders its sub-layers: the render starts from it.
    lowestMovedIndex = std::min(lowestMovedIndex, indexOf(parent));
    parent->moveSubLayerItem(drop, &subRow);
}

// One step of a reordering drag: moves the row with the pointer, finds where it would land and
// rearranges rows and layers right away, so the list shows the result before the release.
void LayerController::reorderStep(const juce::MouseEvent& e, juce::Point<int> position)
{
    if (auto* subRow = dynamic_cast<SubLayerItem*>(draggedItem))
    {
        isDragging = true;
        reorderSubRow(*subRow, position.y - pressY);
        pressY = position.y;
        const juce::Point<int> inScroller = e.getEventRelativeTo(rowScroller).getPosition();
        // The repeat sends further drag events every 50 ms even when the pointer is still, so the
        // list goes on scrolling.
        if (rowScroller->autoScroll(inScroller.x, inScroller.y, 15, 30))
            juce::Desktop::getInstance().beginDragAutoRepeat(50);
        return;
    }
    // A row that isn't selected is dragged alone, even if others are selected. A selected one
    // takes the whole selection along.
    std::vector<LayerItem*> dragged; // top to bottom
    if (!draggedItem->getLayer().isSelected())
        dragged.push_back(draggedItem);
    else
        for (auto it = layerItems.rbegin(); it != layerItems.rend(); ++it)
            if ((*it)->getLayer().isSelected())
                dragged.push_back(*it);
    for (LayerItem* row : dragged)
        row->isMovedFlag = true;

    if (shadowHolder == nullptr)
        makeShadow(*draggedItem);
    const juce::Point<int> inScroller = e.getEventRelativeTo(rowScroller).getPosition();
    isDragging = true;
    const int dy = position.y - pressY;

    // The stacking depends on the order of these calls. Several rows come forward first and the
    // shadow then lies over them; a single row comes forward after the shadow and covers it.
    if (dragged.size() > 1)
        for (LayerItem* row : dragged)
            row->toFront(false);
    draggedItem->setPositioner(nullptr);
    draggedItem->setTopLeftPosition(draggedItem->getX(), draggedItem->getY() + dy);
    shadowHolder->toFront(false);
    if (dragged.size() == 1)
        draggedItem->toFront(false);
    shadowHolder->setTopLeftPosition(draggedItem->getPosition());

    const LayerItem& lowest = *dragged.back();
    const int old = indexOf(&lowest);
    const int drop = findDropIndex(lowest);
    // Both ends of the move count: going from index 4 to 2 or from 2 to 4 changes the stack from 2
    // upwards.
    if (old != drop)
        lowestMovedIndex = std::min({ lowestMovedIndex, old, drop });
    pressY = position.y;
    moveDraggedItems(drop, dragged);

    if (rowScroller->autoScroll(inScroller.x, inScroller.y, 15, 30))
        juce::Desktop::getInstance().beginDragAutoRepeat(50);
}

// Finds the index whose slot centre is nearest to the row's centre, with slots stacked from the
// top and one pixel between them. Three rows 40 high have centres at 21, 62 and 103 for indexes 2,
// 1 and 0. A row at y 50 has its centre at 70, so index 1 wins with a distance of 8. On a tie the
// upper slot is kept.
int LayerController::findDropIndex(const LayerItem& row) const
{
    int best = indexOf(&row);
    int bestDistance = 10000;
    const int rowCentre = row.getY() + row.getHeight() / 2;
    int slotY = 0;
    for (int i = (int)layerItems.size() - 1; i >= 0; --i)
    {
        const int height = layerItems[(size_t)i]->getTotalHeight();
        const int distance = std::abs(rowCentre - (slotY + height / 2 + 1));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
        slotY += height + 1;
    }
    return best;
}

void LayerController::slideRow(LayerItem& row, int y)
{
    easeAnimator.animateComponent(&row, { 0, y, row.getWidth(), row.getTotalHeight() }, 1.0f, 150, false, 0.5, 0.5, 0);
}

// Puts the rows in their new order, keeps the manager's layers in step and slides the other rows
// to make room.
void LayerController::moveDraggedItems(int drop, const std::vector<LayerItem*>& dragged)
{
    if (dragged.size() == 1)
    {
        LayerItem* row = dragged.front();
        const int p = indexOf(row);
        const int top = (int)layerItems.size() - 1;
        if (drop != p && p >= 0 && drop >= 0 && drop <= top)
        {
            layerItems.erase(layerItems.begin() + p);
            // drop is the final index, so it needs no correction after the erase: in A, B, C, D,
            // moving A from 0 to 2 gives B, C, A, D.
            layerItems.insert(layerItems.begin() + drop, row);
            std::unique_ptr<Layer> taken = layerManager->removeLayer(&row->getLayer());
            // The layer goes below that of the row now above it, D in that example. At the top, or
            // if the manager doesn't have the upper layer, it is appended instead.
            Layer* above = drop < top ? &layerItems[(size_t)drop + 1]->getLayer() : nullptr;
            if (taken != nullptr && (above == nullptr || layerManager->indexOf(above) < 0))
                layerManager->appendLayer(std::move(taken));
            else if (taken != nullptr)
                layerManager->insertLayerBelow(std::move(taken), above);
        }
        int y = 0;
        for (auto it = layerItems.rbegin(); it != layerItems.rend(); ++it)
        {
            if (*it != row)
                slideRow(**it, y);
            // The dragged row's height is counted although the row isn't slid, which leaves a gap
            // where it will land.
            y += (*it)->getTotalHeight() + 1;
        }
        return;
    }

    // The other selected rows are laid out relative to "draggingLayer", so exactly one row may
    // carry that ID.
    for (LayerItem* row : layerItems)
        row->setComponentID(juce::String());
    draggedItem->setComponentID("draggingLayer");
    reorderSelectedBlock();

    int aboveCount = 0;
    for (auto it = layerItems.rbegin(); it != layerItems.rend() && *it != draggedItem; ++it)
        if ((*it)->getLayer().isSelected())
            ++aboveCount;
    // The selected rows above hang from the dragged row's top. With rows 40 high and two above,
    // the offsets are 82 and 41; those below get 41 and 82.
    int offUp = aboveCount * (draggedItem->getTotalHeight() + 1);
    int offDown = 0;
    bool belowDragged = false;
    int y = 0;
    for (auto it = layerItems.rbegin(); it != layerItems.rend(); ++it)
    {
        LayerItem& row = **it;
        const juce::String tail = ", left + width, top + " + juce::String(row.getHeight());
        if (&row == draggedItem)
        {
            belowDragged = true;
        }
        else if (!row.getLayer().isSelected())
        {
            slideRow(row, y);
        }
        else if (!belowDragged)
        {
            sx::setBounds(row, "0, draggingLayer.top - " + juce::String(offUp) + tail);
            offUp -= row.getTotalHeight() + 1;
        }
        else
        {
            offDown += row.getTotalHeight() + 1;
            sx::setBounds(row, "0, draggingLayer.top + " + juce::String(offDown) + tail);
        }
        y += row.getTotalHeight() + 1;
    }
}

// Gathers the selected rows into one block, in their existing order, and places it among the
// unselected ones by the dragged row's position.
void LayerController::reorderSelectedBlock()
{
    std::vector<LayerItem*> topDown(layerItems.rbegin(), layerItems.rend());
    int above = 0;
    int firstAboveHeight = 0;
    for (LayerItem* row : topDown)
    {
        if (row == draggedItem)
            break;
        if (row->getLayer().isSelected())
        {
            if (above++ == 0)
                firstAboveHeight = row->getTotalHeight();
        }
    }
    // Estimates the block's top from the dragged row and the height of the first selected row
    // above it. With the dragged row at y 100, one selected row above and heights of 40, the top
    // is 60 and the slot (60 + 20) / 40 = 2: two unselected rows stay above the block.
    const int blockTop = draggedItem->getY() - above * firstAboveHeight;
    const int height = std::max(1, draggedItem->getTotalHeight());
    const int slot = (int)((blockTop + height / 2) / (double)height);

    std::vector<LayerItem*> unselected, selected;
    for (LayerItem* row : topDown)
        (row->getLayer().isSelected() ? selected : unselected).push_back(row);
    // Clamped, since a drag beyond either end gives a slot outside the list.
    const size_t lead = (size_t)juce::jlimit(0, (int)unselected.size(), slot);
    std::vector<LayerItem*> order(unselected.begin(), unselected.begin() + (long)lead);
    order.insert(order.end(), selected.begin(), selected.end());
    order.insert(order.end(), unselected.begin() + (long)lead, unselected.end());
    layerItems.assign(order.rbegin(), order.rend());
    rebuildStackFromRows();
}

// Makes the manager's order follow layerItems. The rows refer to their layers, so the layers are
// held in taken while the stack is empty.
void LayerController::rebuildStackFromRows()
{
    std::vector<std::unique_ptr<Layer>> taken = layerManager->removeAllLayers(false, false);
    auto takeBack = [&taken](const Layer* layer)
    {
        for (auto& entry : taken)
            if (entry.get() == layer)
                return std::move(entry);
        return std::unique_ptr<Layer>();
    };
    for (LayerItem* row : layerItems)
        if (std::unique_ptr<Layer> layer = takeBack(&row->getLayer()))
            layerManager->appendLayer(std::move(layer));
    // A layer without a row stays in the stack, on top.
    for (auto& entry : taken)
        if (entry != nullptr)
            layerManager->appendLayer(std::move(entry));
}

// Ends the gesture: removes the shadow, settles a reordering and lets the released sub-row hear
// its click.
void LayerController::mouseUp(const juce::MouseEvent& e)
{
    shadowHolder.reset();
    if (rowScroller == nullptr || !layerOwner::hasPhoto())
        return;
    for (LayerItem* row : layerItems)
        row->isMovedFlag = false;
    rowScroller->mouseUp(e);
    auto* releasedSubRow = dynamic_cast<SubLayerItem*>(rowOf(e.eventComponent, rowContainer));
    if (isDragging && draggedItem != nullptr && layerManager != nullptr)
    {
        finishDrag();
        // A sub-row without a parent has no layout to settle. Otherwise a release on a sub-row
        // lays out its parent's sub-rows, and any other release animates the whole list.
        if (releasedSubRow != nullptr && releasedSubRow->parentItem == nullptr)
            return;
        if (releasedSubRow != nullptr)
            releasedSubRow->parentItem->layoutSubLayerItems();
        else
            animateItemsIntoPlace();
    }
    // A sub-row's background keeps the clicks, so the sub-row hears its releases from here.
    if (releasedSubRow != nullptr && dynamic_cast<juce::ImageComponent*>(e.eventComponent) != nullptr)
        releasedSubRow->mouseUp(e.getEventRelativeTo(releasedSubRow));
}

// Settles the order after a drop. The rows are free to pass the background layer while dragging,
// so its place is restored here.
void LayerController::finishDrag()
{
    rebuildStackFromRows();
    Layer* first = layerManager->getLayer(1);
    Layer* background = layerManager->findBackgroundLayer();
    if (first != nullptr && !first->isBackgroundLayer() && background != nullptr)
    {
        layerManager->moveBackgroundLayerDown();
        // The background layer is back in its place below the moved ones, so the change counts
        // from 1, even if a row had been dropped at index 0.
        lowestMovedIndex = 1;
        if (LayerItem* row = findItem(background))
        {
            layerItems.erase(layerItems.begin() + indexOf(row));
            // The rows get the same correction as the stack, or the two orders would differ.
            layerItems.insert(layerItems.begin(), row);
        }
    }
    // 160 ms is just longer than the 150 ms slides of slideRow. A drag that changed no order
    // starts no timer.
    if (lowestMovedIndex < 1000)
        startTimer(reorderDoneTimer, 160);
}
