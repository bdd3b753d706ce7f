/*
 * Keeps a tool's button pictures in step with its selected flag and turns two-pointer drags into
 * zoom and pan of the document. A derived tool passes its events to the isSinglePointer helpers,
 * which run the base pinch and tell the tool whether the event is its own. The pinch state is
 * pinchMidpoint and pinchDistance: a press fills them, a drag step measures against them and
 * replaces them, and a release clears them.
 */
#include "SxTool.h"

#include "SxComponentTree.h"
#include "ToolDocument.h"

#include <cmath>

SxTool::SxTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
               const juce::Image& down)
    : button(std::make_unique<SxImageButton>(toolName)), optionPanel(std::make_unique<SxComponent>("toolUIComponent")),
      normalImage(normal), overImage(over), downImage(down)
{
    sx::setBounds(*optionPanel, "0, 0, left + parent.width, top + parent.height");
    showImages(false);
    button->addListener(this);
}

SxTool::~SxTool()
{
    button->removeListener(this);
    if (auto* parent = optionPanel->getParentComponent())
        parent->removeChildComponent(optionPanel.get());
}

void SxTool::showImages(bool selected)
{
    const juce::Colour none = juce::Colours::transparentBlack;
    sx::setButtonImages(*button, false, true, true, selected ? downImage : normalImage, 1.0f, none,
                        selected ? downImage : overImage, 1.0f, none, downImage, 1.0f, none);
}

void SxTool::setSelected(bool shouldBeSelected)
{
    SxToolItem::setSelected(shouldBeSelected);
    showImages(shouldBeSelected);
    CanvasTool::setSelected(shouldBeSelected);
    if (!shouldBeSelected && getDocument() != nullptr)
        getDocument()->resetCursor();
}

void SxTool::buttonClicked(juce::Button*)
{
    if (host != nullptr)
        host->currentObjectChanged(isSelected() ? nullptr : this);
}

void SxTool::updateToolUI()
{
    for (juce::Component* child : optionPanel->getChildren())
        if (auto* updating = dynamic_cast<SxUpdateComponent*>(child))
            updating->update();
}

// ---- Pinch

std::optional<float> SxTool::pinchZoom(float distance, float previousDistance, float zoom, float lowest)
{
    // At zoom 1.5, distances going from 100 to 150 give 2.25, and from 100 to 300 give 4.5, cut to
    // 3. From 0 to a positive distance the quotient is infinite and also ends at 3. NaN is caught
    // first because it fails both comparisons below and would come back as the zoom.
    const float z = distance / previousDistance * zoom;
    if (std::isnan(z))
        return std::nullopt;
    return z > maxPinchZoom ? maxPinchZoom : juce::jmax(z, lowest);
}

juce::Point<int> SxTool::pixelOf(juce::Point<float> position)
{
    return { juce::roundToInt(position.x), juce::roundToInt(position.y) };
}

juce::Point<int> SxTool::midpointOf(const PointerEvent& a, const PointerEvent& b)
{
    const juce::Point<int> sum = pixelOf(a.position) + pixelOf(b.position);
    return { sum.x / 2, sum.y / 2 };
}

float SxTool::distanceBetween(juce::Point<int> a, juce::Point<int> b)
{
    return a.toFloat().getDistanceFrom(b.toFloat());
}

size_t SxTool::pointersDown() const
{
    return getDocument() != nullptr ? getDocument()->getActivePointers().size() : 0;
}

bool SxTool::isSinglePointerPress(const PointerEvent& event, bool& pinching)
{
    const size_t down = pointersDown();
    if (down == 2)
    {
        // The qualified name matters: an unqualified call would be virtual and lead back into the
        // derived handler that called this helper.
        pinching = true;
        SxTool::documentMouseDown(event);
    }
    return down == 1 && !pinching;
}

bool SxTool::isSinglePointerDrag(const PointerEvent& event, bool pinching)
{
    const size_t down = pointersDown();
    if (down == 2)
        SxTool::documentMouseDrag(event);
    // When a pinch has lost one pointer, the one left still gets false here, so it does not start
    // to draw.
    return down == 1 && !pinching;
}

bool SxTool::isSinglePointerRelease(const PointerEvent& event, bool& pinching)
{
    const size_t down = pointersDown();
    if (down == 1)
        SxTool::documentMouseUp(event);
    if (down != 0)
        return false;
    // Copied before the clear: pinching outlives the first release of a pinch, so that the last
    // release also returns false.
    const bool endsPinch = pinching;
    pinching = false;
    return !endsPinch;
}

void SxTool::documentMouseDown(const PointerEvent&)
{
    if (host == nullptr || !host->isHost(7))
        return;
    pinchMidpoint = {};
    const std::vector<PointerEvent> pointers = getDocument()->getActivePointers();
    if (pointers.size() != 2)
        return;
    pinchMidpoint = (pointers[0].position + pointers[1].position) * 0.5f;
    pinchDistance = distanceBetween(pixelOf(pointers[0].pressPosition), pixelOf(pointers[1].pressPosition));
}

void SxTool::documentMouseDrag(const PointerEvent& event)
{
    if (host == nullptr || !host->isHost(7))
        return;
    ToolDocument& document = *getDocument();
    const std::vector<PointerEvent> pointers = document.getActivePointers();
    // Moves of pointer 0 drive the step and pick up the other pointer's movement as well. A
    // midpoint coordinate of 0 reads as no pinch under way, the state documentMouseUp() leaves.
    if (pointers.size() != 2 || event.pointerIndex != 0 || pinchMidpoint.x == 0.0f || pinchMidpoint.y == 0.0f)
        return;
    const float distance = distanceBetween(pixelOf(pointers[0].position), pixelOf(pointers[1].position));
    const juce::Point<float> image = document.getImageSize();
    const juce::Point<float> view = document.getViewSize();
    // A 4000 by 2000 image in an 800 by 600 view gives min(0.2, 0.3) = 0.2, so pinching out stops
    // at zoom 0.1.
    const float fitScale = juce::jmin(view.x / image.x, view.y / image.y);
    if (const std::optional<float> zoom = pinchZoom(distance, pinchDistance, document.getZoom(), fitScale * 0.5f))
        document.setZoom(*zoom, false);
    // Stored even when no zoom was set, so that the next ratio covers one step and not the whole
    // pinch.
    pinchDistance = distance;

    const juce::Point<int> midpoint = midpointOf(pointers[0], pointers[1]);
    const juce::Point<float> stored = pinchMidpoint;
    // The midpoint taken at the press can hold a fraction: from 100.5 to 103 the pan is 2, not
    // 2.5. Later steps start from whole pixels and lose nothing.
    juce::Point<float> delta { std::trunc(static_cast<float>(midpoint.x) - stored.x),
                               std::trunc(static_cast<float>(midpoint.y) - stored.y) };
    document.panBy(delta);
    pinchMidpoint = midpoint.toFloat();
}

void SxTool::documentMouseUp(const PointerEvent&)
{
    if (host == nullptr || !host->isHost(7))
        return;
    pinchMidpoint = {};
    pinchDistance = 0.0f;
}
