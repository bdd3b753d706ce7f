/*
 * Draws a bulb over the image for each light of the shading and lets the pointer select, move,
 * copy and remove lights. A press stores what was hit in target, a drag moves just the drawn bulb,
 * and the release acts on target: it writes the new direction into the light, runs a button's
 * action or toggles the handles. Painting reads the same target, dragPoint and grabOffset, so they
 * must agree throughout a gesture. Selection lives in the lights' own selected flags, and the
 * callback is told when lights or their selection change.
 */
#include "SxLightTool.h"

#include "HandleButtonImages.h"
#include "LightHandleGeometry.h"
#include "SeededRandom.h"
#include "SxKitImages.h"
#include "SxShading.h"
#include "ToolDocument.h"

#include <algorithm>

namespace
{
    // Loaded on the first paint and kept for the rest of the run.
    struct BulbImages
    {
        // The order matters: bulbImages() fills these members by position.
        juce::Image bulb, selectedBulb, largeBulb, largeSelectedBulb;
    };

    const BulbImages& bulbImages()
    {
        static const BulbImages images = []
        {
            SxKitImages& kit = SxKitImages::get();
            return BulbImages { kit.getUIImage("tool_light-bulb"), kit.getUIImage("tool_light-bulb_active"),
                                kit.getUIImage("tool_M_light-bulb"), kit.getUIImage("tool_M_light-bulb_active") };
        }();
        return images;
    }
} // namespace

SxLightTool::SxLightTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, SxLightToolCallback& lightCallback, SxShading* lights)
    : SxTool(toolName, normal, over, down), shading(lights), callback(lightCallback)
{
}

SxLightTool::~SxLightTool()
{
    callout.close();
}

// Null when the tool was built without a shading, so callers test the result before looping.
const std::vector<std::unique_ptr<SxLight>>* SxLightTool::lightList() const
{
    return shading != nullptr ? &shading->lights : nullptr;
}

SxLight* SxLightTool::getSelectedLight() const
{
    if (const auto* lights = lightList())
        for (const auto& light : *lights)
            if (light->selected)
                return light.get();
    return nullptr;
}

// Writes the flag of every light in the list, which leaves at most one selected. Null, or a
// pointer that is not in the list, deselects them all. The pointer is compared but never
// dereferenced.
void SxLightTool::selectOnly(const SxLight* chosen)
{
    if (const auto* lights = lightList())
        for (const auto& light : *lights)
            light->selected = light.get() == chosen;
}

// Selecting the tool also brings back handles that an earlier click on empty space had hidden.
void SxLightTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    if (!shouldBeSelected)
        return;
    handlesHidden = false;
    callback.lightsEdited(this);
}

// ---- Geometry

SxBounds SxLightTool::referenceBox() const
{
    const ToolDocument* document = getDocument();
    if (document == nullptr)
        return {};
    const juce::Point<float> size = document->getImageSize();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return {};
    const float zoom = document->getZoom();
    const float left = document->getOffsetX();
    const float top = document->getOffsetY();
    // The right and bottom edges are inclusive, hence the - 1. An image 200 pixels wide at zoom 2
    // and offset 10 spans 10 to 409.
    return { left, top, left + size.x * zoom - 1.0f, top + size.y * zoom - 1.0f };
}

// This and setLightFromPoint must use the same reference box, or a bulb would be drawn somewhere
// other than where it was dropped.
juce::Point<float> SxLightTool::lightToPoint(const SxLight& light) const
{
    return LightHandleGeometry::lightToPoint(light, referenceBox());
}

void SxLightTool::setLightFromPoint(SxLight& light, juce::Point<float> point) const
{
    LightHandleGeometry::setLightFromPoint(light, point, referenceBox());
}

SxBounds SxLightTool::getHandleBounds(juce::Point<float> point, int kind) const
{
    return LightHandleGeometry::handleBounds(point, kind, showEditButton);
}

// Edges are inclusive here too, so a width is right - left + 1.
SxBounds SxLightTool::bulbBox(juce::Point<float> centre) const
{
    const float left = centre.x - bulbHalfWidth;
    const float top = centre.y - bulbHalfHeight;
    return { left, top, left + 2.0f * bulbHalfWidth - 1.0f, top + 2.0f * bulbHalfHeight - 1.0f };
}

// ---- Painting

void SxLightTool::paintOverImage(juce::Graphics& g, const SxBounds&)
{
    const auto* lights = lightList();
    if (handlesHidden || lights == nullptr || lights->empty())
        return;
    const BulbImages& images = bulbImages();
    const HandleButtonImages& buttons = HandleButtonImages::get();
    const bool dragging = target == Target::light;
    for (const auto& light : *lights)
    {
        const bool selected = light->selected;
        // During a drag the light still holds its old direction, so the selected bulb is placed
        // from the pointer instead.
        juce::Point<float> at = selected && dragging ? dragPoint + grabOffset : lightToPoint(*light);
        const juce::Image& bulb = selected ? (largeBulbs ? images.largeSelectedBulb : images.selectedBulb)
                                           : (largeBulbs ? images.largeBulb : images.bulb);
        {
            juce::Graphics::ScopedSaveState state(g);
            g.setOpacity(selected ? 0.85f : 1.0f);
            // The corner is cut to whole pixels; the half sizes are added back below because
            // bulbBox takes a centre and subtracts them again.
            const juce::Point<float> corner(static_cast<float>(static_cast<int>(at.x - bulbHalfWidth)),
                                            static_cast<float>(static_cast<int>(at.y - bulbHalfHeight)));
            drawImageInto(g, bulb, bulbBox(corner + juce::Point<float>(bulbHalfWidth, bulbHalfHeight)));
        }
        if (!selected || handlesLocked)
            continue;
        juce::Graphics::ScopedSaveState state(g);
        g.setOpacity(1.0f);
        // A lone light gets no remove button, matching buttonAt and the refusal in
        // removeSelectedLight.
        if (lights->size() > 1)
            drawImageInto(g, buttons.removeButton, getHandleBounds(at, LightHandleGeometry::removeButton));
        drawImageInto(g, buttons.addButton, getHandleBounds(at, LightHandleGeometry::addButton));
        if (showEditButton)
            drawImageInto(g, buttons.editButton, getHandleBounds(at, LightHandleGeometry::editButton));
    }
}

void SxLightTool::repaintWhole()
{
    if (ToolDocument* document = getDocument())
        document->repaintView();
}

// ---- Pointer

SxLightTool::Target SxLightTool::buttonAt(juce::Point<float> point, const SxLight& light) const
{
    // Locked handles are not painted, so they must not be hit either. The tests below repeat the
    // conditions used for painting. The list must exist, which the press handler has checked.
    if (handlesLocked)
        return Target::none;
    const juce::Point<float> at = lightToPoint(light);
    if (lightList()->size() > 1 && getHandleBounds(at, LightHandleGeometry::removeButton).contains(point))
        return Target::removeButton;
    if (getHandleBounds(at, LightHandleGeometry::addButton).contains(point))
        return Target::addButton;
    if (showEditButton && getHandleBounds(at, LightHandleGeometry::editButton).contains(point))
        return Target::editButton;
    return Target::none;
}

void SxLightTool::documentMouseDown(const PointerEvent& event)
{
    if (!isSinglePointerPress(event, pinching))
        return;

    target = Target::none;
    // Remembered so that the edit button opens the callout on release just when the same light is
    // still selected.
    lightAtPress = getSelectedLight();
    const auto* lights = lightList();
    if (lights == nullptr || lights->empty())
        return;
    pressPoint = dragPoint = event.position;

    for (const auto& light : *lights)
    {
        if (!light->selected)
            continue;
        // Buttons of the selected light are tested before any bulb, so they win where they overlap
        // one. Their action waits for the release.
        target = buttonAt(pressPoint, *light);
        if (target != Target::none)
            return;
        const juce::Point<float> at = lightToPoint(*light);
        if (pressPoint.getDistanceFrom(at) < grabRadius)
        {
            // Keeps the bulb from jumping to the pointer. With the bulb at (100, 80) and a press
            // at (104, 83) the offset is (-4, -3), so a release at (154, 83) puts it at (150, 80).
            grabOffset = at - pressPoint;
            target = Target::light;
            break;
        }
    }
    // Reached with no target when the selected light was missed: the first other light in list
    // order within reach becomes selected and can be dragged in the same gesture.
    if (target == Target::none)
        for (const auto& light : *lights)
        {
            const juce::Point<float> at = lightToPoint(*light);
            if (pressPoint.getDistanceFrom(at) < grabRadius)
            {
                grabOffset = at - pressPoint;
                target = Target::light;
                selectOnly(light.get());
                callback.lightsEdited(this);
                break;
            }
        }
    repaintWhole();
}

void SxLightTool::documentMouseDrag(const PointerEvent& event)
{
    const auto* lights = lightList();
    if (!isSinglePointerDrag(event, pinching) || target != Target::light || lights == nullptr || lights->empty())
        return;
    ToolDocument* document = getDocument();
    // Covers the bulb's old and new places, so the old image is erased as the new one is drawn.
    // The old box has to be taken before dragPoint changes.
    SxBounds area = bulbBox(dragPoint + grabOffset);
    area.expand(10.0f);
    dragPoint = event.position;
    area.addBounds(bulbBox(dragPoint + grabOffset));
    document->repaintViewArea({ static_cast<int>(area.left), static_cast<int>(area.top),
                                static_cast<int>(area.right - area.left + 1.0f),
                                static_cast<int>(area.bottom - area.top + 1.0f) });
}

void SxLightTool::documentMouseUp(const PointerEvent& event)
{
    if (!isSinglePointerRelease(event, pinching))
    {
        // Dropping the target abandons the gesture: the light keeps its direction and no button
        // action runs.
        target = Target::none;
        return;
    }

    // Cleared before acting, so that later paints place the bulb from the light's stored direction
    // again and not from dragPoint.
    const Target released = target;
    target = Target::none;
    switch (released)
    {
    case Target::light:
        // A release closer to the press than turnThreshold counts as a click: the light may have
        // been selected by it but keeps its direction.
        if (SxLight* light = getSelectedLight();
            light != nullptr && event.position.getDistanceFrom(pressPoint) >= turnThreshold)
        {
            setLightFromPoint(*light, event.position + grabOffset);
            callback.lightChanged(this);
        }
        break;
    case Target::editButton:
        if (SxLight* light = getSelectedLight(); light != nullptr && light == lightAtPress)
            showLightCallout(*light);
        break;
    case Target::removeButton:
        removeSelectedLight();
        break;
    case Target::addButton:
        addLight();
        break;
    // The press hit neither a bulb nor a button, so the click shows or hides the handles of all
    // lights.
    case Target::none:
        handlesHidden = !handlesHidden;
        break;
    }
    repaintWhole();
}

// ---- Adding and removing

void SxLightTool::addLight()
{
    const SxLight* source = getSelectedLight();
    if (source == nullptr)
        return;
    // The copy takes over all settings of the selected light. Having a selected light also proves
    // that shading is not null, as getSelectedLight finds none without it.
    auto added = std::make_unique<SxLight>(*source);
    added->selected = false;
    const float turn = systemRandomFloat();
    const float rise = systemRandomFloat();
    added->azimuth += turn * 0.05f - 0.0025f;
    // The small random shift keeps the copy from sitting exactly on its source. Elevation is held
    // within 0 to 1: 0.99 with a rise of 0.9 would reach 1.0325 and becomes 1.
    added->elevation = juce::jlimit(0.0f, 1.0f, added->elevation + rise * 0.05f - 0.0025f);
    // Taken before the move below, which leaves added empty.
    const SxLight* selected = added.get();
    shading->addLight(std::move(added));
    selectOnly(selected);
    repaintWhole();
    callback.lightChanged(this);
    callback.lightsEdited(this);
}

void SxLightTool::removeSelectedLight()
{
    const SxLight* selected = getSelectedLight();
    // The last light is never removed, so front() below still has a light to select.
    if (selected == nullptr || shading->lights.size() < 2)
        return;
    // Kept until the layer has rebound the controls to another light.
    const std::unique_ptr<SxLight> removed = shading->removeLight(selected);
    selectOnly(shading->lights.front().get());
    repaintWhole();
    callback.lightChanged(this);
    callback.lightsEdited(this);
}
