/*
 * Moves one item by dragging its inside, scales and turns it about its fixed centre by dragging a
 * corner, and nudges it with the arrow keys. imagePress chooses the mode and records the starting
 * state, imageDrag applies it, and documentMouseUp reports the whole change; while two or more
 * items are selected with multi-select on, pointer events go to SxPlacementTool. Arrow keys gather
 * into a burst that ends with one final report, from the timer or the next press. Reports flagged
 * false compare with the previous step, those flagged true with the start of the drag or burst.
 */
#include "SxCenterResizePlacementTool.h"

#include "ToolDocument.h"

#include <algorithm>

namespace
{
    constexpr float imageRegionGrowth = 25.0f;

    bool isPlain(const juce::ModifierKeys& modifiers)
    {
        return !modifiers.isShiftDown() && !modifiers.isCommandDown() && !modifiers.isCtrlDown() &&
               !modifiers.isAltDown();
    }
} // namespace

SxCenterResizePlacementTool::SxCenterResizePlacementTool(const juce::String& toolName, const juce::Image& normal,
                                                         const juce::Image& over, const juce::Image& down)
    : SxPlacementTool(toolName, normal, over, down)
{
}

SxPlacement* SxCenterResizePlacementTool::getCurrentPlacement() const
{
    // The kept pointer is not owned, so it counts only while it is still one of the owner's items;
    // code here reads the current item through this method before using it.
    return isOwnersItem(currentPlacement) ? currentPlacement : nullptr;
}

bool SxCenterResizePlacementTool::isGroupCase() const
{
    return multiSelectEnabled && getSelectedPlacements().size() >= 2;
}

void SxCenterResizePlacementTool::setSelected(bool shouldBeSelected)
{
    const std::vector<SxPlacement*> items = getPlacements();
    // Whenever the tool is selected or deselected, the front item becomes the current one unless
    // it already is; an empty list leaves everything as it was.
    if (!items.empty() && items.front() != getCurrentPlacement())
    {
        currentPlacement = items.front();
        selectPlacement(currentPlacement, false);
    }
    SxPlacementTool::setSelected(shouldBeSelected);
}

void SxCenterResizePlacementTool::showRegion(const SxBounds& region)
{
    // Without live renders the region is only repainted, and the full render waits for the
    // release.
    if (wantsLiveRender())
        renderRegion(region, true);
    else
        repaintImageArea(region);
}

// ---- Pointer

void SxCenterResizePlacementTool::documentMouseDown(const PointerEvent& event)
{
    // Two pointers are a pinch and go to the base tool. The flag then keeps the pointer that stays
    // down from starting or continuing an item drag.
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 2)
    {
        imagePinching = true;
        SxTool::documentMouseDown(event);
    }
    else if (pointers == 1 && !imagePinching)
    {
        if (isGroupCase())
            SxPlacementTool::documentMouseDown(event);
        else
            imagePress(event);
    }
}

void SxCenterResizePlacementTool::imagePress(const PointerEvent& event)
{
    // Starting from idle means that a press which grabs nothing makes the following drags and the
    // release do nothing to the item.
    imageMode = imageIdle;
    if (imageNudging || isTimerRunning(nudgeTimerId))
    {
        // A press ends the burst with its own report, now or once the running render is done.
        // Left to its timer, the burst's report would come after the drag this press starts and
        // carry the drag's result as the burst's: the undo history would hold the two steps in
        // the wrong order, and an undo of the burst would take the drag back with it.
        imageNudging = false;
        if (getHost() != nullptr && getHost()->isRenderInProgress())
            startTimer(nudgeTimerId, renderWaitMs);
        else
            finishImageBurst();
    }
    const std::vector<SxPlacement*> items = getPlacements();
    if (items.empty())
        return;
    pressCanvasPoint = event.position;
    const juce::Point<float> point = getDocument()->viewToImage(event.position);
    imageGrab = point;

    // Only selected items can be grabbed, and the first one hit in list order wins. Its corners
    // are tested before its inside, so a press near a corner scales even when it also lies within
    // the item.
    for (SxPlacement* item : items)
    {
        item->updateCorners();
        if (!item->isSelected)
            continue;
        currentPlacement = item;
        pressPlacement = lastReportedPlacement = *item;
        bool nearCorner = false;
        // The corners are compared in view pixels, so the grab distance stays the same on screen
        // at each zoom.
        for (int corner = 0; corner < 4; ++corner)
            nearCorner = nearCorner || isNearHandle(pressCanvasPoint, toView(item->getCorner(corner)));
        if (nearCorner)
        {
            imageMode = imageScale;
            imagePressAngle = angleAround(item->center, point);
            imageGrabDistance = item->center.getDistanceFrom(point);
            imagePressOrientation = item->orientation;
            break;
        }
        if (item->contains(point))
        {
            imageMode = imageMove;
            // In move mode this becomes the offset from the centre, so the item does not jump to
            // the pointer: a press at (110, 105) on an item centred at (100, 100) keeps (10, 5),
            // and a drag to (150, 120) puts the centre at (140, 115).
            imageGrab = point - item->center;
            break;
        }
    }

    // A press on an unselected item only selects it; the mode stays idle, so moving it takes
    // another press.
    if (imageMode == imageIdle)
    {
        if (SxPlacement* under = itemUnder(items, point))
        {
            selectPlacement(under, false);
            currentPlacement = under;
            getDocument()->repaintView();
        }
        else if (emptyClickDeselects)
        {
            currentPlacement = nullptr;
            selectPlacement(nullptr, false);
            getDocument()->repaintView();
        }
    }
    // The selection may just have changed, so the starting state is taken again from the item that
    // is now current.
    if (SxPlacement* current = getCurrentPlacement())
    {
        current->updateCorners();
        pressPlacement = lastReportedPlacement = *current;
    }
}

void SxCenterResizePlacementTool::documentMouseDrag(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 2)
        SxTool::documentMouseDrag(event);
    else if (pointers == 1 && !imagePinching)
    {
        if (isGroupCase())
            SxPlacementTool::documentMouseDrag(event);
        else
            imageDrag(event);
    }
}

void SxCenterResizePlacementTool::imageDrag(const PointerEvent& event)
{
    SxPlacement* current = getCurrentPlacement();
    if (imageMode == imageIdle || current == nullptr)
        return;
    ToolDocument& document = *getDocument();
    const juce::Point<float> point = document.viewToImage(event.position);
    current->updateCorners();
    // The bounds before the change are kept so that the area the item leaves is redrawn too.
    SxBounds region = current->getBounds();

    if (imageMode == imageMove)
    {
        const juce::Point<float> centre = point - imageGrab;
        const juce::Point<float> image = document.getImageSize();
        const bool outside = centre.x <= 0.0f || centre.x > image.x || centre.y <= 0.0f || centre.y > image.y;
        // A step that would take the centre outside is dropped whole, so the item stays at its
        // last accepted centre and does not slide along the edge.
        if (!keepCentreInsideImage || !outside)
            current->center = centre;
    }
    else
    {
        const juce::Point<float> c = current->center;
        const float r = c.getDistanceFrom(point);
        // Close to the centre the angle and the ratio would swing wildly, so the step is skipped
        // and the grab distance kept.
        if (r < centreTolerance)
            return;
        // The ratio runs from step to step: going from 50 to 60 pixels away scales by 1.2, and 60
        // is the base for the next step. That is why the distance is stored before the size
        // changes.
        const float ratio = imageGrabDistance > centreTolerance ? r / imageGrabDistance : 1.0f;
        imageGrabDistance = r;
        current->size *= cornerScale(ratio, current->size);
        if (!event.modifiers.isShiftDown())
            current->orientation = imagePressOrientation - (imagePressAngle - angleAround(c, point));
    }
    current->updateCorners();

    if (liveReports && callback != nullptr)
        callback->placementChanged(this, current, lastReportedPlacement, false);
    // Stored after the report, which still needs the previous step as its old state.
    lastReportedPlacement = *current;
    region.addBounds(current->getBounds());
    showRegion(grown(region, imageRegionGrowth / document.getZoom()));
}

void SxCenterResizePlacementTool::documentMouseUp(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    // One pointer left after a release means that a second one was lifted, so the event belongs to
    // the pinch.
    if (pointers == 1)
    {
        SxTool::documentMouseUp(event);
    }
    else if (pointers == 0 && !imagePinching)
    {
        if (isGroupCase())
        {
            SxPlacementTool::documentMouseUp(event);
        }
        else if (imageMode != imageIdle)
        {
            if (SxPlacement* current = getCurrentPlacement())
            {
                current->updateCorners();
                // A click that changed nothing sends no final report, but the full render below
                // still runs.
                if (callback != nullptr && !sameShape(*current, pressPlacement))
                    callback->placementChanged(this, current, pressPlacement, true);
                renderRegion(getDocument()->getImageBounds(), false);
                getDocument()->repaintView();
            }
        }
        imageMode = imageIdle;
    }
    // Cleared only when the last pointer is up; clearing it earlier would let the rest of a pinch
    // drag the item.
    if (pointers == 0)
        imagePinching = false;
}

// ---- Keys and the burst timer

bool SxCenterResizePlacementTool::documentKeyPressed(const juce::KeyPress& key)
{
    SxPlacement* current = getCurrentPlacement();
    // Keys with a modifier are left to others, and so are all keys while there is no current item.
    if (current == nullptr || !isPlain(key.getModifiers()))
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        if (callback != nullptr)
            callback->placementsDeleted(this);
        // Answers false even after the owner was told, so the key press can still travel on to
        // other handlers.
        return false;
    }
    const juce::Point<float> direction = code == juce::KeyPress::rightKey  ? juce::Point<float>(1.0f, 0.0f)
                                         : code == juce::KeyPress::leftKey ? juce::Point<float>(-1.0f, 0.0f)
                                         : code == juce::KeyPress::upKey   ? juce::Point<float>(0.0f, -1.0f)
                                         : code == juce::KeyPress::downKey ? juce::Point<float>(0.0f, 1.0f)
                                                                           : juce::Point<float>();
    if (direction.isOrigin())
        return false;

    ++imageNudgeCount;
    // The first 20 presses or repeats move by 1 image pixel, later ones by 5, so 25 in a row move
    // the item by 20 + 25 = 45.
    const float step = imageNudgeCount <= 20 ? 1.0f : 5.0f;
    // A key pressed while the timer still runs joins the burst, so the starting state is taken
    // only when neither a burst nor its timer is under way.
    if (!imageNudging && !isTimerRunning(nudgeTimerId))
        imageBurstStart = lastReportedPlacement = *current;
    const float growth = imageRegionGrowth / getDocument()->getZoom();
    current->updateCorners();
    SxBounds region = grown(current->getBounds(), growth);
    current->center += direction * step;
    current->updateCorners();
    region.addBounds(grown(current->getBounds(), growth));

    if (liveReports && callback != nullptr)
        callback->placementChanged(this, current, lastReportedPlacement, false);
    lastReportedPlacement = *current;
    showRegion(region);
    // The timer stops while keys arrive and starts again on a key release, so a held key cannot
    // end its own burst.
    stopTimer(nudgeTimerId);
    imageNudging = true;
    return true;
}

bool SxCenterResizePlacementTool::documentKeyStateChanged(bool isKeyDown)
{
    if (isKeyDown || !imageNudging)
        return false;
    // The release sets the step back to 1 pixel but does not end the burst, which lasts until the
    // timer fires.
    imageNudgeCount = 0;
    stopTimer(nudgeTimerId);
    startTimer(nudgeTimerId, imageNudgeTimerMs);
    return true;
}

void SxCenterResizePlacementTool::timerCallback(int timerId)
{
    // The timer would repeat by itself, so it is stopped first and started again only to wait for
    // a running render.
    stopTimer(timerId);
    if (timerId != nudgeTimerId)
        return;
    if (getHost() != nullptr && getHost()->isRenderInProgress())
        startTimer(nudgeTimerId, renderWaitMs);
    else
        finishImageBurst();
}

void SxCenterResizePlacementTool::finishImageBurst()
{
    stopTimer(nudgeTimerId);
    // The burst state is cleared before the owner is called and even when the item is gone, so the
    // next key starts a new burst with its own starting state.
    imageNudging = false;
    imageNudgeCount = 0;
    if (SxPlacement* current = getCurrentPlacement())
    {
        if (callback != nullptr)
            callback->placementChanged(this, current, imageBurstStart, true);
        lastReportedPlacement = *current;
    }
}
