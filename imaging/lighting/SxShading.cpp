/*
 * Sets up, copies, stores and restores the lighting settings and the list of lights. The list
 * holds each light through a unique_ptr, so copying clones the lights and removal passes ownership
 * back to the caller. save and load must agree on the key names and on the numbering of the lights
 * from 0, since load rebuilds the list from the stored count. The values that prepareLights
 * derives are not written out, so it has to run again before lighting after a load or a copy.
 */
#include "SxShading.h"

#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "NestedPropertySet.h"
#include "SxPropertySet.h"

#include <algorithm>

// The light is selected before the move, because light is null afterwards.
SxShading::SxShading()
{
    auto light = std::make_unique<SxLight>(SxLight::defaultAzimuth, SxLight::defaultElevation, SxLight::defaultColor);
    light->selected = true;
    lights.push_back(std::move(light));
}

SxShading::SxShading(const SxShading& other)
{
    *this = other;
}

SxShading& SxShading::operator=(const SxShading& other)
{
    // Without this check, clearing the list below would destroy the very lights that are to be
    // copied.
    if (this == &other)
        return *this;
    ambientLight = other.ambientLight;
    caustic = other.caustic;
    highlightWidth = other.highlightWidth;
    edgeIlliminate = other.edgeIlliminate;
    reliefScale = other.reliefScale;
    imageScale = other.imageScale;
    std::copy(std::begin(other.imageSize), std::end(other.imageSize), std::begin(imageSize));
    shadowsShown = other.shadowsShown;
    illuminateAsTranslucent = other.illuminateAsTranslucent;
    surfaceColor = other.surfaceColor;
    useSurfaceColor = other.useSurfaceColor;
    normalDepth = other.normalDepth;
    lights.clear();
    for (const auto& light : other.lights)
    {
        auto copy = std::make_unique<SxLight>(*light);
        copy->selected = false;
        lights.push_back(std::move(copy));
    }
    return *this;
}

void SxShading::addLight(std::unique_ptr<SxLight> light)
{
    if (light != nullptr)
        lights.push_back(std::move(light));
}

// Looks for the same object, not for an equal light. It is moved out before erase, which would
// otherwise destroy it.
std::unique_ptr<SxLight> SxShading::removeLight(const SxLight* light)
{
    const auto found = std::find_if(lights.begin(), lights.end(), [light](const auto& l) { return l.get() == light; });
    if (found == lights.end())
        return nullptr;
    std::unique_ptr<SxLight> removed = std::move(*found);
    lights.erase(found);
    return removed;
}

void SxShading::removeAllLights()
{
    lights.clear();
}

// Settings left out here, such as surfaceColor and reliefScale, keep their current values through
// load.
void SxShading::save(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet own;
    saveColorKeys(own, "ambientLight", ambientLight);
    own.setFloat("caustic", caustic);
    own.setFloat("highlightWidth", highlightWidth);
    own.setBool("edgeIlliminate", edgeIlliminate);
    own.setBool("illuminateAsTranslucent", illuminateAsTranslucent);
    own.setInt("lightCount", static_cast<int32_t>(lights.size()));
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i]->save(own, "light" + juce::String(static_cast<int>(i)));
    storeNestedSet(set, key, own);
}

bool SxShading::load(const SxPropertySet& set, const juce::String& key)
{
    const auto own = readNestedSet(set, key);
    if (own == nullptr)
        return false;
    ambientLight = loadColorKeys(*own, "ambientLight");
    caustic = LightingPersistence::readFloat(*own, "caustic");
    highlightWidth = LightingPersistence::readFloat(*own, "highlightWidth");
    edgeIlliminate = LightingPersistence::readFlag(*own, "edgeIlliminate");
    illuminateAsTranslucent = LightingPersistence::readFlag(*own, "illuminateAsTranslucent");
    // A stored count never asks for more lights than the set holds entries.
    const int count = std::min(own->getIntValue("lightCount"), own->getAllProperties().size());
    // A count of zero or below leaves the list empty, and load still returns true.
    lights.clear();
    for (int i = 0; i < count; ++i)
    {
        auto light = std::make_unique<SxLight>();
        light->load(*own, "light" + juce::String(i));
        lights.push_back(std::move(light));
    }
    return true;
}
