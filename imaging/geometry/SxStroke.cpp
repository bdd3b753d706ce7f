/*
 * Converts a brush stroke between its points and paint settings in memory and a nested property
 * set. save() packs the points into one base-64 text through encodeLine(), and load() hands that
 * text to decodeLine(), which tries the older XML list first and the binary form second. Writer
 * and reader must agree on the byte layout: a 4-byte count, 8 bytes per point, then optionally 8
 * bytes of reference size. rescale() moves points, reference size and diameter together so that
 * they keep describing the same image.
 */
#include "SxStroke.h"

#include "Base64Text.h"
#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "NestedPropertySet.h"
#include "PointUtilities.h"
#include "SafeXml.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // JUCE streams write integers and floats in little-endian order on every platform, which
    // readInt32 and readFloat rely on.
    void appendInt32(juce::MemoryOutputStream& out, int32_t value)
    {
        out.writeInt(value);
    }
    void appendFloat(juce::MemoryOutputStream& out, float value)
    {
        out.writeFloat(value);
    }

    int32_t readInt32(const uint8_t* bytes)
    {
        return static_cast<int32_t>(juce::ByteOrder::littleEndianInt(bytes));
    }

    float readFloat(const uint8_t* bytes)
    {
        const uint32_t bits = juce::ByteOrder::littleEndianInt(bytes);
        float value;
        // Copying the bits avoids reading an integer through a float pointer, which the language
        // does not allow.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Index 3 and axis X give "Item=3ValueX"; stored lists depend on this exact spelling.
    juce::String itemKey(int index, char axis)
    {
        return "Item=" + juce::String(index) + "Value" + axis;
    }

    // The points of an older list, up to its "Count": the items run from 0 and every stored item has at
    // least one of its two values, so the first item with neither ends the list, whatever the count says.
    // A missing value of a stored item reads as 0.
    void readItemList(const SxPropertySet& list, PointList& points)
    {
        const int count = list.getIntValue("Count", 0);
        for (int i = 0; i < count; ++i)
        {
            const juce::String x = itemKey(i, 'X');
            const juce::String y = itemKey(i, 'Y');
            if (!list.containsKey(x) && !list.containsKey(y))
                return;
            points.emplace_back(LightingPersistence::readFloat(list, x), LightingPersistence::readFloat(list, y));
        }
    }

    uint8_t channelFrom(const SxPropertySet& set, const char* key)
    {
        // Clamping comes before the cast because a byte would wrap: 300 becomes 255 here, not 44.
        // An absent channel falls back to 255.
        return static_cast<uint8_t>(juce::jlimit(0, 255, static_cast<int>(set.getIntValue(key, 255))));
    }
} // namespace

void SxStroke::rescale(juce::Point<float> newSize, juce::Point<float> oldSize)
{
    for (juce::Point<float>& p : points)
        rescalePoint(p, newSize, oldSize, rescaleStretch);
    referenceSize = newSize;
    const float diameter = mDiameter * (newSize.x / oldSize.x);
    // An old width of zero makes the quotient infinite or NaN, and the diameter then stays as it
    // was.
    if (std::isfinite(diameter))
        mDiameter = diameter;
}

juce::String SxStroke::encodeLine() const
{
    juce::MemoryOutputStream out;
    appendInt32(out, static_cast<int32_t>(points.size()));
    for (const juce::Point<float>& p : points)
    {
        appendFloat(out, p.x);
        appendFloat(out, p.y);
    }
    if (referenceSize.x != 0.0f && referenceSize.y != 0.0f)
    {
        appendFloat(out, referenceSize.x);
        appendFloat(out, referenceSize.y);
    }
    return out.getMemoryBlock().toBase64Encoding();
}

void SxStroke::decodeLine(const juce::String& text)
{
    // Clearing first means that text in neither form leaves a stroke without points, not the
    // previous line.
    points.clear();
    if (const std::unique_ptr<juce::XmlElement> xml = SafeXml::parse(text))
    {
        SxPropertySet list;
        list.restoreFromXml(*xml);
        readItemList(list, points);
        return;
    }
    if (text.isEmpty())
        return;
    juce::MemoryBlock block;
    if (!decodeBase64Text(text, block, std::numeric_limits<size_t>::max()))
        return;
    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    const size_t size = block.getSize();
    const int64_t stored = size >= 4 ? readInt32(bytes) : 0;
    const int64_t available = size >= 4 ? static_cast<int64_t>((size - 4) / 8) : 0;
    // The stored count is limited to the points the bytes can hold, so a wrong count cannot cause
    // a huge reservation or a read past the block. With 20 bytes and a stored count of 100, (20 -
    // 4) / 8 = 2 points are read.
    const int64_t count = std::max<int64_t>(0, std::min(stored, available));
    points.reserve(static_cast<size_t>(count));
    const uint8_t* p = bytes + 4;
    for (int64_t i = 0; i < count; ++i, p += 8)
        points.emplace_back(readFloat(p), readFloat(p + 4));
    if (referenceSize.x != 0.0f && referenceSize.y != 0.0f && count >= 0 &&
        4 + static_cast<size_t>(count) * 8 + 8 <= size)
        referenceSize = { readFloat(p), readFloat(p + 4) };
}

void SxStroke::save(SxPropertySet& parent, const juce::String& key) const
{
    SxPropertySet set;
    set.setString("mLine", encodeLine());
    saveColorKeys(set, "mColor", mColor);
    set.setFloat("mOpacity", mOpacity);
    set.setFloat("mDiameter", mDiameter);
    set.setFloat("mSoftness", mSoftness);
    set.setInt("strokeStyle", strokeStyle);
    storeNestedSet(parent, key, set);
}

void SxStroke::load(const SxPropertySet& parent, const juce::String& key)
{
    const std::unique_ptr<SxPropertySet> set = readNestedSet(parent, key);
    if (set == nullptr)
        return;
    decodeLine(set->getValue("mLine"));
    mColor = packColor(channelFrom(*set, "mColor.alpha"), channelFrom(*set, "mColor.red"),
                       channelFrom(*set, "mColor.green"), channelFrom(*set, "mColor.blue"));
    // These fallbacks equal the initial values of the fields.
    mOpacity = LightingPersistence::readFloat(*set, "mOpacity", 1.0f);
    mDiameter = LightingPersistence::readFloat(*set, "mDiameter", 50.0f);
    mSoftness = LightingPersistence::readFloat(*set, "mSoftness", 1.0f);
    strokeStyle = set->getIntValue("strokeStyle", 0);
}
