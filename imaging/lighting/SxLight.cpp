/*
 * Turns a light's two angles into a unit vector and carries its settings to and from a nested
 * property set. The constructors cache the vector in direction, while getDirection works it out
 * afresh from the current fields. After load or a change of angle or modifier, direction must be
 * assigned again before it is used.
 */
#include "SxLight.h"

#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "NestedPropertySet.h"
#include "SxPropertySet.h"

#include <cmath>

SxLight::SxLight() : SxLight(defaultAzimuth, defaultElevation, defaultColor)
{
}

SxLight::SxLight(float azimuthValue, float elevationValue, PackedColor color)
    : azimuth(azimuthValue), elevation(elevationValue), lightColor(color)
{
    // The elevation modifiers already hold their in-class defaults here, and getDirection needs
    // them.
    direction = getDirection();
}

SxVec3 SxLight::getDirection() const
{
    const double pi = 3.14159265358979323846;
    const double lower = lightElevationLowerModifier;
    const double upper = lightElevationUpperModifier;
    // Elevation runs between the two modifiers, as fractions of a quarter turn: 0.5 between 0 and
    // 1 gives 45 degrees, so z is about 0.707.
    const double el = (lower + (upper - lower) * elevation) * pi / 2.0;
    // The default azimuth -0.375 is -135 degrees; with the default elevation x and y both come to
    // about -0.5.
    const double az = azimuth * 2.0 * pi;
    const float x = static_cast<float>(std::cos(az) * std::cos(el));
    const float y = static_cast<float>(std::sin(az) * std::cos(el));
    const float z = static_cast<float>(std::sin(el));
    // The length is already 1 apart from float rounding, so the division cannot meet zero.
    const float inverseLength = 1.0f / std::sqrt(x * x + y * y + z * z);
    return { x * inverseLength, y * inverseLength, z * inverseLength };
}

void SxLight::save(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet own;
    own.setInt("lightType", lightType);
    own.setFloat("lightDirection.azimuth", azimuth);
    own.setFloat("lightDirection.elevation", elevation);
    saveColorKeys(own, "lightColor", lightColor);
    own.setFloat("lightStrength", lightStrength);
    saveColorKeys(own, "shadowColor", shadowColor);
    own.setFloat("shadowStrength", shadowStrength);
    own.setFloat("shadowHeight", shadowHeight);
    own.setFloat("shadowRadius", shadowRadius);
    own.setFloat("featherDistance", featherDistance);
    own.setInt("selected", selected ? 1 : 0);
    own.setFloat("lightElevationLowerModifier", lightElevationLowerModifier);
    own.setFloat("lightElevationUpperModifier", lightElevationUpperModifier);
    storeNestedSet(set, key, own);
}

void SxLight::load(const SxPropertySet& set, const juce::String& key)
{
    const auto own = readNestedSet(set, key);
    if (own == nullptr)
        return;
    lightType = own->getIntValue("lightType");
    // A key missing from an existing set reads as 0, not as the member's default: azimuth becomes
    // 0 rather than -0.375.
    azimuth = LightingPersistence::readFloat(*own, "lightDirection.azimuth");
    elevation = LightingPersistence::readFloat(*own, "lightDirection.elevation");
    lightColor = loadColorKeys(*own, "lightColor");
    lightStrength = LightingPersistence::readFloat(*own, "lightStrength");
    shadowColor = loadColorKeys(*own, "shadowColor");
    shadowStrength = LightingPersistence::readFloat(*own, "shadowStrength");
    shadowHeight = LightingPersistence::readFloat(*own, "shadowHeight");
    shadowRadius = LightingPersistence::readFloat(*own, "shadowRadius");
    featherDistance = LightingPersistence::readFloat(*own, "featherDistance");
    selected = LightingPersistence::readFlag(*own, "selected");
    lightElevationLowerModifier = LightingPersistence::readFloat(*own, "lightElevationLowerModifier");
    // Falls back to 1 because 0 for both modifiers would put every elevation on the horizon.
    lightElevationUpperModifier = LightingPersistence::readFloat(*own, "lightElevationUpperModifier", 1.0f);
}
