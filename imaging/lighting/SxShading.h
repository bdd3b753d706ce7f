#pragma once

#include "PackedColor.h"
#include "SxBounds.h"
#include "SxLight.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class SxImageAlphaByte;
class SxImageAlphaFloat;
class SxImageRgbaBytes;
class SxMaterial;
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
    // Reads the settings and replaces the lights by the stored ones, returning
    // true; without a nested set under key nothing changes and it returns false.
    virtual bool load(const SxPropertySet& set, const juce::String& key);

    void addLight(std::unique_ptr<SxLight> light);
    // Takes the light out of the list and hands it to the caller; null when it
    // is not in the list.
    std::unique_ptr<SxLight> removeLight(const SxLight* light);
    void removeAllLights();

    // Lighting (SxShadingIllumination.cpp).

    // Derives the lights' directions and colour factors, the ambient factors,
    // the exposure and the image scale for a render of the image. Called once
    // per render before any other lighting call.
    void prepareLights(const SxImageRgbaBytes& image);

    // Lights dst as a relief of the height map: every pixel the mask covers
    // (all without a mask) is shaded and mixed in at its mask value times the
    // factor. src is what refraction sees; it may be dst itself when the
    // material's refraction is 0. All images have the size of src; otherwise
    // nothing is drawn. The rectangle, when given, is clipped to the image in
    // place and lit on the calling thread; otherwise the rows are shared out
    // among worker threads by the number of processors.
    void illuminate(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaByte* mask,
                    const SxImageAlphaFloat& heightMap, const SxMaterial& material, float factor, SxBounds* rect) const;
    // The same with the number of processors given.
    void illuminate(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaByte* mask,
                    const SxImageAlphaFloat& heightMap, const SxMaterial& material, float factor, SxBounds* rect,
                    int processors) const;
    // The work of illuminate for the rows and columns of one band, edges included.
    void illuminateBand(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaByte* mask,
                        const SxImageAlphaFloat& heightMap, const SxMaterial& material, float factor,
                        const SxBounds& band) const;
    // Shades one pixel in place: its current value is the surface colour, the
    // normal and height those at (x, y); the shaded colour is mixed in by t.
    void shadePixel(const SxImageRgbaBytes* image, PackedColor& pixel, const SxVec3& normal, const SxMaterial& material,
                    float t, float height, int x, int y) const;
    // Ambient and diffuse directional light only, in place.
    void lambertTerm(PackedColor& pixel, const SxVec3& normal) const;

    // Drop shadows (SxShadingShadows.cpp).

    // Draws under the item held in the image (its alpha is the item's shape)
    // the shadow each light throws, within the rectangle (null: the whole
    // image). Opaque item pixels never take shadow.
    void castShadows(SxImageRgbaBytes& image, const SxImageAlphaFloat& heightMap, const SxBounds* rect, float scale,
                     float depthScale, bool allowSupersampling) const;
    // The region that lighting and shadows of the item can change. The item's
    // box is clipped to the height map in place.
    SxBounds getLitBounds(SxBounds& itemBounds, const SxImageAlphaFloat& heightMap, float scale,
                          float depthScale) const;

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
