/*
 * Lets the user select, move, turn, scale and stack items that live in an owner's list, and work
 * the small buttons around the selected one. A press settles on one item and one mode, drags apply
 * that mode and report unfinished changes, and the release runs a button's action or reports the
 * finished change. The owner may alter the list between events, so item pointers remembered from
 * an earlier event pass through liveItem before use. List order is stacking order, the last item
 * being on top, and selection is a flag on the items, from which painting derives currentIndex
 * afresh.
 */
#include "SxFunStuffPlacementTool.h"

#include "PointUtilities.h"
#include "SxKitImages.h"
#include "ToolDocument.h"

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Colour lockedGrey(0xff969696);
    const juce::Colour unlockedWhite(0xffffffff);
    const juce::Colour hoverLockedGrey(0x96969696);
    const juce::Colour hoverWhite(0x96ffffff);
    const juce::Colour itemDotRim(0xff808080);

    // The handle icons, decoded by the first paint that needs them.
    struct HandleIcons
    {
        // get() fills these by position, so their order must match its list.
        juce::Image close, clone, lock, unlock, edit, reset;

        static const HandleIcons& get()
        {
            static const HandleIcons icons {
                SxKitImages::get().getUIImage("butn_close"), SxKitImages::get().getUIImage("butn_clone"),
                SxKitImages::get().getUIImage("butn_lock"),  SxKitImages::get().getUIImage("butn_unlock"),
                SxKitImages::get().getUIImage("butn_edit"),  SxKitImages::get().getUIImage("butn_reset")
            };
            return icons;
        }
    };

    // A zero vector stays zero instead of dividing by 0, so the buttons of a collapsed top edge
    // share one point.
    juce::Point<float> unit(juce::Point<float> v)
    {
        const float length = v.getDistanceFromOrigin();
        return length > 0.0f ? v / length : juce::Point<float>();
    }

    bool isInsideImage(juce::Point<float> centre, juce::Point<float> imageSize)
    {
        return centre.x > 0.0f && centre.x <= imageSize.x && centre.y > 0.0f && centre.y <= imageSize.y;
    }
} // namespace

SxFunStuffPlacementTool::SxFunStuffPlacementTool(const juce::String& toolName, const juce::Image& normal,
                                                 const juce::Image& over, const juce::Image& down)
    : SxPlacementTool(toolName, normal, over, down)
{
}

// ---- The owner's items

std::vector<std::unique_ptr<SxFunItem>>* SxFunStuffPlacementTool::items() const
{
    // The callback takes a non-const tool, hence the cast; null means there is no callback.
    return funCallback != nullptr ? &funCallback->getItems(const_cast<SxFunStuffPlacementTool*>(this)) : nullptr;
}

// Compares addresses without looking into item, so it can be asked about an item that has since
// been deleted.
int SxFunStuffPlacementTool::indexOf(const SxFunItem* item) const
{
    const auto* list = items();
    if (list == nullptr || item == nullptr)
        return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == item)
            return static_cast<int>(i);
    return -1;
}

SxFunItem* SxFunStuffPlacementTool::liveItem(SxFunItem* item) const
{
    return indexOf(item) >= 0 ? item : nullptr;
}

SxFunItem* SxFunStuffPlacementTool::itemAt(juce::Point<float> imagePoint) const
{
    const auto* list = items();
    if (list == nullptr)
        return nullptr;
    // Unlocked items are searched first, top to bottom, then locked ones: with an unlocked A under
    // a locked B, a press on both gives A.
    for (const bool locked : { false, true })
        for (auto it = list->rbegin(); it != list->rend(); ++it)
        {
            SxFunItem& item = **it;
            item.updateCorners();
            if (item.isCurrentlyLocked == locked && item.coverageAt(imagePoint.x, imagePoint.y) != 0.0f)
                return &item;
        }
    return nullptr;
}

SxFunItem* SxFunStuffPlacementTool::findSelectedItem() const
{
    if (const auto* list = items())
        for (const auto& item : *list)
            if (item->isSelected)
                return item.get();
    return nullptr;
}

bool SxFunStuffPlacementTool::liveRender() const
{
    return funCallback == nullptr || funCallback->wantsLiveRender();
}

// ---- Selection and stacking

void SxFunStuffPlacementTool::selectItem(SxFunItem* item)
{
    auto* list = items();
    if (list == nullptr)
        return;
    for (const auto& each : *list)
    {
        each->updateCorners();
        each->isSelected = false;
    }
    // A null or unknown item gives -1, which leaves nothing selected and reports null to the owner
    // below.
    currentIndex = indexOf(item);
    if (currentIndex >= 0)
        item->isSelected = true;
    // Stacking comes before the report because it changes currentIndex, which the report then uses
    // to find the item.
    if (bringToFrontOnSelect)
        bringToFront();
    funCallback->itemSelectionChanged(this, currentIndex >= 0 ? (*list)[(size_t)currentIndex].get() : nullptr);
}

void SxFunStuffPlacementTool::bringToFront()
{
    auto* list = items();
    if (list == nullptr || currentIndex < 0 || currentIndex >= static_cast<int>(list->size()) || list->size() < 2)
        return;
    const auto from = list->begin() + currentIndex;
    // Moves the item to the end and closes the gap: [A, B, C, D] with currentIndex 1 becomes [A,
    // C, D, B] with 3. The items themselves stay at their addresses, so pointers to them remain
    // good.
    std::rotate(from, from + 1, list->end());
    currentIndex = static_cast<int>(list->size()) - 1;
}

void SxFunStuffPlacementTool::sendToBack()
{
    auto* list = items();
    if (list == nullptr || currentIndex < 0 || currentIndex >= static_cast<int>(list->size()) || list->size() < 2)
        return;
    const auto from = list->begin() + currentIndex;
    // The opposite turn: [A, B, C, D] with currentIndex 2 becomes [C, A, B, D] with 0.
    std::rotate(list->begin(), from, from + 1);
    currentIndex = 0;
}

void SxFunStuffPlacementTool::setSelected(bool shouldBeSelected)
{
    SxPlacementTool::setSelected(shouldBeSelected);
    auto* list = items();
    if (!shouldBeSelected || list == nullptr || list->empty())
        return;
    // An existing selection is kept and announced again; otherwise the first item in the list is
    // selected, which may bring it to the front.
    if (SxFunItem* selected = findSelectedItem())
        funCallback->itemSelectionChanged(this, selected);
    else
        selectItem(list->front().get());
}

void SxFunStuffPlacementTool::itemsReplaced()
{
    SxPlacementTool::itemsReplaced();
    hoveredItem = nullptr;
}

// ---- Handle geometry

bool SxFunStuffPlacementTool::isItemWideEnough(SxFunItem& item) const
{
    // Corners 0 and 2 end the top edge. The length is in view pixels, so zooming out can hide the
    // buttons beside the close button.
    const auto c = viewCorners(item);
    return c[0].getDistanceFrom(c[2]) >= wideEnoughEdge;
}

juce::Point<float> SxFunStuffPlacementTool::getItemHandlePoint(SxFunItem& item, int type) const
{
    const auto c = viewCorners(item);
    const juce::Point<float> top = (c[0] + c[2]) * 0.5f;
    const juce::Point<float> u = unit(c[2] - c[0]);
    // The close button counts even when it is not shown. Three buttons stand at -handleSpacing, 0
    // and +handleSpacing from the top edge's middle, two at half that to either side.
    const int count =
        1 + static_cast<int>(item.showsEditHandle || item.showsLockHandle) + static_cast<int>(item.showsCloneHandle);
    const float half = handleSpacing * 0.5f;
    switch (type)
    {
    case closeHandle:
        // On a narrow item the close button takes the middle, since the buttons beside it are
        // neither drawn nor hit there.
        if (count == 2 && c[0].getDistanceFrom(c[2]) >= wideEnoughEdge)
            return item.showsCloneHandle ? top - u * half : top + u * half;
        return top;
    case editOrLockHandle:
        return top - u * (count == 3 ? handleSpacing : half);
    case cloneHandle:
        return top + u * (count == 3 ? handleSpacing : half);
    case resetHandle:
        return (c[1] + c[3]) * 0.5f;
    default:
        return top;
    }
}

juce::Point<float> SxFunStuffPlacementTool::rotationHandlePoint(SxFunItem& item) const
{
    // At orientation 0 the axis is (0, 1), straight down. With size.y 200 and zoom 0.5 the handle
    // stands 50 + 25 = 75 view pixels from the centre; the 25 do not scale with the zoom.
    const juce::Point<float> axis(static_cast<float>(std::sin(item.orientation)),
                                  static_cast<float>(std::cos(item.orientation)));
    return toView(item.center) + axis * (getDocument()->getZoom() * item.size.y * 0.5f + 25.0f);
}

// ---- Hover

void SxFunStuffPlacementTool::documentMouseMove(const PointerEvent& event)
{
    const auto* list = items();
    if (list == nullptr || list->empty())
        return;
    ToolDocument& document = *getDocument();
    pressCanvasPoint = event.position;
    pressImagePoint = document.viewToImage(event.position);
    SxFunItem* old = liveItem(hoveredItem);
    hoveredItem = itemAt(pressImagePoint);
    if (old == hoveredItem)
        return;
    SxBounds changed = SxBounds::emptyValue();
    // Takes in both items, so the old outline is wiped as the new one appears.
    for (SxFunItem* item : { old, hoveredItem })
        if (item != nullptr)
            changed.addBounds(item->getBounds());
    if (changed.isEmpty())
        return;
    changed.expand(hoverRegionGrowth(document.getZoom()));
    repaintImageArea(changed);
}

// ---- Press

void SxFunStuffPlacementTool::documentMouseDown(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 2)
    {
        // Stays set until the last pointer lifts, so the finger left over from a pinch starts no
        // edit.
        itemPinching = true;
        SxTool::documentMouseDown(event);
        return;
    }
    if (pointers != 1 || itemPinching)
        return;
    mode = noEditMode;
    auto* list = items();
    if (list == nullptr || list->empty())
        return;
    pressCanvasPoint = event.position;
    pressImagePoint = getDocument()->viewToImage(event.position);
    currentItem = findSelectedItem();

    SxFunItem* pressed = nullptr;
    for (const auto& owned : *list)
    {
        SxFunItem& item = *owned;
        item.updateCorners();
        if (!item.isSelected)
            continue;
        currentItem = &item;
        // The placement before the edit: drags and the release pass it to the owner, and the
        // release uses it to tell a click from a move.
        pressPlacement = item;
        const auto c = viewCorners(item);
        const bool nearCorner = std::any_of(
            c.begin(), c.end(), [this](juce::Point<float> corner) { return isNearHandle(pressCanvasPoint, corner); });
        const bool nearHandle = isNearHandle(pressCanvasPoint, getItemHandlePoint(item, closeHandle)) ||
                                isNearHandle(pressCanvasPoint, getItemHandlePoint(item, cloneHandle)) ||
                                isNearHandle(pressCanvasPoint, getItemHandlePoint(item, editOrLockHandle)) ||
                                isNearHandle(pressCanvasPoint, getItemHandlePoint(item, resetHandle)) ||
                                (!uniformScaling && isNearHandle(pressCanvasPoint, rotationHandlePoint(item)));
        // A coarse test that also takes in the spots of hidden buttons; classifyPress then sorts
        // out what really responds.
        if (nearCorner || nearHandle || item.coverageAt(pressImagePoint.x, pressImagePoint.y) != 0.0f)
        {
            pressed = &item;
            break;
        }
    }
    if (pressed != nullptr)
        classifyPress(*pressed);
    // Also reached when classifyPress found no use for the press. The mode stays noEditMode here,
    // so the press that selects an item does not move it.
    if (mode == noEditMode)
        selectByHitTest();

    if (currentItem != nullptr && (mode == moveItemMode || mode == scaleItemMode) && liveRender())
        renderRegion(getDocument()->getImageBounds(), true);
}

void SxFunStuffPlacementTool::classifyPress(SxFunItem& item)
{
    const juce::Point<float> at = pressCanvasPoint;
    const auto c = viewCorners(item);
    const float dC0 = at.getDistanceFrom(c[0]), dC1 = at.getDistanceFrom(c[1]);
    const float dC2 = at.getDistanceFrom(c[2]), dC3 = at.getDistanceFrom(c[3]);
    const float dM = at.getDistanceFrom(toView(item.center));
    const float dR = at.getDistanceFrom(rotationHandlePoint(item));
    const float dClose = at.getDistanceFrom(getItemHandlePoint(item, closeHandle));
    const float dEdit = at.getDistanceFrom(getItemHandlePoint(item, editOrLockHandle));
    const float dClone = at.getDistanceFrom(getItemHandlePoint(item, cloneHandle));
    const float dReset = at.getDistanceFrom(getItemHandlePoint(item, resetHandle));

    // Edit, clone and reset are left out of d: a corner within reach can win over them even when
    // they are nearer, while it has to be as near as the close button.
    float d = std::min({ std::min(5000.0f, dC0), dC2, dC1, dC3, dClose });
    // On a small item the centre joins in so that it can still be moved: with a corner 12 pixels
    // away and the centre 8, d is 8, the corner test fails and the press goes on toward
    // moveItemMode.
    if (c[0].getDistanceFrom(c[3]) < 50.0f)
        d = std::min(d, dM);
    if (!uniformScaling)
        d = std::min(d, dR);

    const float r = handleHitRadius;
    const bool locked = item.isCurrentlyLocked;
    const bool wide = isItemWideEnough(item);
    const bool cornerNear = std::min({ dC0, dC1, dC2, dC3 }) < r;
    const bool rotationNear = !uniformScaling && dR < r;
    const bool nearestIsCornerOrRotation = d == dC0 || d == dC2 || d == dC1 || d == dC3 || d == dR;
    // The order of the tests is the priority. A locked item can't be scaled, reset or moved, but
    // its close, lock, edit and clone buttons still respond.
    if (!locked && (cornerNear || rotationNear) && nearestIsCornerOrRotation)
    {
        mode = scaleItemMode;
        dragStartAngle = angleAround(item.center, pressImagePoint);
        dragLastDistance = item.center.getDistanceFrom(pressImagePoint);
        dragStartOrientation = static_cast<float>(item.orientation);
        // The first corner within reach in the order 0, 2, 3, 1; 4, the rotation handle, is left
        // when there is no such corner.
        dragHandle = dC0 < r ? 0 : dC2 < r ? 2 : dC3 < r ? 3 : dC1 < r ? 1 : 4;
    }
    else if (item.showsCloseHandle && dClose < r && d == dClose)
        mode = closeHandleMode;
    else if (dEdit < r && item.showsLockHandle && wide)
        mode = lockHandleMode;
    else if (dEdit < r && item.showsEditHandle && wide)
        mode = editHandleMode;
    else if (dClone < r && item.showsCloneHandle && wide)
        mode = cloneHandleMode;
    else if (dReset < r && !locked && item.showsResetHandle)
        mode = resetHandleMode;
    else if (!locked && item.coverageAt(pressImagePoint.x, pressImagePoint.y) != 0.0f)
    {
        mode = moveItemMode;
        // From here on this is the offset from the centre to the press, which dragStep subtracts:
        // centre (200, 100) pressed at (210, 105) gives (10, 5), and a pointer at (260, 155) puts
        // the centre at (250, 150).
        pressImagePoint -= item.center;
    }
    else
        mode = noEditMode;
}

void SxFunStuffPlacementTool::selectByHitTest()
{
    currentItem = itemAt(pressImagePoint);
    selectItem(currentItem);
    getDocument()->repaintView();
}

// ---- Drag

void SxFunStuffPlacementTool::documentMouseDrag(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 2)
    {
        SxTool::documentMouseDrag(event);
        return;
    }
    const auto* list = items();
    SxFunItem* item = liveItem(currentItem);
    if (pointers != 1 || itemPinching || list == nullptr || list->empty() || mode == noEditMode || item == nullptr)
        return;
    const SxBounds before = item->getBounds();
    dragStep(*item, getDocument()->viewToImage(event.position), event.modifiers.isShiftDown());

    SxBounds region = before;
    region.addBounds(item->getBounds());
    // The margin is in view pixels: 25 at zoom 0.5 is 50 image pixels. It is wider when the
    // rotation handle, which stands outside the item, is in use.
    region = grown(region, (uniformScaling ? 25.0f : 75.0f) / getDocument()->getZoom());
    funCallback->itemChanged(this, item, pressPlacement, region, false);
    if (liveRender())
        renderRegion(region, true);
    else
        repaintImageArea(region);
}

void SxFunStuffPlacementTool::dragStep(SxFunItem& item, juce::Point<float> p, bool shift)
{
    if (mode == moveItemMode)
    {
        const juce::Point<float> centre = p - pressImagePoint;
        // A refused centre leaves both coordinates as they were, so the item halts where it last
        // fitted.
        if (isFinitePoint(centre) && isInsideImage(centre, getDocument()->getImageSize()))
            item.center = centre;
    }
    else if (mode == scaleItemMode)
    {
        const float r = item.center.getDistanceFrom(p);
        // With uniform scaling a corner scales and turns at once, and Shift stops the turning;
        // otherwise turning belongs to handle 4.
        const bool turns = uniformScaling ? !shift : dragHandle == 4;
        if (!(r >= centreTolerance))
            return; // no angle or distance to work with at the centre
        if (uniformScaling)
        {
            // The ratio is relative to the previous step, so dragLastDistance must follow:
            // distances 100, 110 and 121 give 1.1 and 1.1, not 1.1 and 1.21.
            const float s = cornerScale(r / dragLastDistance, item.size);
            item.size *= s;
            dragLastDistance = r;
        }
        else if (dragHandle < 4)
        {
            item.resizeByHandle(dragHandle, p, shift, { 15.0f, 15.0f });
        }
        // Computed from the press, so the steps add up no error: orientation 0.2 and angle 1.0 at
        // the press, 1.5 now, give 0.7.
        if (turns)
            item.orientation = dragStartOrientation - (dragStartAngle - angleAround(item.center, p));
    }
    item.updateCorners();
}

// ---- Release

void SxFunStuffPlacementTool::documentMouseUp(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 1)
        SxTool::documentMouseUp(event);
    if (pointers > 0 || itemPinching)
    {
        if (pointers == 0)
            itemPinching = false;
        mode = noEditMode;
        return;
    }
    SxFunItem* item = liveItem(currentItem);
    if (item == nullptr || funCallback == nullptr)
    {
        mode = noEditMode;
        return;
    }
    // Buttons act on release and without a drag, so sliding away from a pressed one cancels it.
    const bool still = !event.dragged;
    switch (mode)
    {
    case closeHandleMode:
        // The owner may delete the item in this call, so it is not touched afterwards.
        if (still)
            funCallback->closeClicked(item);
        break;
    case editHandleMode:
        if (still)
            item->showEditorCallOut();
        break;
    case resetHandleMode:
        if (still)
            funCallback->resetClicked(item);
        break;
    case cloneHandleMode:
        if (still)
            cloneItem(*item);
        break;
    case lockHandleMode:
        if (still)
        {
            item->toggleLocked();
            getDocument()->repaintView();
        }
        break;
    case moveItemMode:
        // A press that hardly shifted the centre counts as a click on the item and sends no
        // finished-change report; the 10 is in image pixels.
        if (still && item->center.getDistanceFrom(pressPlacement.center) < 10.0f)
        {
            item->itemClicked(event);
            renderRegion(getDocument()->getImageBounds(), false);
            mode = noEditMode;
            break;
        }
        [[fallthrough]];
    case scaleItemMode:
        // The last argument marks the change as finished; drags pass false.
        funCallback->itemChanged(this, item, pressPlacement, item->getBounds(), true);
        renderRegion(getDocument()->getImageBounds(), false);
        mode = noEditMode;
        break;
    default:
        mode = noEditMode;
        break;
    }
}

void SxFunStuffPlacementTool::cloneItem(SxFunItem& original)
{
    auto& list = *items();
    original.isSelected = false;
    std::unique_ptr<SxFunItem> clone = original.createInstance();
    clone->copyFrom(original);
    clone->isSelected = true;
    clone->center += { cloneOffset, cloneOffset };
    clone->updateCorners();
    // Taken before the move empties clone; the item stays at this address when the list grows.
    SxFunItem* added = clone.get();
    list.push_back(std::move(clone));
    currentIndex = static_cast<int>(list.size()) - 1;
    funCallback->itemSelectionChanged(this, added);
    const SxBounds bounds = added->getBounds();
    funCallback->itemChanged(this, added, *added, bounds, true);
    renderRegion(bounds, false);
    // Saved after the list and the owner are up to date, so that the state can include the clone.
    if (getHost() != nullptr)
        getHost()->saveUndoState();
    getDocument()->repaintView();
}

// ---- Drawing

void SxFunStuffPlacementTool::paintOverImage(juce::Graphics& g, const SxBounds& imageArea)
{
    if (getHost() != nullptr && getHost()->isRenderInProgress() && !drawDuringFullRender)
        return;
    const auto* list = items();
    if (list == nullptr || list->empty())
        return;
    SxFunItem* hovered = liveItem(hoveredItem);
    for (const auto& owned : *list)
    {
        SxFunItem& item = *owned;
        const auto c = viewCorners(item);
        if (item.isSelected)
            continue;
        if (outlineAllItems)
        {
            g.setColour(item.isCurrentlyLocked ? lockedGrey : unlockedWhite);
            paintOutline(g, c, 2.0f);
        }
        else if (&item == hovered && hoverOutline)
        {
            g.setColour(item.isCurrentlyLocked ? hoverLockedGrey : hoverWhite);
            paintOutline(g, c, 1.1f);
        }
    }
    // Index 0 stands in when nothing is selected, which is why current.isSelected is tested below;
    // with several flags set the last one counts.
    currentIndex = 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i]->isSelected)
            currentIndex = static_cast<int>(i);
    SxFunItem& current = *(*list)[(size_t)currentIndex];
    if (current.isSelected)
        paintSelectedItem(g, imageArea, current);
    funCallback->paintOverlay(this, g, getDocument()->getViewComponent());
}

void SxFunStuffPlacementTool::paintSelectedItem(juce::Graphics& g, const SxBounds& imageArea, SxFunItem& item)
{
    const auto c = viewCorners(item);
    const juce::Colour shade = item.isCurrentlyLocked ? lockedGrey : unlockedWhite;
    g.setColour(shade);
    paintOutline(g, c, 2.0f);
    // With uniform scaling the corners do the turning, so there is no separate handle.
    if (!uniformScaling)
        paintRotationHandle(g, imageArea, &item);

    const HandleIcons& icons = HandleIcons::get();
    const bool wide = isItemWideEnough(item);
    if (item.showsCloseHandle)
        paintIcon(g, icons.close, getItemHandlePoint(item, closeHandle));
    if (item.showsCloneHandle && wide)
        paintIcon(g, icons.clone, getItemHandlePoint(item, cloneHandle));
    // Width and lock-before-edit are decided as in classifyPress, so the button seen at this spot
    // is the one that responds; a change must go into both.
    if (item.showsLockHandle && wide)
        paintIcon(g, item.isCurrentlyLocked ? icons.lock : icons.unlock, getItemHandlePoint(item, editOrLockHandle));
    else if (item.showsEditHandle && wide)
        paintIcon(g, icons.edit, getItemHandlePoint(item, editOrLockHandle));
    if (item.showsResetHandle)
        paintIcon(g, icons.reset, getItemHandlePoint(item, resetHandle));

    // Drawn last so that the corner and centre dots lie over the outline and icons; 14 inside 16
    // leaves a rim of one pixel.
    paintDots(g, { c[0], c[2], c[1], c[3], toView(item.center) }, itemDotRim, 16.0f, shade, 14.0f);
}
