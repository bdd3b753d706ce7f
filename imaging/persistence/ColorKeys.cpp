/*
 * Splits a packed colour into four integer keys and joins them again; both directions must build
 * the same key names.
 */
#include "ColorKeys.h"

#include "FloatToInt.h"
#include "LightingPersistence.h"
#include "SxPropertySet.h"

namespace
{
    uint8_t readByte(const SxPropertySet& set, const juce::String& key)
    {
        const float value = LightingPersistence::readFloat(set, key);
        // The mask wraps instead of clamping: 300.7 becomes 300 and then 44.
        return static_cast<uint8_t>(truncateToInt(value) & 0xFF);
    }
} // namespace

void saveColorKeys(SxPropertySet& set, const juce::String& name, PackedColor color)
{
    set.setInt(name + ".red", redOf(color));
    set.setInt(name + ".green", greenOf(color));
    set.setInt(name + ".blue", blueOf(color));
    set.setInt(name + ".alpha", alphaOf(color));
}

PackedColor loadColorKeys(const SxPropertySet& set, const juce::String& name)
{
    // packColor takes alpha first, unlike the order in which the keys are written.
    return packColor(readByte(set, name + ".alpha"), readByte(set, name + ".red"), readByte(set, name + ".green"),
                     readByte(set, name + ".blue"));
}
