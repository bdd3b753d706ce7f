/*
 * Handles selection, handle geometry, hit testing, hover and drawing for the placements an owner
 * supplies through the callback. The list is fetched from the owner whenever it is needed, and the
 * selection lives in each item's isSelected flag. Two or more selected items are handled through
 * groupFrame, an upright box that has to be refitted after the selection or the items change.
 * Items are kept in image coordinates, while handles are measured and drawn in view pixels, so
 * they keep their size at each zoom. Hit testing and painting share getHandleLayout and the same
 * corner numbering and must stay in step.
 */
#include "SxPlacementTool.h"

#include "SxKitImages.h"
#include "ToolDocument.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
    const juce::Colour handleGrey(0xff808080);
    const juce::Colour handleWhite(0xffffffff);

    // Placeholder for groupFrame while there is no selection to fit it to.
    SxPlacement unitPlacement()
    {
        return SxPlacement({ 0.0f, 0.0f }, { 1.0f, 1.0f }, 0.0);
    }

    // The action-handle icons, decoded by the first paint that needs them and
    // shared by every tool.
    struct ActionIcons
    {
        juce::Image edit, close, clone;

        static const ActionIcons& get()
        {
            static const ActionIcons icons { SxKitImages::get().getUIImage("butn_edit"),
                                             SxKitImages::get().getUIImage("butn_close"),
                                             SxKitImages::get().getUIImage("butn_clone") };
            return icons;
        }
    };

} // namespace

SxPlacementTool::SxPlacementTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                                 const juce::Image& down)
    : SxTool(toolName, normal, over, down), groupFrame(unitPlacement())
{
}

// ---- The owner's items

std::vector<SxPlacement*> SxPlacementTool::getPlacements() const
{
    // Without a callback the list is empty, so the loops over it do nothing. The cast is needed
    // because the callback takes a non-const tool.
    return callback != nullptr ? callback->getPlacements(const_cast<SxPlacementTool*>(this))
                               : std::vector<SxPlacement*>();
}

bool SxPlacementTool::isOwnersItem(const SxPlacement* placement) const
{
    // Compares addresses only, so a pointer to an item that has since been deleted can be tested
    // without being read.
    const std::vector<SxPlacement*> items = getPlacements();
    return placement != nullptr && std::find(items.begin(), items.end(), placement) != items.end();
}

SxPlacement* SxPlacementTool::getHoveredPlacement() const
{
    // hoveredPlacement can outlive its item, so it is handed out only while the owner still lists
    // it.
    for (SxPlacement* item : getPlacements())
        if (item == hoveredPlacement)
            return item;
    return nullptr;
}

std::vector<SxPlacement*> SxPlacementTool::getSelectedPlacements() const
{
    std::vector<SxPlacement*> selected;
    for (SxPlacement* item : getPlacements())
        if (item->isSelected)
            selected.push_back(item);
    return selected;
}

SxBounds SxPlacementTool::getSelectionBounds(std::vector<SxPlacement*> placements)
{
    // Guards the front() call below: an empty selection yields a zero box.
    if (placements.empty())
        return SxBounds(0.0f, 0.0f, 0.0f, 0.0f);
    SxBounds bounds = placements.front()->getBounds();
    for (size_t i = 1; i < placements.size(); ++i)
        bounds.addBounds(placements[i]->getBounds());
    return bounds;
}

void SxPlacementTool::addDragObserver(PlacementDragObserver* observer)
{
    // Stores the raw pointer and sets its link back to this tool, so the observer must not be
    // null.
    dragObservers.push_back(observer);
    observer->tool = this;
}

// ---- Selection

void SxPlacementTool::fitGroupFrame()
{
    const std::vector<SxPlacement*> selected = getSelectedPlacements();
    // Leaves the old frame as it is; selectPlacement therefore resets the frame itself before it
    // calls this.
    if (selected.empty())
        return;
    SxBounds box = SxBounds::emptyValue();
    for (SxPlacement* item : selected)
        box.addBounds(item->getBounds());
    groupFrame.center = { (box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f };
    // Both edges count as inside, hence the added 1, and the result is cut to whole units: edges
    // at 10 and 19.6 give 10.6, stored as 10.
    groupFrame.size = { static_cast<float>(static_cast<int>(box.right - box.left + 1.0f)),
                        static_cast<float>(static_cast<int>(box.bottom - box.top + 1.0f)) };
    // The frame is upright after each fit, even around a single rotated item.
    groupFrame.orientation = 0.0;
    // The corners follow from centre, size and orientation, so they are stale until this call.
    groupFrame.updateCorners();
}

void SxPlacementTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    // Items may have changed since the last fit, so the frame is measured again when the tool
    // becomes active.
    if (shouldBeSelected)
        fitGroupFrame();
}

void SxPlacementTool::selectPlacement(SxPlacement* placement, bool toggle)
{
    const std::vector<SxPlacement*> items = getPlacements();
    // Toggling off the last selected item makes fitGroupFrame return early; this reset keeps the
    // former group's frame from lingering.
    groupFrame = unitPlacement();
    if (placement != nullptr)
    {
        // A toggle flips this item alone and keeps the rest of the selection, while a plain select
        // leaves only this item selected.
        if (toggle)
        {
            placement->isSelected = !placement->isSelected;
        }
        else
        {
            for (SxPlacement* item : items)
            {
                item->updateCorners();
                item->isSelected = false;
            }
            // Must follow the loop, which clears this item's flag too.
            placement->isSelected = true;
        }
        // An item the owner does not list leaves currentIndex unchanged.
        if (const auto found = std::find(items.begin(), items.end(), placement); found != items.end())
            currentIndex = static_cast<int>(found - items.begin());
        fitGroupFrame();
    }
    else
    {
        // A null placement clears the whole selection, whatever toggle says.
        for (SxPlacement* item : items)
            item->isSelected = false;
    }
    // Reported last, so the owner sees the final flags, index and frame. It is also reported when
    // the selection ends up the same.
    if (callback != nullptr)
        callback->placementSelectionChanged(this);
}

void SxPlacementTool::refreshSelectionFrame()
{
    fitGroupFrame();
    // Renders the whole image area, since the old frame may have covered a different part than the
    // new one.
    if (getHost() != nullptr && getDocument() != nullptr)
        getHost()->renderPreviewRegion(getDocument()->getImageBounds(), false);
}

void SxPlacementTool::itemsReplaced()
{
    // The pointer may refer to an item that is gone, so hovering starts again with the next mouse
    // move.
    hoveredPlacement = nullptr;
}

// ---- Geometry

juce::Point<float> SxPlacementTool::toView(juce::Point<float> imagePoint) const
{
    return getDocument()->imageToView(imagePoint);
}

int SxPlacementTool::countActionHandles() const
{
    return static_cast<int>(firstActionHandleEnabled) + static_cast<int>(secondActionHandleEnabled) +
           static_cast<int>(thirdActionHandleEnabled);
}

// Places the action handles around the middle of the edge between corners 0 and 2, at a fixed
// distance d (actionHandleDistance) in view pixels. With corners 0, 2 and 3 at (100,100),
// (200,100) and (200,160), the middle is (150,100): type 1 lands at (150-d,100), type 0 at
// (150+d,100) and type 2 at (150,100+d). The directions come from the corners, so the handles turn
// with the placement.
juce::Point<float> SxPlacementTool::getHandleLayout(SxPlacement& placement, int type)
{
    placement.updateCorners();
    const juce::Point<float> c0 = toView(placement.getCorner(0));
    const juce::Point<float> c2 = toView(placement.getCorner(2));
    const juce::Point<float> c3 = toView(placement.getCorner(3));
    const juce::Point<float> middle = midpoint(c0, c2);
    const auto unit = [](juce::Point<float> v)
    {
        // Coinciding corners give a zero vector instead of a division by zero, which leaves the
        // handle at the middle.
        const float length = v.getDistanceFromOrigin();
        return length > 0.0f ? v / length : juce::Point<float>();
    };
    const juce::Point<float> along = unit(c2 - c0) * actionHandleDistance;
    const juce::Point<float> down = unit(c3 - c2) * actionHandleDistance;
    switch (type)
    {
    case 1:
        return middle - along;
    case 2:
        return middle + down;
    case 0:
        // Type 0 moves to the other side of the edge, (150,100-d) in the example, when it is the
        // only action handle enabled.
        return countActionHandles() == 1 ? middle - down : middle + along;
    default:
        return middle;
    }
}

bool SxPlacementTool::isNearHandle(juce::Point<float> viewPoint, juce::Point<float> handle) const
{
    // Both points are in view pixels, so the reach on screen is the same at each zoom. A distance
    // equal to the radius misses.
    return viewPoint.getDistanceFrom(handle) < handleHitRadius;
}

bool SxPlacementTool::hitTestPlacements(juce::Point<float> imagePoint)
{
    const std::vector<SxPlacement*> items = getPlacements();
    // An item's body counts as a hit whether or not it is selected; the handles below count only
    // for the selection.
    for (SxPlacement* item : items)
        if (item->contains(imagePoint))
            return true;

    const juce::Point<float> press = toView(imagePoint);
    const auto nearCorner = [this, press](const SxPlacement& p)
    {
        for (int corner = 0; corner < 4; ++corner)
            if (isNearHandle(press, toView(p.getCorner(corner))))
                return true;
        return false;
    };
    const auto nearEdge = [this, press](const SxPlacement& p)
    {
        // Corner pairs that share an edge; 0-3 and 1-2 are the diagonals. paintResizeHandles uses
        // the same pairs, so both must change together.
        const int ends[4][2] = { { 0, 2 }, { 1, 3 }, { 0, 1 }, { 2, 3 } };
        for (const auto& edge : ends)
            if (isNearHandle(press, midpoint(toView(p.getCorner(edge[0])), toView(p.getCorner(edge[1])))))
                return true;
        return false;
    };

    const std::vector<SxPlacement*> selected = getSelectedPlacements();
    if (selected.size() >= 2)
    {
        groupFrame.updateCorners();
        // For a group only the type 0 action handle can be hit, as paintActionHandles draws no
        // other there. The frame's whole inside counts, including gaps between the members.
        return nearCorner(groupFrame) ||
               (secondActionHandleEnabled && isNearHandle(press, getHandleLayout(groupFrame, 0))) ||
               groupFrame.contains(imagePoint) || (groupFrameHandles && edgeHandlesEnabled && nearEdge(groupFrame));
    }
    if (selected.size() == 1)
    {
        SxPlacement& piece = *selected.front();
        piece.updateCorners();
        return nearCorner(piece) || (edgeHandlesEnabled && nearEdge(piece)) ||
               (firstActionHandleEnabled && isNearHandle(press, getHandleLayout(piece, 1))) ||
               (secondActionHandleEnabled && isNearHandle(press, getHandleLayout(piece, 0))) ||
               (thirdActionHandleEnabled && isNearHandle(press, getHandleLayout(piece, 2))) ||
               piece.contains(imagePoint);
    }
    return false;
}

// ---- Drawing

void SxPlacementTool::paintOutline(juce::Graphics& g, const std::array<juce::Point<float>, 4>& c, float thickness)
{
    // Walks round the outline: numeric order would cross the box from corner 1 to corner 2. The
    // repeated 0 closes the path.
    const int order[] = { 0, 2, 3, 1, 0 };
    for (int i = 0; i < 4; ++i)
        g.drawLine(juce::Line<float>(c[(size_t)order[i]], c[(size_t)order[i + 1]]), thickness);
}

void SxPlacementTool::paintDots(juce::Graphics& g, const std::vector<juce::Point<float>>& points, juce::Colour outer,
                                float outerDiameter, juce::Colour inner, float innerDiameter)
{
    // All outer discs are drawn before the inner ones, so where dots overlap no rim covers a
    // neighbour's centre.
    const std::pair<juce::Colour, float> layers[] = { { outer, outerDiameter }, { inner, innerDiameter } };
    for (const auto& [colour, diameter] : layers)
    {
        g.setColour(colour);
        for (const juce::Point<float>& p : points)
            g.fillEllipse(p.x - diameter * 0.5f, p.y - diameter * 0.5f, diameter, diameter);
    }
}

void SxPlacementTool::paintIcon(juce::Graphics& g, const juce::Image& icon, juce::Point<float> at)
{
    // Drawn 23 pixels wide from 11 before the point, so the point is the middle pixel: x = 150
    // covers 139 to 161. An icon that failed to load is skipped.
    if (icon.isValid())
        g.drawImage(icon, static_cast<int>(at.x - 11.0f), static_cast<int>(at.y - 11.0f), 23, 23, 0, 0, icon.getWidth(),
                    icon.getHeight());
}

std::array<juce::Point<float>, 4> SxPlacementTool::viewCorners(SxPlacement& placement) const
{
    placement.updateCorners();
    return { toView(placement.getCorner(0)), toView(placement.getCorner(1)), toView(placement.getCorner(2)),
             toView(placement.getCorner(3)) };
}

void SxPlacementTool::paintHandleDots(juce::Graphics& g, const std::vector<juce::Point<float>>& points)
{
    // Diameters 12 and 10 leave a grey rim one pixel wide.
    paintDots(g, points, handleGrey, 12.0f, handleWhite, 10.0f);
}

void SxPlacementTool::paintRotationHandle(juce::Graphics& g, const SxBounds&, SxPlacement* placement)
{
    if (placement == nullptr)
        return;
    placement->updateCorners();
    // Orientation 0 gives (0, 1), which points down the screen.
    const juce::Point<float> axis(static_cast<float>(std::sin(placement->orientation)),
                                  static_cast<float>(std::cos(placement->orientation)));
    const float length = axis.getDistanceFromOrigin();
    const juce::Point<float> centre = toView(placement->center);
    // The handle ends 25 view pixels past half the zoomed height: zoom 2 and height 100 give 100 +
    // 25 = 125 pixels from the centre.
    const juce::Point<float> handle =
        centre + (length > 0.0f ? axis / length : axis) * (getDocument()->getZoom() * placement->size.y * 0.5f + 25.0f);
    g.setColour(handleWhite);
    // The line comes before the dot, which then covers its end.
    g.drawLine(juce::Line<float>(centre, handle), 2.0f);
    paintHandleDots(g, { handle });
}

void SxPlacementTool::paintPlacementOutline(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement,
                                            bool showHandles, float alpha)
{
    // Only selected placements get an outline, which is why paintOverImage sets the flag on
    // groupFrame before passing it here.
    if (placement == nullptr || !placement->isSelected)
        return;
    placement->updateCorners();
    const std::array<juce::Point<float>, 4> c { toView(placement->getCorner(0)), toView(placement->getCorner(1)),
                                                toView(placement->getCorner(2)), toView(placement->getCorner(3)) };
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(alpha * 100.0f)));
    paintOutline(g, c, 3.0f);
    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(alpha * 255.0f)));
    paintOutline(g, c, 2.0f);
    if (!showHandles)
        return;
    paintHandleDots(g, { c[0], c[2], c[1], c[3], toView(placement->center) });
    paintResizeHandles(g, imageArea, placement);
}

void SxPlacementTool::paintResizeHandles(juce::Graphics& g, const SxBounds&, SxPlacement* placement)
{
    if (!edgeHandlesEnabled || placement == nullptr)
        return;
    placement->updateCorners();
    const auto edge = [this, placement](int a, int b)
    { return midpoint(toView(placement->getCorner(a)), toView(placement->getCorner(b))); };
    paintHandleDots(g, { edge(0, 2), edge(1, 3), edge(0, 1), edge(2, 3) });
}

void SxPlacementTool::paintActionHandles(juce::Graphics& g, const SxBounds&, SxPlacement* placement)
{
    if (placement == nullptr || countActionHandles() == 0)
        return;
    const ActionIcons& icons = ActionIcons::get();
    // Edit and clone act on a single item, so a group shows the close icon alone, matching
    // hitTestPlacements.
    const bool lone = getSelectedPlacements().size() == 1;
    if (secondActionHandleEnabled)
        paintIcon(g, icons.close, getHandleLayout(*placement, 0));
    if (firstActionHandleEnabled && lone)
        paintIcon(g, icons.edit, getHandleLayout(*placement, 1));
    if (thirdActionHandleEnabled && lone)
        paintIcon(g, icons.clone, getHandleLayout(*placement, 2));
}

void SxPlacementTool::paintRubberBand(juce::Graphics& g) const
{
    const ToolDocument& document = *getDocument();
    const float zoom = document.getZoom();
    // The anchor and corner are image points, and min and max allow a drag in either direction.
    // Anchor x 40, corner x 10, zoom 2 and offset 5 give left 25, right 85 and a width of 61.
    float left = std::min(rubberBandAnchor.x, rubberBandCorner.x) * zoom + document.getOffsetX();
    float right = std::max(rubberBandAnchor.x, rubberBandCorner.x) * zoom + document.getOffsetX();
    float top = std::min(rubberBandAnchor.y, rubberBandCorner.y) * zoom + document.getOffsetY();
    float bottom = std::max(rubberBandAnchor.y, rubberBandCorner.y) * zoom + document.getOffsetY();
    // Captures by reference, so each call uses the edges as the loop below has moved them.
    const auto box = [&]
    {
        return juce::Rectangle<int>(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                                    static_cast<int>(bottom - top + 1));
    };
    g.setColour(juce::Colour(0x55ffffff));
    g.fillRect(box());
    const juce::uint32 outlines[] = { 0x37000000, 0xffffffff, 0x37000000 };
    for (size_t i = 0; i < 3; ++i)
    {
        // The first outline lies on the box itself and each later one a pixel further out, which
        // puts the white line between two dark ones.
        if (i > 0)
        {
            left -= 1.0f;
            top -= 1.0f;
            right += 1.0f;
            bottom += 1.0f;
        }
        g.setColour(juce::Colour(outlines[i]));
        g.drawRect(box(), 1);
    }
}

void SxPlacementTool::paintOverImage(juce::Graphics& g, const SxBounds& imageArea)
{
    const std::vector<SxPlacement*> items = getPlacements();
    // Without items nothing is painted, neither the rubber band nor the owner's overlay.
    if (items.empty())
        return;
    const std::vector<SxPlacement*> selected = getSelectedPlacements();
    if (selected.size() <= 1)
    {
        for (SxPlacement* item : selected)
        {
            paintPlacementOutline(g, imageArea, item, true, 1.0f);
            paintActionHandles(g, imageArea, item);
        }
    }
    else
    {
        // Members are drawn fainter and without handles, below the group frame, because the group
        // is handled through the frame.
        if (outlineGroupMembers)
            for (SxPlacement* item : selected)
                paintPlacementOutline(g, imageArea, item, false, 0.65f);
        if (groupFrameHandles)
        {
            groupFrame.isSelected = true;
            paintPlacementOutline(g, imageArea, &groupFrame, true, 1.0f);
        }
        else
        {
            // This plainer frame has no edge handles, and hitTestPlacements likewise tests a
            // group's edges only with groupFrameHandles set.
            groupFrame.updateCorners();
            const std::array<juce::Point<float>, 4> c { toView(groupFrame.getCorner(0)),
                                                        toView(groupFrame.getCorner(1)),
                                                        toView(groupFrame.getCorner(2)),
                                                        toView(groupFrame.getCorner(3)) };
            g.setColour(juce::Colour(0x64282828));
            paintOutline(g, c, 3.0f);
            g.setColour(juce::Colour(0xe1ffffff));
            paintOutline(g, c, 1.0f);
            paintHandleDots(g, { c[0], c[2], c[1], c[3], toView(groupFrame.center) });
        }
        paintActionHandles(g, imageArea, &groupFrame);
    }

    if (hoverHighlight)
        for (SxPlacement* item : items)
        {
            item->updateCorners();
            // A selected item already has its own outline. The hovered pointer is only compared
            // here, not read.
            if (item != hoveredPlacement || item->isSelected)
                continue;
            const std::array<juce::Point<float>, 4> c { toView(item->getCorner(0)), toView(item->getCorner(1)),
                                                        toView(item->getCorner(2)), toView(item->getCorner(3)) };
            g.setColour(juce::Colour(0x96ffffff));
            paintOutline(g, c, 1.1f);
        }

    if (mode == rubberBandMode)
        paintRubberBand(g);
    // Comes last, so the owner's overlay lies on top of the tool's own drawing.
    if (callback != nullptr)
        callback->paintOverlay(this, g, getDocument()->getViewComponent());
}

// ---- Hover

void SxPlacementTool::documentMouseMove(const PointerEvent& event)
{
    const std::vector<SxPlacement*> items = getPlacements();
    if (items.empty())
        return;
    ToolDocument& document = *getDocument();
    const juce::Point<float> point = document.viewToImage(event.position);
    // Looked up through the owner's list because its bounds are read below; an item that has gone
    // gives null here.
    const SxPlacement* old = getHoveredPlacement();
    hoveredPlacement = nullptr;
    // Searches from the end, so the last listed of several overlapping items wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        (*it)->updateCorners();
        if ((*it)->contains(point))
        {
            hoveredPlacement = *it;
            break;
        }
    }
    // Moving within the same item, or over none, needs no repaint.
    if (old == hoveredPlacement)
        return;
    SxBounds changed = SxBounds::emptyValue();
    // Covers both items: the old one must lose its highlight and the new one gain it.
    for (const SxPlacement* item : { old, hoveredPlacement })
        if (item != nullptr)
            changed.addBounds(item->getBounds());
    if (changed.isEmpty())
        return;
    // The highlight's width is fixed in view pixels and can reach past the item's bounds, so the
    // margin in image units depends on the zoom.
    changed.expand(hoverRegionGrowth(document.getZoom()));
    repaintImageArea(changed);
}
