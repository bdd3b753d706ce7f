/*
 * Writes a packed colour to a property set as four integers, under the name plus .red, .green,
 * .blue and .alpha, and reads a colour back by that name.
 */
#include "ColorKeys.h"

#include "LightingPersistence.h"
#include "SxPropertySet.h"

void saveColorKeys(SxPropertySet& set, const juce::String& name, PackedColor color)
{
    set.setInt(name + ".red", redOf(color));
    set.setInt(name + ".green", greenOf(color));
    set.setInt(name + ".blue", blueOf(color));
    set.setInt(name + ".alpha", alphaOf(color));
}

PackedColor loadColorKeys(const SxPropertySet& set, const juce::String& name)
{
    return LightingPersistence::readColor(set, name);
}
