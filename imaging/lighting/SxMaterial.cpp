/*
 * Derives the highlight's multiplier and exponent from roughness, and the scale from the map's
 * larger side.
 */
#include "SxMaterial.h"

#include "SxImageAlphaFloat.h"

#include <algorithm>

void SxMaterial::prepare(SxImageAlphaFloat* map, bool reducedRelief)
{
    reducedTextureRelief = reducedRelief;
    heightMap = map;
    specularMultiplier = (1.0f - 0.75f * roughness) * 2.0f + 1.0f;
    // Roughness 0 gives 9 and exponent 81; roughness 1 gives 2.5 and 6.25.
    const float exponentRoot = ((1.0f - (0.65f * roughness + 0.2f)) + 0.1f) * 10.0f;
    specularExponent = exponentRoot * exponentRoot;
    scale = map != nullptr ? static_cast<float>(std::max(map->width, map->height)) / 1024.0f : 1.0f;
}
