#pragma once

#include "LayerLightTool.h"
#include "SxCallOutBox.h"
#include "SxLayoutComponent.h"
#include "SxLight.h"
#include "SxSlider.h"
#include "SxTool.h"
#include "ToolCallbacks.h"
#include "ToolCallout.h"

#include <memory>
#include <vector>

class SxShading;

// The light tool ("lightTool"): every light of a shading is a bulb over the
// picture; a bulb's angle around the picture's centre is its light's azimuth,
// its distance from the centre its elevation (LightHandleGeometry).
//
// - Pointer: a press picks, in this order, the selected bulb's remove button
//   (two or more lights only), add button, edit button, the selected bulb
//   itself, then any other bulb within 25 pixels (which becomes selected). A
//   release 5 pixels or more from the press turns the dragged light; a
//   shorter one changes nothing. A click that hits nothing hides or shows
//   the bulbs; selecting the tool shows them. Two pointers pinch as the base.
// - The edit button opens the light's settings in a call-out box
//   ("LightEditCalloutBox") in the host's main component: light strength and
//   colour, shadow strength and colour, shadow height, shadow softness, each
//   bound to the light. The box and its content go after the dismissal
//   report has returned; the lights keep what the controls wrote.
// - With a control host set, the same controls are built into that host
//   (not owned) instead, and the edit button opens nothing.
// - Every change is reported to the callback: lightChanged for new values
//   (the layer renders and records an undo step), lightsEdited when the
//   selection or the set of lights changed (the layer rebinds the controls
//   with buildLightCallout).
// The tool owns no light: the shading (not owned) does. Message thread only.
class SxLightTool : public SxTool,
                    public LayerLightTool,
                    public SxControlChangedCallback,
                    private juce::Slider::Listener
{
public:
    // Half sizes of the drawn bulb.
    static constexpr float bulbHalfWidth = 55.0f;
    static constexpr float bulbHalfHeight = 58.0f;
    // A press this close to a bulb grabs it.
    static constexpr float grabRadius = 25.0f;
    // A release this far from the press (or further) turns the light.
    static constexpr float turnThreshold = 5.0f;

    SxLightTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                const juce::Image& down, SxLightToolCallback& callback, SxShading* shading);
    // Closes an open call-out first.
    ~SxLightTool() override;

    // Selecting shows the bulbs and reports lightsEdited.
    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageDisplayBox) override;
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

    void setLightList(SxShading* newShading) override { shading = newShading; }
    void buildLightCallout(SxLight* light) override;
    void addLight() override;
    void removeSelectedLight() override;
    SxLight* getSelectedLight() const override;

    // Adds a "resetLightButton" to `panel` that resets the lights to one default light.
    void buildOptionPanel(juce::Component& panel);
    void showLightCallout(SxLight& light);
    // From now on the controls are built into `host` (not owned, must outlive the tool's use of it).
    void setControlHost(SxLayoutComponent* host);
    // Every control re-reads its bound value, telling nobody.
    void updateCalloutControls();

    // The box of a handle (LightHandleGeometry::HandleKind) of the bulb at `point`.
    SxBounds getHandleBounds(juce::Point<float> point, int kind) const;
    bool isHandleActive(const SxLight& light) const { return light.selected && !handlesLocked; }
    // The bulb's position over the canvas's shown picture, and back.
    juce::Point<float> lightToPoint(const SxLight& light) const;
    void setLightFromPoint(SxLight& light, juce::Point<float> point) const;

    // The call-out's dismissal, the reset button and the colour chips.
    void controlChanged(juce::Component* sender) override;

    bool areHandlesHidden() const { return handlesHidden; }
    SxCallOutBox* getCallout() const { return callout.getBox(); }
    SxLayoutComponent* getCalloutContent() const { return callout.getContent(); }
    int getControlCount() const { return callout.getControlCount(); }

    // The selected bulb carries the edit button; the remove button moves above the bulb.
    bool showEditButton = true;
    // The buttons are neither drawn nor hit; only dragging remains.
    bool handlesLocked = false;
    bool showLightControls = true;
    bool showShadowControls = true;
    bool largeBulbs = false;

private:
    enum class Target
    {
        none,
        light,
        removeButton,
        addButton,
        editButton,
    };

    void sliderValueChanged(juce::Slider*) override;
    SxBounds referenceBox() const;
    const std::vector<std::unique_ptr<SxLight>>* lightList() const;
    void selectOnly(const SxLight* light);
    Target buttonAt(juce::Point<float> point, const SxLight& light) const;
    SxBounds bulbBox(juce::Point<float> centre) const;
    void repaintWhole();
    void buildControls(SxLight& light);

    SxShading* shading;
    SxLightToolCallback& callback;
    bool pinching = false;
    ToolCallout callout;
    bool handlesHidden = false;
    Target target = Target::none;
    SxLight* lightAtPress = nullptr;
    juce::Point<float> pressPoint, dragPoint, grabOffset;

    JUCE_DECLARE_NON_COPYABLE(SxLightTool)
};
