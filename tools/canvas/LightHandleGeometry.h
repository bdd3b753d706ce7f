#pragma once

#include "SxBounds.h"

#include <juce_graphics/juce_graphics.h>

class SxLight;

// Where a light's bulb sits over the picture and back. The reference box is
// the shown picture in canvas pixels (edges inclusive): its centre is straight
// overhead, its corners lie on the horizon, the angle around the centre is the
// azimuth. Both directions scale the offset by the box's half sizes (whole
// pixels), as the lighting places a spot's centre.
namespace LightHandleGeometry
{
    // The length of a corner's offset in half sizes.
    constexpr float horizonScale = 1.4142133f;

    // The bulb's position: x and y are limited to at most one half size right
    // of and below the centre, and not limited the other way.
    juce::Point<float> lightToPoint(const SxLight& light, const SxBounds& box);

    // Turns the light toward a bulb dropped at `point`: only azimuth and
    // elevation change. The elevation never goes below acos(0.99999) / (pi / 2);
    // a drop on the centre keeps the azimuth; a box less than two pixels wide
    // or high changes nothing.
    void setLightFromPoint(SxLight& light, juce::Point<float> point, const SxBounds& box);

    enum HandleKind
    {
        removeButton = 0,
        editButton = 1,
        addButton = 3,
        bulb = 4,
    };

    // The 22-pixel box of a handle of the bulb at `point`: the remove button
    // straight above the bulb while the edit button is shown, else in the
    // edit button's place (up left); the add button up right. Any other kind
    // is centred on the bulb. Hit tests include all four edges.
    SxBounds handleBounds(juce::Point<float> point, int kind, bool editButtonShown);
} // namespace LightHandleGeometry
