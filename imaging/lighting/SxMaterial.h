#pragma once

#include <cstdint>

class SxImageAlphaByte;
class SxImageAlphaFloat;
class SxImageRgbaBytes;

// How a lit surface answers: specular highlight, paper-texture relief and
// reflection images. The rendering effect fills one per render; the images it
// points to belong to the effect.
class SxMaterial
{
public:
    SxMaterial() = default;
    SxMaterial(const SxMaterial&) = default;
    SxMaterial& operator=(const SxMaterial&) = default;
    virtual ~SxMaterial() = default;

    // Takes the relief map and derives the highlight shape and the map's scale.
    void prepare(SxImageAlphaFloat* map, bool reducedRelief);

    // The paper texture's relief at an image position of an image of the given
    // size, to be subtracted from the height there (bright texture is a dent);
    // 0 without a texture.
    float textureHeight(float x, float y, float width, float height) const;

    bool reducedTextureRelief = false; // texture relief factor 1.0 when set, 1.35 otherwise
    float specularStrength = 0.15f;
    float roughness = 1.0f;
    float reflection = 0.2f;
    float refraction = 0.0f;
    float textureDepth = 0.3f;
    float textureScale = 0.5f;
    float textureOffset[2] = { 0.0f, 0.0f };
    bool tileTexture = false;
    int32_t auxCount = 5;
    float sheen = 0.0f;
    float auxValue = 0.0f;
    float textureWarp = 0.0f;
    SxImageAlphaFloat* heightMap = nullptr;
    void* auxImage = nullptr;
    SxImageRgbaBytes* reflectionImage = nullptr;
    SxImageRgbaBytes* sheenImage = nullptr;
    SxImageAlphaByte* texture = nullptr;
    float scale = 1.0f; // larger side of heightMap / 1024
    float auxFactor = 1.0f;
    float specularMultiplier = 0.0f;
    float specularExponent = 0.0f;
};
