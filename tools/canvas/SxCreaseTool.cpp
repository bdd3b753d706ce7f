/*
 * Lets the user draw, select, move, copy and remove crease lines kept in two lists that the
 * constructor receives by pointer, where entry i of one belongs to entry i of the other. A press
 * decides a target, drags act on that target, and the release carries out a button's action or
 * reports the change, then clears the target. Hit tests on lines and ends use image coordinates,
 * while buttons and repaint areas use view coordinates. The callback hears of selections and
 * finished changes, not of single drag steps.
 */
#include "SxCreaseTool.h"

#include "HandleButtonImages.h"
#include "LightHandleGeometry.h"
#include "ToolDocument.h"
#include "ToolHost.h"

#include <algorithm>

namespace
{
    // The values are ARGB with alpha first: 0x64 is 100 of 255, so the shadow is about 39 percent
    // opaque.
    const juce::Colour lineShadow(0x64282828);
    const juce::Colour lineCore(0x9bffffff);
    const juce::Colour dotFill(0xe6ffffff);
    const juce::Colour dotRim(0x4b282828);
    constexpr float dotDiameter = 10.0f;
    // A drag's repaint covers the buttons around the crease and a margin.
    constexpr float buttonReach = 22.0f;
    constexpr float repaintMargin = 5.0f;

    juce::Point<float> segmentMidpoint(const SxSegment& segment)
    {
        return (segment.mPt1 + segment.mPt2) * 0.5f;
    }

    // Expects whole-number edges, as regionAround() starts from. The added 1 includes the last
    // pixel: edges 73 and 167 give x 73 and width 95.
    juce::Rectangle<int> wholePixelArea(const SxBounds& box)
    {
        return { static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right - box.left + 1.0f),
                 static_cast<int>(box.bottom - box.top + 1.0f) };
    }
} // namespace

SxCreaseTool::SxCreaseTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                           const juce::Image& down, SxCreaseToolCallback* creaseCallback,
                           std::vector<SxSegment>* segmentList, std::vector<SxCreaseData>* creaseDataList)
    : SxTool(toolName, normal, over, down), segments(segmentList), creaseData(creaseDataList), callback(creaseCallback)
{
}

SxCreaseTool::~SxCreaseTool()
{
    // Runs while the members still exist, so the callout is closed before any part of the tool is
    // destroyed.
    callout.close();
}

// ---- Lists

size_t SxCreaseTool::creaseCount() const
{
    // If the lists differ in length only the complete pairs count: 3 segments with 2 data entries
    // make 2 creases. Either list missing makes 0.
    if (segments == nullptr || creaseData == nullptr)
        return 0;
    return std::min(segments->size(), creaseData->size());
}

bool SxCreaseTool::isValidIndex(int index) const
{
    // The sign is tested before the cast, since -1, which stands for no selection, would turn into
    // a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < creaseCount();
}

SxCreaseData SxCreaseTool::defaultCreaseData()
{
    return callback != nullptr ? callback->getDefaultCreaseData(this) : SxCreaseData();
}

// Both lists grow together so that indices keep matching. Callers must have checked that neither
// list is null.
void SxCreaseTool::appendCrease(const SxSegment& segment, const SxCreaseData& data)
{
    segments->push_back(segment);
    creaseData->push_back(data);
}

// Accepts -1 for no selection, and tells the callback even when the index has not changed.
void SxCreaseTool::selectCrease(int index)
{
    selectedIndex = index;
    if (callback != nullptr)
        callback->creaseSegmentSelected(this, index);
}

void SxCreaseTool::notifyCreaseChanged()
{
    if (callback != nullptr)
        callback->creaseSegmentChanged(this, selectedIndex);
}

void SxCreaseTool::addCrease(juce::Point<float> first, juce::Point<float> second)
{
    if (segments == nullptr || creaseData == nullptr)
        return;
    SxSegment segment(first, second);
    segment.update();
    appendCrease(segment, defaultCreaseData());
    selectCrease(static_cast<int>(creaseCount()) - 1);
}

// Erases the same index from both lists to keep the pairs aligned. It does not touch
// selectedIndex, so documentMouseUp() chooses a new selection straight after.
void SxCreaseTool::removeCrease(int index)
{
    if (!isValidIndex(index))
        return;
    segments->erase(segments->begin() + index);
    creaseData->erase(creaseData->begin() + index);
    if (ToolDocument* document = getDocument())
        document->repaintView();
}

// Selecting the tool brings back handles that a click had hidden and selects the first crease, or
// reports -1 when there is none. Deselecting keeps selectedIndex.
void SxCreaseTool::setSelected(bool shouldBeSelected)
{
    if (shouldBeSelected)
        handlesHidden = false;
    SxTool::setSelected(shouldBeSelected);
    if (shouldBeSelected)
        selectCrease(creaseCount() > 0 ? 0 : -1);
}

// ---- Geometry

juce::Point<float> SxCreaseTool::midpointInView(const SxSegment& segment) const
{
    return getDocument()->imageToView(segmentMidpoint(segment));
}

SxBounds SxCreaseTool::getHandleBounds(juce::Point<float> point, int kind) const
{
    return LightHandleGeometry::handleBounds(point, kind, showEditButton);
}

// Gives the view area to repaint for a crease. Corners are ordered with min and max because either
// end may be the left or upper one, and the box grows by buttonReach and repaintMargin to take in
// the dots and buttons.
SxBounds SxCreaseTool::regionAround(juce::Point<float> first, juce::Point<float> second) const
{
    const juce::Point<float> a = getDocument()->imageToView(first);
    const juce::Point<float> b = getDocument()->imageToView(second);
    const auto whole = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    SxBounds box(whole(std::min(a.x, b.x)), whole(std::min(a.y, b.y)), whole(std::max(a.x, b.x)),
                 whole(std::max(a.y, b.y)));
    box.expand(buttonReach);
    box.expand(repaintMargin);
    return box;
}

// Tests in view coordinates, with each box grown to make it easier to hit. Where grown boxes
// overlap the order decides: add, then edit, then remove.
SxCreaseTool::Target SxCreaseTool::buttonAt(juce::Point<float> viewPoint, juce::Point<float> midpoint) const
{
    const auto hits = [&](int kind)
    {
        SxBounds box = getHandleBounds(midpoint, kind);
        box.expand(buttonHitGrowth);
        return box.contains(viewPoint);
    };
    if (hits(LightHandleGeometry::addButton))
        return Target::addButton;
    if (showEditButton && hits(LightHandleGeometry::editButton))
        return Target::editButton;
    if (hits(LightHandleGeometry::removeButton))
        return Target::removeButton;
    return Target::none;
}

SxCreaseTool::Target SxCreaseTool::targetOnSelected(juce::Point<float> viewPoint, juce::Point<float> p)
{
    const SxSegment& segment = (*segments)[static_cast<size_t>(selectedIndex)];
    pressSegment = segment;
    pressSegment.update();
    // Dividing by the zoom keeps the reach constant on screen: at zoom 2 it is half of
    // grabDistance in image units.
    const float endReach = grabDistance / getDocument()->getZoom();
    const float d1 = p.getDistanceFrom(segment.mPt1);
    const float d2 = p.getDistanceFrom(segment.mPt2);
    const float d3 = p.getDistanceFrom(segmentMidpoint(segment));
    if (!handlesLocked)
    {
        const Target button = buttonAt(viewPoint, midpointInView(segment));
        if (button != Target::none)
            return button;
    }
    // The ends are tested before the line because they lie on it; the other way round, a press on
    // an end would move the whole crease.
    if (d1 < endReach)
        return Target::firstEnd;
    if (d2 < endReach)
        return Target::secondEnd;
    const float lineDistance = pressSegment.distanceToPoint(p);
    if (handlesLocked ? lineDistance < endReach : (d3 < endReach || lineDistance < grabDistance))
        return Target::wholeCrease;
    return Target::none;
}

// ---- Pointer

void SxCreaseTool::documentMouseDown(const PointerEvent& event)
{
    if (segments == nullptr || creaseData == nullptr)
        return;
    if (!isSinglePointerPress(event, pinching))
        return;

    const juce::Point<float> p = getDocument()->viewToImage(event.position);
    target = Target::none;
    moved = false;
    pressPoint = lastDragPoint = p;
    // The target stays none here, so the drag draws nothing and the release shows the handles
    // again.
    if (handlesHidden)
        return;
    if (isValidIndex(selectedIndex))
    {
        target = targetOnSelected(event.position, p);
        // A button acts on release; until then the target only makes documentMouseDrag() ignore
        // movement.
        if (target == Target::addButton || target == Target::editButton || target == Target::removeButton)
            return;
    }
    if (target == Target::none)
    {
        const float reach = grabDistance / getDocument()->getZoom();
        // The first line within reach in list order wins, so where creases cross the lowest index
        // is selected.
        for (size_t i = 0; i < creaseCount(); ++i)
        {
            SxSegment& segment = (*segments)[i];
            segment.update();
            if (segment.distanceToPoint(p) < reach)
            {
                selectCrease(static_cast<int>(i));
                // Marks a press that only selects: the drag will not move this crease, and the
                // release neither reports a change nor hides the handles.
                target = Target::creaseSelected;
                break;
            }
        }
    }
    getDocument()->repaintView();
}

void SxCreaseTool::documentMouseDrag(const PointerEvent& event)
{
    if (segments == nullptr || creaseData == nullptr)
        return;
    if (target == Target::removeButton || target == Target::addButton || target == Target::editButton)
        return;
    // Hides the buttons in paintSelectedHandles() until the release. It comes after the button
    // test, so a press on a button leaves them visible.
    moved = true;
    if (!isSinglePointerDrag(event, pinching))
        return;

    const juce::Point<float> p = getDocument()->viewToImage(event.position);
    const bool hadSelection = isValidIndex(selectedIndex);
    // Taken before anything moves, so that the repaint also clears the old position. When a new
    // crease is started, this covers the previously selected one, whose handles must disappear.
    SxBounds region = hadSelection ? regionAround((*segments)[static_cast<size_t>(selectedIndex)].mPt1,
                                                  (*segments)[static_cast<size_t>(selectedIndex)].mPt2)
                                   : regionAround(pressPoint, p);
    if ((target == Target::none || hadSelection) && !handlesHidden)
    {
        if (target == Target::none)
        {
            // A shorter drag creates nothing and keeps the target none, so its release counts as a
            // click on empty canvas.
            if (p.getDistanceFrom(pressPoint) > newCreaseDistance)
            {
                SxSegment segment(pressPoint, p);
                segment.update();
                appendCrease(segment, defaultCreaseData());
                // Set directly rather than through selectCrease(): no selection is reported, and
                // as the target is now secondEnd, the rest of the drag pulls that end and the
                // release reports the change.
                selectedIndex = static_cast<int>(creaseCount()) - 1;
                target = Target::secondEnd;
            }
        }
        else if (target == Target::firstEnd || target == Target::secondEnd || target == Target::wholeCrease)
        {
            SxSegment& segment = (*segments)[static_cast<size_t>(selectedIndex)];
            if (target == Target::firstEnd)
                segment.mPt1 = p;
            else if (target == Target::secondEnd)
                segment.mPt2 = p;
            else
            {
                // Both ends shift by the step since the last drag event, which keeps length and
                // direction. From (10, 10) to (13, 8) each end moves by (3, -2).
                segment.mPt1 += p - lastDragPoint;
                segment.mPt2 += p - lastDragPoint;
            }
            segment.update();
        }
    }
    if (!isValidIndex(selectedIndex))
        return;
    // Looked up again because appendCrease() may have reallocated the list, and selectedIndex may
    // now be the new crease.
    const SxSegment& selected = (*segments)[static_cast<size_t>(selectedIndex)];
    region.addBounds(regionAround(selected.mPt1, selected.mPt2));
    getDocument()->repaintViewArea(wholePixelArea(region));
    lastDragPoint = p;
}

void SxCreaseTool::documentMouseUp(const PointerEvent& event)
{
    if (segments == nullptr || creaseData == nullptr)
        return;
    if (isSinglePointerRelease(event, pinching))
    {
        const juce::Point<float> p = getDocument()->viewToImage(event.position);
        switch (target)
        {
        // A click that hit nothing toggles the handles, and with them all the crease lines, since
        // paintOverImage() draws nothing while they are hidden.
        case Target::none:
            handlesHidden = !handlesHidden;
            break;
        case Target::firstEnd:
        case Target::secondEnd:
            if (isValidIndex(selectedIndex))
                notifyCreaseChanged();
            break;
        // Measures straight from the press to the release point, not along the path travelled.
        case Target::wholeCrease:
            if (isValidIndex(selectedIndex) && p.getDistanceFrom(pressPoint) >= moveReportDistance)
                notifyCreaseChanged();
            break;
        case Target::removeButton:
            if (isValidIndex(selectedIndex))
            {
                // The last remaining crease becomes selected: removing one of three selects index
                // 1, and removing the only one selects -1, which the change report then carries
                // too.
                removeCrease(selectedIndex);
                selectCrease(static_cast<int>(creaseCount()) - 1);
                notifyCreaseChanged();
            }
            break;
        case Target::editButton:
            showCreaseCallout(selectedIndex);
            break;
        case Target::addButton:
            if (isValidIndex(selectedIndex))
            {
                // Both ends move by the same offset, so the copy is parallel to the original and
                // does not cover it. It takes the original's data along and becomes the selection.
                SxSegment copy = (*segments)[static_cast<size_t>(selectedIndex)];
                const SxCreaseData data = (*creaseData)[static_cast<size_t>(selectedIndex)];
                copy.mPt1 += { copyOffset, copyOffset };
                copy.mPt2 += { copyOffset, copyOffset };
                appendCrease(copy, data);
                selectCrease(static_cast<int>(creaseCount()) - 1);
                notifyCreaseChanged();
            }
            break;
        case Target::creaseSelected:
            break;
        }
    }
    // Also reached when a pinch ends, which performs no action. With moved cleared, the full
    // repaint brings the buttons back.
    target = Target::none;
    moved = false;
    getDocument()->repaintView();
}

// ---- Painting

void SxCreaseTool::paintSelectedHandles(juce::Graphics& g, const SxSegment& segment) const
{
    const ToolDocument& document = *getDocument();
    const juce::Point<float> midpoint = midpointInView(segment);
    const juce::Point<float> dots[] = { midpoint, document.imageToView(segment.mPt1),
                                        document.imageToView(segment.mPt2) };
    const auto discAt = [](juce::Point<float> at)
    { return juce::Rectangle<float>(dotDiameter, dotDiameter).withCentre(at); };
    g.setColour(dotFill);
    for (const juce::Point<float> at : dots)
        g.fillEllipse(discAt(at));
    g.setColour(dotRim);
    for (const juce::Point<float> at : dots)
        g.drawEllipse(discAt(at), 2.0f);
    if (moved || handlesLocked)
        return;
    const HandleButtonImages& buttons = HandleButtonImages::get();
    // Images are drawn with the current opacity, which would otherwise still be the faint alpha of
    // dotRim.
    g.setOpacity(1.0f);
    drawImageInto(g, buttons.removeButton, getHandleBounds(midpoint, LightHandleGeometry::removeButton));
    drawImageInto(g, buttons.addButton, getHandleBounds(midpoint, LightHandleGeometry::addButton));
    if (showEditButton)
        drawImageInto(g, buttons.editButton, getHandleBounds(midpoint, LightHandleGeometry::editButton));
}

// Draws each segment as a wide shadow with a thin bright core on top, so it shows on light and
// dark pictures. During a render nothing is drawn unless drawDuringFullRender is set.
void SxCreaseTool::paintOverImage(juce::Graphics& g, const SxBounds&)
{
    const ToolDocument* document = getDocument();
    const ToolHost* host = getHost();
    if (handlesHidden || document == nullptr || segments == nullptr ||
        (host != nullptr && host->isRenderInProgress() && !drawDuringFullRender))
        return;
    juce::Graphics::ScopedSaveState state(g);
    for (size_t i = 0; i < segments->size(); ++i)
    {
        const SxSegment& segment = (*segments)[i];
        const juce::Line<float> line(document->imageToView(segment.mPt1), document->imageToView(segment.mPt2));
        g.setColour(lineShadow);
        g.drawLine(line, 3.0f);
        g.setColour(lineCore);
        g.drawLine(line, 1.0f);
        // The loop runs over all segments, so one without a data entry still gets its line; the
        // index check keeps handles to complete pairs.
        if (static_cast<int>(i) == selectedIndex && isValidIndex(selectedIndex))
            paintSelectedHandles(g, segment);
    }
}

// ---- Reports

void SxCreaseTool::sliderValueChanged(juce::Slider*)
{
    notifyCreaseChanged();
}

void SxCreaseTool::controlChanged(juce::Component* sender)
{
    // A sender that takeDismissal() claims is the callout closing rather than a changed value, so
    // it is not reported.
    if (sender == nullptr || callout.takeDismissal(sender))
        return;
    notifyCreaseChanged();
}
