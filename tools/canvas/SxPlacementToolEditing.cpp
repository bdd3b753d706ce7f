// The editing half of SxPlacementTool: pointer gestures, keys and the nudge timer.
#include "SxPlacementTool.h"

#include "ToolDocument.h"

#include <algorithm>
#include <array>
#include <cmath>

// Turns pointer gestures and arrow keys into changes to the selected items and reports them to the
// owner. A press stores a mode together with the starting point, angle, distance and placement;
// drag steps read that state, so they depend on the press having run first. The selection count at
// each event picks the path: one item is edited directly, while two or more follow changes made to
// the group frame. Nudging keeps separate state, with item pointers and starting copies held in
// parallel vectors until the timer or a delete ends the burst.
int SxPlacementTool::rememberedIndex = -1;

namespace
{
    // Margins in view pixels around a changed region, leaving room for handles and outlines that
    // lie outside the bounds. Each use divides them by the zoom because regions are in image
    // pixels: 50 becomes 25 at zoom 2.
    constexpr float groupRegionGrowth = 95.0f;
    constexpr float pieceRegionGrowth = 50.0f;

    // Corner modes are the corner indices themselves, so groupPress can store a corner number
    // straight into the mode.
    bool isCornerMode(int mode)
    {
        return mode >= 0 && mode <= 3;
    }
    bool isEdgeMode(int mode)
    {
        return mode >= 20 && mode <= 23;
    }
    bool isActionMode(int mode)
    {
        return mode >= 100 && mode <= 102;
    }

    // resizeByHandle's edge handle for an edge mode: top, bottom, right, left.
    int edgeHandleOf(int mode)
    {
        // The numbering is not in step: mode 23 gives handle 6, and mode 22 falls through to 7.
        // Any other value also gives 7, so callers check isEdgeMode first.
        switch (mode)
        {
        case 20:
            return 4;
        case 21:
            return 5;
        case 23:
            return 6;
        default:
            return 7;
        }
    }

    // JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS, so one test serves
    // each platform.
    bool isCtrl(const juce::ModifierKeys& modifiers)
    {
        return modifiers.isCommandDown();
    }

    std::vector<SxPlacement> copiesOf(const std::vector<SxPlacement*>& items)
    {
        std::vector<SxPlacement> copies;
        for (const SxPlacement* item : items)
            copies.push_back(*item);
        return copies;
    }
} // namespace

// ---- Shared helpers

bool SxPlacementTool::sameShape(const SxPlacement& a, const SxPlacement& b)
{
    // The comparison is exact, without a tolerance. The release uses it to leave out the final
    // report when a gesture ends just where it began.
    return a.center == b.center && a.size == b.size && a.orientation == b.orientation;
}

// The two terms meet at zoom 1, where both are 5. At zoom 0.5 the second wins with 8 against 2.5;
// at zoom 2 the first wins with 10 against 3.5.
float SxPlacementTool::hoverRegionGrowth(float zoom)
{
    // A piece's corners lie up to 2 image pixels past its whole-pixel bounds; the 1.1-pixel line
    // drawn through them, its smoothed edge and the repaint's whole-pixel rounding reach 3 view
    // pixels further. Below zoom 1, 5 x zoom alone left the outline's last column on the canvas.
    return std::max(5.0f * zoom, 2.0f + 3.0f / zoom);
}

SxBounds SxPlacementTool::grown(SxBounds box, float amount)
{
    if (!box.isEmpty())
        box.expand(amount);
    return box;
}

// The arguments are x first, then y, so zero points along positive y and a point straight towards
// positive x gives a quarter turn, about 1.57. The corner steps only use differences between two
// such angles.
float SxPlacementTool::angleAround(juce::Point<float> c, juce::Point<float> p)
{
    return std::atan2(p.x - c.x, p.y - c.y);
}

bool SxPlacementTool::wantsLiveRender()
{
    return callback == nullptr || callback->wantsPreviewRender(this);
}

void SxPlacementTool::repaintImageArea(const SxBounds& box)
{
    // A document is required here, as there is no null check. The box is scaled by the zoom and
    // then shifted by the document's offset to reach view pixels.
    ToolDocument& document = *getDocument();
    const float zoom = document.getZoom();
    const float left = box.left * zoom + document.getOffsetX();
    const float top = box.top * zoom + document.getOffsetY();
    const float right = box.right * zoom + document.getOffsetX();
    const float bottom = box.bottom * zoom + document.getOffsetY();
    document.repaintViewArea({ static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1.0f),
                               static_cast<int>(bottom - top + 1.0f) });
}

void SxPlacementTool::renderRegion(const SxBounds& region, bool interactive)
{
    // Without a host the request is dropped. Drag steps and nudges pass interactive as true; the
    // release and the end of a nudge burst pass false.
    if (getHost() != nullptr)
        getHost()->renderPreviewRegion(region, interactive);
}

float SxPlacementTool::cornerScale(float ratio, juce::Point<float> extent) const
{
    if (!std::isfinite(ratio) || ratio <= 0.0f)
        return 1.0f;
    // Growth skips the size checks, so an item already below the floor can still be enlarged.
    if (ratio >= 1.0f)
        return ratio;
    // At zoom 1 the floor is 3 * 15 = 45 image pixels. An extent of 100 x 60 may then shrink by
    // 0.5, to a longer side of 50, but a ratio of 0.4 would give 40 and is answered with 1. At
    // zoom 2, 7.5 is cut to 7 and the floor is 21. Far zoomed in, the cast gives 0 and the floor
    // of 1 takes over.
    const float floor = juce::jmax(1.0f, 3.0f * static_cast<float>(static_cast<int>(15.0f / getDocument()->getZoom())));
    const bool tooSmall =
        juce::jmax(extent.x, extent.y) * ratio < floor || juce::jmin(extent.x, extent.y) * ratio < 1.0f;
    return tooSmall ? 1.0f : ratio;
}

juce::Point<float> SxPlacementTool::minimumSize() const
{
    if (callback == nullptr)
        return { 50.0f, 50.0f };
    const auto [width, height] = callback->getMinimumPlacementSize();
    return { width, height };
}

SxPlacement* SxPlacementTool::itemUnder(const std::vector<SxPlacement*>& items, juce::Point<float> point)
{
    // The end of the list counts as the top, so the search runs backwards and the last of several
    // overlapping items wins. Corners are recomputed first because contains is asked right after.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        (*it)->updateCorners();
        if ((*it)->contains(point))
            return *it;
    }
    return nullptr;
}

SxPlacement* SxPlacementTool::currentItem(const std::vector<SxPlacement*>& items) const
{
    // Picks the selected item nearest the end of the list without reading currentIndex. Callers
    // derive currentIndex from the result, which keeps the index right when the owner has
    // reordered its items.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
        if (items[static_cast<size_t>(i)]->isSelected)
            return items[static_cast<size_t>(i)];
    return nullptr;
}

// ---- Pointer events

void SxPlacementTool::documentMouseDown(const PointerEvent& event)
{
    // This also runs for a second pointer, so an edit begun with the first one stops as soon as
    // the pinch starts.
    mode = idleMode;
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 1 && !pinching)
    {
        editingPress(event);
    }
    else if (pointers == 2)
    {
        pinching = true;
        SxTool::documentMouseDown(event);
    }
}

void SxPlacementTool::documentMouseDrag(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 2)
    {
        SxTool::documentMouseDrag(event);
        return;
    }
    // After one finger of a pinch lifts, the other may still move. Ignoring it until all pointers
    // are up keeps the end of a pinch from dragging an item.
    if (pointers != 1 || pinching)
        return;
    const juce::Point<float> point = getDocument()->viewToImage(event.position);
    const bool shift = event.modifiers.isShiftDown();
    if (mode == rubberBandMode)
        rubberBandDrag(point);
    else if (getSelectedPlacements().size() >= 2)
        groupDrag(point, shift);
    else
        singlePieceDrag(point, shift);
}

void SxPlacementTool::documentMouseUp(const PointerEvent& event)
{
    const size_t pointers = getDocument()->getActivePointers().size();
    if (pointers == 0 && !pinching)
        editingRelease(event);
    else if (pointers == 1)
        SxTool::documentMouseUp(event);
    // The reset has to follow editingRelease, which still reads the mode to know which gesture has
    // ended.
    if (pointers == 0)
    {
        pinching = false;
        mode = idleMode;
    }
}

// ---- Press

void SxPlacementTool::editingPress(const PointerEvent& event)
{
    const std::vector<SxPlacement*> items = getPlacements();
    pressCanvasPoint = event.position;
    pressPoint = getDocument()->viewToImage(event.position);
    if (rubberBandEnabled && !hitTestPlacements(pressPoint))
    {
        mode = rubberBandMode;
        // Both corners start at the press, so the first drag step has a valid old box and a
        // release without any drag tests a box of zero size.
        rubberBandAnchor = rubberBandCorner = pressPoint;
        return;
    }
    const bool ctrl = isCtrl(event.modifiers);
    const size_t selected = getSelectedPlacements().size();
    // Ctrl with one item already selected goes to groupPress, as that is where a second item can
    // be added. Without Ctrl the group path needs at least two selected items, and with multiple
    // selection off it is not used at all.
    if (!multiSelectEnabled || (ctrl && selected == 0) || (!ctrl && selected <= 1))
        singlePiecePress(items);
    else
        groupPress(items, ctrl);
}

void SxPlacementTool::singlePiecePress(const std::vector<SxPlacement*>& items)
{
    const juce::Point<float> press = pressCanvasPoint;
    const auto near = [press](juce::Point<float> handle, float radius)
    { return press.getDistanceFrom(handle) < radius; };
    // Selected items are tried from the top of the list down, and the first whose handle or body
    // takes the press wins. The press state is overwritten for each one tried, so it ends up
    // belonging to the winner.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
    {
        SxPlacement& piece = *items[static_cast<size_t>(i)];
        piece.updateCorners();
        if (!piece.isSelected)
            continue;
        pressPlacement = lastStepPlacement = piece;
        std::array<juce::Point<float>, 4> c;
        for (size_t k = 0; k < 4; ++k)
            c[k] = toView(piece.getCorner(static_cast<int>(k)));
        const juce::Point<float> centre = toView(piece.center);

        int found = idleMode;
        // The order settles overlaps. The centre comes first, so an item small enough for its
        // handles to crowd together can still be moved. The second action handle is tested twice:
        // within 7.5 pixels it beats the corners, but between 7.5 and 15 a corner or edge in reach
        // goes first.
        if (near(centre, handleHitRadius))
            found = moveMode;
        else if (secondActionHandleEnabled && near(getHandleLayout(piece, 0), handleHitRadius * 0.5f))
            found = 101;
        else if (near(c[0], handleHitRadius))
            found = 0;
        else if (near(c[2], handleHitRadius))
            found = 2;
        else if (near(c[3], handleHitRadius))
            found = 3;
        else if (near(c[1], handleHitRadius))
            found = 1;
        else if (edgeHandlesEnabled && near(midpoint(c[0], c[2]), handleHitRadius))
            found = 20;
        else if (edgeHandlesEnabled && near(midpoint(c[1], c[3]), handleHitRadius))
            found = 21;
        else if (edgeHandlesEnabled && near(midpoint(c[0], c[1]), handleHitRadius))
            found = 23;
        else if (edgeHandlesEnabled && near(midpoint(c[2], c[3]), handleHitRadius))
            found = 22;
        else if (secondActionHandleEnabled && near(getHandleLayout(piece, 0), handleHitRadius))
            found = 101;
        else if (firstActionHandleEnabled && near(getHandleLayout(piece, 1), handleHitRadius))
            found = 100;
        else if (thirdActionHandleEnabled && near(getHandleLayout(piece, 2), handleHitRadius))
            found = 102;
        else if (piece.contains(pressPoint))
            found = moveMode;

        pressOrientation = piece.orientation;
        pressAngle = angleAround(piece.center, pressPoint);
        // Keeps the item from jumping its centre to the pointer. With the centre at (100, 100) and
        // a press at (90, 95) the offset is (10, 5), so a drag to (120, 95) puts the centre at
        // (130, 100).
        grabOffset = piece.center - pressPoint;
        grabDistance = piece.center.getDistanceFrom(pressPoint);
        mode = found;
        if (mode != idleMode)
        {
            currentIndex = i;
            return;
        }
    }

    // No selected item took the press, so it only selects what lies under it. The mode stays idle,
    // and a drag that follows moves nothing until the next press.
    if (SxPlacement* under = itemUnder(items, pressPoint))
    {
        selectPlacement(under, false);
        pressPlacement = lastStepPlacement = *under;
        getDocument()->repaintView();
        return;
    }
    if (!emptyClickDeselects)
        return;
    if (rememberedIndex < 0)
        rememberedIndex = currentIndex;
    // Empty clicks alternate between clearing the selection and restoring it. With index 2
    // current, the first click remembers 2 and sets -1; the next selects item 2 again, or item 0
    // if the list has become too short.
    if (currentIndex >= 0)
    {
        rememberedIndex = currentIndex;
        currentIndex = -1;
        selectPlacement(nullptr, false);
    }
    else if (!items.empty())
    {
        currentIndex = rememberedIndex < static_cast<int>(items.size()) ? juce::jmax(0, rememberedIndex) : 0;
        selectPlacement(items[static_cast<size_t>(currentIndex)], false);
    }
    getDocument()->repaintView();
}

void SxPlacementTool::groupPress(const std::vector<SxPlacement*>& items, bool ctrl)
{
    if (ctrl)
    {
        // Selected items are checked before the topmost one, so Ctrl takes a selected item out of
        // the selection even when an unselected item covers it.
        for (SxPlacement* item : getSelectedPlacements())
        {
            item->updateCorners();
            if (item->contains(pressPoint))
            {
                selectPlacement(item, true);
                return;
            }
        }
        clickStep(items, ctrl);
        return;
    }

    groupFrame.updateCorners();
    // Two copies with different lives: pressGroupFrame stays as it is for the final report, while
    // previousGroupFrame advances with each drag step.
    pressGroupFrame = previousGroupFrame = groupFrame;
    const juce::Point<float> press = pressCanvasPoint;
    std::array<float, 4> cornerDistance;
    for (size_t k = 0; k < 4; ++k)
        cornerDistance[k] = press.getDistanceFrom(toView(groupFrame.getCorner(static_cast<int>(k))));
    const std::array<juce::Point<float>, 4> edges {
        midpoint(toView(groupFrame.getCorner(0)), toView(groupFrame.getCorner(2))),
        midpoint(toView(groupFrame.getCorner(1)), toView(groupFrame.getCorner(3))),
        midpoint(toView(groupFrame.getCorner(0)), toView(groupFrame.getCorner(1))),
        midpoint(toView(groupFrame.getCorner(2)), toView(groupFrame.getCorner(3)))
    };
    // Listed in the order of the edges array above, which is why 23 comes before 22. Change both
    // together.
    const int edgeModes[4] = { 20, 21, 23, 22 };
    const float centreDistance = press.getDistanceFrom(toView(groupFrame.center));
    // A disabled handle gets a huge distance, so the later comparisons fail without testing the
    // flag again.
    const float secondDistance =
        secondActionHandleEnabled ? press.getDistanceFrom(getHandleLayout(groupFrame, 0)) : 1.0e9f;
    groupFrame.updateCorners();

    const bool cornerNear =
        std::any_of(cornerDistance.begin(), cornerDistance.end(), [](float d) { return d < handleHitRadius; });
    const bool covers = groupFrame.contains(pressPoint);
    const auto nearEdge = [press](juce::Point<float> edge) { return press.getDistanceFrom(edge) < handleHitRadius; };
    const bool edgeNear = std::any_of(edges.begin(), edges.end(), nearEdge);
    if (!cornerNear && secondDistance >= handleHitRadius && !covers && !edgeNear)
    {
        clickStep(items, ctrl);
        return;
    }

    const float nearestCorner =
        std::min({ 5000.0f, cornerDistance[0], cornerDistance[1], cornerDistance[2], cornerDistance[3] });
    // On a tiny frame the corner radius would cover the middle as well. A 20 x 20 pixel frame has
    // its corners about 14 pixels from the centre, inside the radius of 15, yet a press on the
    // centre is nearer to it and skips the corners. With the frame's edge handles off it becomes a
    // move.
    const bool smallFrame = toView(groupFrame.getCorner(0)).getDistanceFrom(toView(groupFrame.getCorner(3))) < 50.0f;
    const bool centreNearer = smallFrame && centreDistance < nearestCorner;

    if (secondDistance < 7.0f)
    {
        mode = 101;
        return;
    }
    if (cornerNear && !centreNearer)
    {
        pressAngle = angleAround(groupFrame.center, pressPoint);
        grabDistance = groupFrame.center.getDistanceFrom(pressPoint);
        pressOrientation = groupFrame.orientation;
        // The first corner within the radius in this order is taken, even if a later one is
        // nearer. One is sure to match, because cornerNear was already true.
        const int order[4] = { 0, 2, 3, 1 };
        for (const int corner : order)
            if (cornerDistance[static_cast<size_t>(corner)] < handleHitRadius)
            {
                mode = corner;
                return;
            }
    }
    if (edgeHandlesEnabled && groupFrameHandles)
        for (size_t k = 0; k < 4; ++k)
            if (nearEdge(edges[k]))
            {
                mode = edgeModes[k];
                return;
            }
    // The wider radius of the second action handle counts only after corners and edges. A press
    // just outside the frame near an edge whose handle is off ends as an ordinary click.
    if (secondDistance < handleHitRadius)
        mode = 101;
    else if (covers)
        mode = moveMode;
    else
        clickStep(items, ctrl);
}

void SxPlacementTool::clickStep(const std::vector<SxPlacement*>& items, bool ctrl)
{
    mode = idleMode;
    if (SxPlacement* under = itemUnder(items, pressPoint))
    {
        selectPlacement(under, ctrl);
        getDocument()->repaintView();
    }
    else if (!ctrl && emptyClickDeselects)
    {
        // With Ctrl held an empty click leaves the selection alone, so a missed Ctrl click does
        // not lose the group.
        currentIndex = -1;
        selectPlacement(nullptr, false);
        getDocument()->repaintView();
    }
}

// ---- Drag

void SxPlacementTool::rubberBandDrag(juce::Point<float> point)
{
    const auto bandBox = [this](juce::Point<float> corner)
    {
        return SxBounds(std::min(rubberBandAnchor.x, corner.x), std::min(rubberBandAnchor.y, corner.y),
                        std::max(rubberBandAnchor.x, corner.x), std::max(rubberBandAnchor.y, corner.y));
    };
    // The old band is joined with the new one so that the repaint also erases the previous outline
    // when the band shrinks.
    SxBounds region = bandBox(rubberBandCorner);
    rubberBandCorner = point;
    region.addBounds(bandBox(rubberBandCorner));
    region.expand(pieceRegionGrowth / getDocument()->getZoom());
    repaintImageArea(region);
}

void SxPlacementTool::groupDrag(juce::Point<float> point, bool shift)
{
    if (mode == idleMode || isActionMode(mode))
        return;
    const std::vector<SxPlacement*> selected = getSelectedPlacements();
    // Copied before anything changes, in the same order as the pointers, so observers can compare
    // each item with its state before the step.
    const std::vector<SxPlacement> copies = copiesOf(selected);
    groupFrame.updateCorners();
    const SxPlacement frameBefore = groupFrame;
    SxBounds region = groupFrame.getBounds();

    const auto tell = [&](bool moved)
    {
        for (PlacementDragObserver* observer : dragObservers)
            if (moved ? observer->groupMoved(selected, copies, groupFrame, frameBefore)
                      : observer->groupTransformed(selected, copies, groupFrame, frameBefore))
                break;
    };

    if (mode == moveMode)
    {
        const juce::Point<float> d = point - pressPoint;
        for (SxPlacement* item : selected)
        {
            item->center += d;
            item->updateCorners();
        }
        groupFrame.center += d;
        tell(true);
        groupFrame.updateCorners();
        // The move is measured from the previous step. A press at x 10 dragged to 15 and then 18
        // adds 5 and then 3; without this line the second step would add 8.
        pressPoint = point;
    }
    else if (isCornerMode(mode) || isEdgeMode(mode))
    {
        if (isCornerMode(mode))
        {
            const juce::Point<float> c = groupFrame.center;
            const float r = c.getDistanceFrom(point);
            if (r < centreTolerance)
                return;
            // The ratio is also taken from step to step, since grabDistance follows the pointer:
            // distances 100, 110 and 121 scale by 1.1 twice.
            const float ratio = grabDistance > centreTolerance ? r / grabDistance : 1.0f;
            grabDistance = r;
            // The shrink floor is the frame's: pieces smaller than it still shrink with the group,
            // as long as none of them loses a whole pixel of side.
            float s = cornerScale(ratio, groupFrame.size);
            // One item about to fall below a pixel stops the scaling of the whole group, which
            // keeps the items in proportion to each other.
            for (const SxPlacement* item : selected)
                if (juce::jmin(item->size.x, item->size.y) * s < 1.0f)
                    s = 1.0f;
            if (!shift)
                groupFrame.size *= s;
            // The turn is measured from the press rather than the previous step, so rounding does
            // not build up. Shift suppresses only the scaling above, not this turn.
            groupFrame.orientation = pressOrientation - (pressAngle - angleAround(c, point));
        }
        else
        {
            groupFrame.resizeByHandle(edgeHandleOf(mode), point, shift, minimumSize());
        }
        groupFrame.updateCorners();
        for (SxPlacement* item : selected)
            item->remapPlacement(groupFrame, previousGroupFrame);
        tell(false);
    }

    region.addBounds(groupFrame.getBounds());
    region = grown(region, groupRegionGrowth / getDocument()->getZoom());
    if (wantsLiveRender())
        renderRegion(region, true);
    else
        repaintImageArea(region);
    // The items now match this frame, so the next remap must start from it. Starting from an older
    // frame would apply changes they already have a second time.
    previousGroupFrame = groupFrame;
}

void SxPlacementTool::singlePieceDrag(juce::Point<float> point, bool shift)
{
    if (currentIndex == -1)
        return;
    if (mode == idleMode)
    {
        getDocument()->repaintView();
        return;
    }
    const std::vector<SxPlacement*> items = getPlacements();
    SxPlacement* piece = currentItem(items);
    if (piece == nullptr)
    {
        mode = idleMode; // the owner took the piece away
        return;
    }
    // The owner may have added, removed or reordered items since the press, so the index is looked
    // up again.
    currentIndex = static_cast<int>(std::find(items.begin(), items.end(), piece) - items.begin());
    piece->updateCorners();
    if (isActionMode(mode))
        return;
    SxBounds region = piece->getBounds();
    const SxPlacement before = *piece;

    const auto tell = [&](bool moved)
    {
        for (PlacementDragObserver* observer : dragObservers)
            if (moved ? observer->pieceMoved(*piece, before) : observer->pieceTransformed(*piece, before))
                break;
    };

    if (isCornerMode(mode))
    {
        const juce::Point<float> c = piece->center;
        const float r = c.getDistanceFrom(point);
        if (r < centreTolerance)
            return;
        const float ratio = grabDistance > centreTolerance ? r / grabDistance : 1.0f;
        if (!shift)
            piece->size *= cornerScale(ratio, piece->size);
        piece->orientation = pressOrientation - (pressAngle - angleAround(c, point));
        tell(false);
        grabDistance = r;
    }
    else if (mode == moveMode)
    {
        piece->center = point + grabOffset;
        tell(true);
    }
    else if (isEdgeMode(mode))
    {
        piece->resizeByHandle(edgeHandleOf(mode), point, shift, minimumSize());
        tell(false);
    }
    piece->updateCorners();

    region.addBounds(piece->getBounds());
    region = grown(region, pieceRegionGrowth / getDocument()->getZoom());
    if (callback != nullptr)
    {
        // During the drag "before" is the state at the previous report. The release passes
        // pressPlacement instead, so its report spans the whole gesture.
        callback->placementChanged(this, piece, lastStepPlacement, false);
        lastStepPlacement = *piece;
    }
    if (wantsLiveRender())
        renderRegion(region, true);
    repaintImageArea(region);
}

// ---- Release

void SxPlacementTool::editingRelease(const PointerEvent& event)
{
    const std::vector<SxPlacement*> items = getPlacements();
    const std::vector<SxPlacement*> selected = getSelectedPlacements();
    if (mode == idleMode)
    {
        getDocument()->repaintView();
        return;
    }
    if (mode == rubberBandMode)
    {
        rubberBandRelease(isCtrl(event.modifiers));
        return;
    }
    if (selected.size() <= 1)
    {
        SxPlacement* piece = currentItem(items);
        if (piece == nullptr)
            return; // the owner took the piece away during the gesture
        currentIndex = static_cast<int>(std::find(items.begin(), items.end(), piece) - items.begin());
        if (isActionMode(mode))
        {
            if (callback == nullptr)
                return;
            if (mode == 100)
                callback->firstActionHandleClicked(this, piece, mode);
            else if (mode == 101)
                callback->secondActionHandleClicked(this, piece, mode);
            else
                callback->thirdActionHandleClicked(this, piece, mode);
            return;
        }
        getDocument()->repaintView();
        piece->updateCorners();
        if (callback != nullptr && !sameShape(*piece, pressPlacement))
            callback->placementChanged(this, piece, pressPlacement, true);
        renderRegion(piece->getBounds(), false);
        pressCanvasPoint = {};
        return;
    }

    getDocument()->repaintView();
    if (isActionMode(mode))
    {
        // For a group only the second action handle is reported, with null in place of a single
        // item.
        if (mode == 101 && callback != nullptr)
            callback->secondActionHandleClicked(this, nullptr, mode);
        return;
    }
    groupFrame.updateCorners();
    if (callback != nullptr && !sameShape(groupFrame, pressGroupFrame))
        callback->placementChanged(this, &groupFrame, pressGroupFrame, true);
    renderRegion(groupFrame.getBounds(), false);
    pressCanvasPoint = {};
}

void SxPlacementTool::rubberBandRelease(bool ctrl)
{
    // The corners are sorted because the band may be dragged in any direction from its anchor.
    const SxBounds box(
        std::min(rubberBandAnchor.x, rubberBandCorner.x), std::min(rubberBandAnchor.y, rubberBandCorner.y),
        std::max(rubberBandAnchor.x, rubberBandCorner.x), std::max(rubberBandAnchor.y, rubberBandCorner.y));
    for (SxPlacement* item : getPlacements())
    {
        item->updateCorners();
        if (item->intersectsRect(box))
            item->isSelected = true;
        else if (!ctrl)
            item->isSelected = false;
    }
    fitGroupFrame();
    if (callback != nullptr)
        callback->placementSelectionChanged(this);
    getDocument()->repaintView();
}

// ---- Keys and the nudge timer

bool SxPlacementTool::documentKeyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys modifiers = key.getModifiers();
    const bool plain =
        !modifiers.isShiftDown() && !modifiers.isCommandDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown();
    const int code = key.getKeyCode();
    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && plain)
    {
        dropNudgeBurst(); // the owner frees the nudged pieces
        if (callback != nullptr)
            callback->placementsDeleted(this);
        return false;
    }

    // Masking leaves only keyboard modifiers, so a held mouse button does not matter. The exact
    // comparison also turns down combinations such as Ctrl+Shift+A.
    const int keyboardFlags = modifiers.getRawFlags() & juce::ModifierKeys::allKeyboardModifiers;
    const bool isA = code == 'a' || code == 'A';
    if (isA && keyboardFlags == juce::ModifierKeys::commandModifier)
    {
        if (!multiSelectEnabled)
            return false;
        const std::vector<SxPlacement*> items = getPlacements();
        if (items.empty())
            return false;
        for (SxPlacement* item : items)
            item->isSelected = true;
        fitGroupFrame();
        if (callback != nullptr)
            callback->placementSelectionChanged(this);
        getDocument()->repaintView();
        return false;
    }

    const bool arrow = code == juce::KeyPress::rightKey || code == juce::KeyPress::leftKey ||
                       code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    return arrow && plain && nudge(key);
}

bool SxPlacementTool::nudge(const juce::KeyPress& key)
{
    const std::vector<SxPlacement*> items = getPlacements();
    const std::vector<SxPlacement*> selected = getSelectedPlacements();
    if (selected.empty())
        return true;
    ++nudgeCount;
    // The first 20 presses or key repeats move one image pixel each and later ones five, so 25 in
    // a row move 20 + 25 = 45 pixels.
    const float step = nudgeCount <= 20 ? 1.0f : 5.0f;

    // Pieces the owner dropped since the burst began leave it.
    for (size_t i = nudgedPlacements.size(); i-- > 0;)
        if (std::find(items.begin(), items.end(), nudgedPlacements[i]) == items.end())
        {
            nudgedPlacements.erase(nudgedPlacements.begin() + static_cast<std::ptrdiff_t>(i));
            nudgeStartCopies.erase(nudgeStartCopies.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // Starting copies are taken once per burst and kept through later keys, so the closing report
    // covers the whole move. A burst whose items have all gone starts over with the current
    // selection.
    if (!nudging || nudgedPlacements.empty())
    {
        nudgedPlacements = selected;
        nudgeStartCopies = copiesOf(selected);
    }

    const int code = key.getKeyCode();
    const juce::Point<float> d = code == juce::KeyPress::rightKey  ? juce::Point<float>(step, 0.0f)
                                 : code == juce::KeyPress::leftKey ? juce::Point<float>(-step, 0.0f)
                                 : code == juce::KeyPress::upKey   ? juce::Point<float>(0.0f, -step)
                                                                   : juce::Point<float>(0.0f, step);
    SxBounds region = getSelectionBounds(nudgedPlacements);
    for (SxPlacement* item : nudgedPlacements)
    {
        item->center += d;
        item->updateCorners();
    }
    region.addBounds(getSelectionBounds(nudgedPlacements));
    region = grown(region, groupRegionGrowth / getDocument()->getZoom());

    if (callback != nullptr)
        callback->placementChanged(this, nudgedPlacements.front(), nudgeStartCopies.front(), false);
    renderRegion(region, true);
    // Another arrow key holds off the closing report; the next key release arms the timer again.
    stopTimer(nudgeTimerId);
    nudging = true;
    return true;
}

bool SxPlacementTool::documentKeyStateChanged(bool isKeyDown)
{
    if (isKeyDown || !nudging)
        return false;
    // Only the step size starts over. The burst stays open, so an arrow pressed before the timer
    // fires adds to the same move and the same final report.
    nudgeCount = 0;
    stopTimer(nudgeTimerId);
    startTimer(nudgeTimerId, nudgeTimerMs);
    return true;
}

void SxPlacementTool::timerCallback(int timerId)
{
    // A JUCE timer repeats until it is stopped, so stopping it here makes it fire once for each
    // start.
    stopTimer(timerId);
    if (timerId != nudgeTimerId || !nudging)
        return;
    if (getHost() != nullptr && getHost()->isRenderInProgress())
    {
        startTimer(nudgeTimerId, renderWaitMs);
        return;
    }
    const std::vector<SxPlacement*> items = getPlacements();
    // Only addresses are compared, so an item that has been freed is not read. If even one is
    // gone, the burst ends without a report or a final render.
    const bool intact =
        !nudgedPlacements.empty() &&
        std::all_of(nudgedPlacements.begin(), nudgedPlacements.end(),
                    [&items](SxPlacement* item) { return std::find(items.begin(), items.end(), item) != items.end(); });
    if (intact)
    {
        if (callback != nullptr)
            callback->placementChanged(this, nudgedPlacements.front(), nudgeStartCopies.front(), true);
        renderRegion(getSelectionBounds(nudgedPlacements), false);
    }
    dropNudgeBurst();
}

void SxPlacementTool::dropNudgeBurst()
{
    stopTimer(nudgeTimerId);
    nudging = false;
    nudgeCount = 0;
    nudgedPlacements.clear();
    nudgeStartCopies.clear();
}
