/*
 * Copies the tile generation parameters to and from a property set, under keys that all start with
 * one prefix. Two tables pair each key name with a pointer to its float member, and saving and
 * loading walk the same tables, so the two directions cannot drift apart. The integer ratio comes
 * before the tables, the shape name between them and the fade colour after them. Loading
 * overwrites each of these fields even when its key is absent; patternName and patternImage are
 * not touched here.
 */
#include "PhotoJoinerAutoTileData.h"

#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "SxPropertySet.h"

namespace
{
    const juce::String prefix { "autoTileData->" };

    // The floating-point fields in their stored order, up to the shape name.
    struct FloatKey
    {
        const char* name;
        float PhotoJoinerAutoTileData::*field;
    };

    // A row added here is both saved and loaded. The name is part of the stored key, so after
    // renaming one, sets saved earlier read as if the field were missing.
    constexpr FloatKey leadingKeys[] = {
        { "tileSize", &PhotoJoinerAutoTileData::tileSize },
        { "seed", &PhotoJoinerAutoTileData::seed },
        { "tileSizeShift", &PhotoJoinerAutoTileData::tileSizeShift },
        { "extraTiles", &PhotoJoinerAutoTileData::extraTiles },
        { "imageVariation", &PhotoJoinerAutoTileData::imageVariation },
        { "colorVariation", &PhotoJoinerAutoTileData::colorVariation },
        { "saturateShift", &PhotoJoinerAutoTileData::saturateShift },
        { "imageShift", &PhotoJoinerAutoTileData::imageShift },
        { "tileRotation", &PhotoJoinerAutoTileData::tileRotation },
        { "curl", &PhotoJoinerAutoTileData::curl },
        { "photoShift", &PhotoJoinerAutoTileData::photoShift },
        { "paperTexture", &PhotoJoinerAutoTileData::paperTexture },
        { "paperTextureScale", &PhotoJoinerAutoTileData::paperTextureScale },
    };

    constexpr FloatKey trailingKeys[] = {
        { "grain", &PhotoJoinerAutoTileData::grain },
        { "paperFade", &PhotoJoinerAutoTileData::paperFade },
    };

    void saveFloats(SxPropertySet& set, const PhotoJoinerAutoTileData& data, const FloatKey* begin, const FloatKey* end)
    {
        for (const FloatKey* key = begin; key != end; ++key)
            set.setFloat(prefix + key->name, data.*(key->field));
    }

    void loadFloats(const SxPropertySet& set, PhotoJoinerAutoTileData& data, const FloatKey* begin, const FloatKey* end)
    {
        for (const FloatKey* key = begin; key != end; ++key)
        {
            // The field is recognised by its member pointer, not by its row, so rows can move
            // freely. With no "autoTileData->paperTextureScale" key, missing is 0.5 and the ranged
            // reader is used; with no "autoTileData->grain" key, missing is 0 and no range
            // applies.
            const bool isScale = key->field == &PhotoJoinerAutoTileData::paperTextureScale;
            const float missing = isScale ? 0.5f : 0.0f;
            // The paper texture's depth and scale are their sliders' values, 0 to 1.
            const bool isTexture = isScale || key->field == &PhotoJoinerAutoTileData::paperTexture;
            data.*(key->field) = isTexture ? LightingPersistence::readFloatWithin(set, prefix + key->name, missing, 0.0f, 1.0f)
                                           : LightingPersistence::readFloat(set, prefix + key->name, missing);
        }
    }
} // namespace

void PhotoJoinerAutoTileData::saveToPropertySet(SxPropertySet& set) const
{
    set.setInt(prefix + "tileRatio", tileRatio);
    saveFloats(set, *this, std::begin(leadingKeys), std::end(leadingKeys));
    set.setString(prefix + "tileShape", tileShape);
    saveFloats(set, *this, std::begin(trailingKeys), std::end(trailingKeys));
    saveColorKeys(set, prefix + "paperFadeColor", paperFadeColor);
}

void PhotoJoinerAutoTileData::loadFromPropertySet(const SxPropertySet& set)
{
    tileRatio = set.getIntValue(prefix + "tileRatio");
    loadFloats(set, *this, std::begin(leadingKeys), std::end(leadingKeys));
    tileShape = set.getValue(prefix + "tileShape");
    loadFloats(set, *this, std::begin(trailingKeys), std::end(trailingKeys));
    paperFadeColor = loadColorKeys(set, prefix + "paperFadeColor");
}
