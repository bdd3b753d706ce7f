#pragma once

#include "PackedColor.h"
#include "SxVec3.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class SxPropertySet;

// One light of the lighting model, a directional light or a spot, with its own
// drop-shadow settings. Angles are fractions of a turn.
class SxLight
{
public:
    static constexpr float defaultAzimuth = -0.375f;
    static constexpr float defaultElevation = 0.5f;
    static constexpr PackedColor defaultColor = packColor(127, 255, 255, 255);

    SxLight();
    SxLight(float azimuth, float elevation, PackedColor color);
    SxLight(const SxLight&) = default;
    SxLight& operator=(const SxLight&) = default;
    virtual ~SxLight() = default;

    // Writes the settings as one nested set under key.
    virtual void save(SxPropertySet& set, const juce::String& key) const;
    // Reads the settings from the nested set under key; without one nothing
    // changes. The cached direction is not recomputed.
    virtual void load(const SxPropertySet& set, const juce::String& key);

    // Unit vector toward the light, from the azimuth and the elevation inside
    // its range.
    SxVec3 getDirection() const;

    int32_t lightType = 0; // 0 directional light, 1 spot
    float azimuth = defaultAzimuth;
    float elevation = defaultElevation;
    PackedColor lightColor = defaultColor;
    float lightStrength = 0.5f;
    PackedColor shadowColor = packColor(255, 0, 0, 0);
    float shadowStrength = 0.6f;
    float shadowHeight = 10.0f;
    float shadowRadius = 10.0f;
    float featherDistance = 0.375f;
    SxVec3 direction;
    float colorFactors[4] = {};
    bool selected = false;
    float lightElevationLowerModifier = 0.0f;
    float lightElevationUpperModifier = 1.0f;
};
