#pragma once

#include "PackedColor.h"
#include "SxLight.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class SxPropertySet;

// The lighting set-up an effect layer owns: ambient light, a few flags and the
// list of lights, plus values derived once per render. The shading owns the
// lights in its list.
class SxShading
{
public:
    // One selected light at the default angles and colour.
    SxShading();
    // The settings of other with copies of its lights, none of them selected.
    SxShading(const SxShading& other);
    SxShading& operator=(const SxShading& other);
    virtual ~SxShading() = default;

    // Writes the settings and every light as one nested set under key.
    virtual void save(SxPropertySet& set, const juce::String& key) const;
    // Reads the settings and replaces the lights by the stored ones; without a
    // nested set under key nothing changes.
    virtual void load(const SxPropertySet& set, const juce::String& key);

    void addLight(std::unique_ptr<SxLight> light);
    // Takes the light out of the list and hands it to the caller; null when it
    // is not in the list.
    std::unique_ptr<SxLight> removeLight(const SxLight* light);
    void removeAllLights();

    PackedColor ambientLight = SxLight::defaultColor;
    float caustic = 0.0f;
    float highlightWidth = 0.25f;
    bool edgeIlliminate = false;
    float reliefScale = 1.0f;
    float imageScale = 1.0f;
    float imageSize[2] = { 0.0f, 0.0f };
    bool illuminateAsTranslucent = false;
    PackedColor surfaceColor = packColor(255, 255, 255, 255);
    bool useSurfaceColor = false;
    bool shadowsShown = true;
    float normalDepth = 0.02f;
    float ambientFactors[4] = {};
    std::vector<std::unique_ptr<SxLight>> lights;
    float exposure = 1.0f;
};
