#pragma once

#include "SxLight.h"

namespace testing_support
{
    // A selected spot light whose every stored value differs from a new light's.
    inline SxLight unusualLight()
    {
        SxLight light(0.125f, 0.75f, packColor(10, 20, 30, 40));
        light.lightType = 1;
        light.lightStrength = 0.9f;
        light.shadowColor = packColor(200, 1, 2, 3);
        light.shadowStrength = 0.25f;
        light.shadowHeight = 7.5f;
        light.shadowRadius = 3.25f;
        light.featherDistance = 0.5f;
        light.selected = true;
        light.lightElevationLowerModifier = 0.1f;
        light.lightElevationUpperModifier = 0.8f;
        return light;
    }
} // namespace testing_support
