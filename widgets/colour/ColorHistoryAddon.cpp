/*
 * Holds a list of packed colours in memory and mirrors it to a property file, one decimal text per
 * channel. load fills the list from the file; the methods that change the list do so in memory
 * first and then write all of it through save. The constructor leaves the list empty, so load has
 * to run before the first change, or that change is saved without the stored colours in the list.
 * The same file test guards reading and saving, and failures end in zeros or a fresh file rather
 * than an error.
 */
#include "ColorHistoryAddon.h"

#include "RegularFileInput.h"
#include "SafeXml.h"
#include "SxAppHost.h"
#include "SxCallbacks.h"
#include "SxPropertiesFileWriter.h"
#include "SxPropertySet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace
{
    constexpr juce::int64 largestReadableFile = 64 * 1024;

    juce::File historyFile()
    {
        auto* host = SxAppHost::getInstance();
        // An empty File stands for "no file"; load and save compare with it before they touch the
        // disk.
        if (host == nullptr)
            return {};
        return host->getSettingsFile().getSiblingFile("Color History.plist");
    }

    juce::PropertiesFile::Options storeOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Color History";
        options.filenameSuffix = "plist";
        options.ignoreCaseOfKeyNames = false;
        // This delay does not come into play here: the stores are only read, and saving goes
        // through sx::writePropertiesFile.
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }

    // Whether the framework may read the file: a missing file reads as empty;
    // anything but a small regular file holding a plain document (a folder, a
    // pipe that would block the read) is refused.
    bool isReadable(const juce::File& file)
    {
        if (!file.exists())
            return true;
        const std::optional<juce::MemoryBlock> bytes = RegularFileInput::readAll(file, largestReadableFile);
        return bytes && SafeXml::isPlainDocument(bytes->toString());
    }

    juce::String key(const char* channel, int index)
    {
        // The index is not padded: "red" and 3 give "red3".
        return juce::String(channel) + juce::String(index);
    }

} // namespace

namespace sx
{
    uint8_t lowByteOfLeadingInteger(const juce::String& text)
    {
        auto p = text.getCharPointer();
        // The text's closing null is neither white space nor a digit, so both loops stop at the
        // end of the text.
        while (juce::CharacterFunctions::isWhitespace(*p))
            ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        // Masking after each digit keeps the value below 256, so a text of any length cannot
        // overflow, and the result equals the low byte of the full number. "300" runs through 3
        // and 30 to 300, which the mask turns into 44.
        unsigned value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            value = (value * 10u + static_cast<unsigned>(*p - '0')) & 0xffu;
        // Negates modulo 256: "-1" gives 256 - 1 = 255, and "-0" gives 256, which the mask brings
        // back to 0.
        return static_cast<uint8_t>(negative ? (256u - value) & 0xffu : value);
    }
} // namespace sx

ColorHistoryAddon::ColorHistoryAddon(int capacityToKeep) : capacity(capacityToKeep)
{
}

void ColorHistoryAddon::load()
{
    colors.clearQuick();
    const auto file = historyFile();
    std::unique_ptr<juce::PropertiesFile> store;
    // The empty File has to be ruled out first, because isReadable accepts a path that does not
    // exist and a store would then be built on it.
    if (file != juce::File() && isReadable(file))
        store = std::make_unique<juce::PropertiesFile>(file, storeOptions());

    for (int i = 0; i < capacity; ++i)
    {
        if (store == nullptr)
        {
            colors.add(0);
            continue;
        }
        // A key missing from the file yields no digits and so 0, which lets a short or new file
        // fill the rest of the list with transparent black.
        auto channel = [&](const char* name) { return sx::lowByteOfLeadingInteger(store->getValue(key(name, i))); };
        colors.add(packColor(channel("alpha"), channel("red"), channel("green"), channel("blue")));
    }
}

void ColorHistoryAddon::save() const
{
    const auto file = historyFile();
    // A folder of that name ends the save here; the test below would only refuse to read it and go
    // on to the write.
    if (file == juce::File() || file.isDirectory())
        return;

    // The pairs already in a readable file are kept; an unreadable file is
    // replaced by a fresh one.
    juce::StringPairArray values;
    if (isReadable(file))
        values = juce::PropertiesFile(file, storeOptions()).getAllProperties();
    for (int i = 0; i < colors.size(); ++i)
    {
        const auto c = colors.getUnchecked(i);
        values.set(key("red", i), juce::String(redOf(c)));
        values.set(key("green", i), juce::String(greenOf(c)));
        values.set(key("blue", i), juce::String(blueOf(c)));
        values.set(key("alpha", i), juce::String(alphaOf(c)));
    }
    sx::writePropertiesFile(values, file);
}

bool ColorHistoryAddon::contains(PackedColor color) const
{
    return colors.contains(color);
}

void ColorHistoryAddon::addColor(PackedColor color)
{
    // Free entries are colour 0, so adding transparent black changes nothing while one of them is
    // in the list.
    if (contains(color))
        return;
    colors.insert(0, color);
    // In a full list of 27 the insertion makes 28 and the oldest entry drops off. The loop, rather
    // than a single removal, also shortens a longer list that came in through setColors.
    while (colors.size() > capacity)
        colors.removeLast();
    save();
    tellCallback();
}

void ColorHistoryAddon::removeColor(PackedColor color)
{
    if (!contains(color))
        return;
    for (int i = 0; i < colors.size(); ++i)
    {
        if (colors.getUnchecked(i) == color)
        {
            // Each removal is matched by a filler at the end, so the length holds: taking out the
            // second of three entries leaves the first, the third and 0.
            colors.remove(i);
            colors.add(0);
        }
    }
    save();
    tellCallback();
}

void ColorHistoryAddon::reset()
{
    colors.clearQuick();
    colors.insertMultiple(0, 0, capacity);
    // The callback runs before the save here, unlike in addColor and removeColor, so it sees the
    // cleared list while the file still holds the old colours.
    tellCallback();
    save();
}

void ColorHistoryAddon::setColors(juce::Array<PackedColor> newColors)
{
    // The list is taken as it comes, neither cut to the capacity nor searched for duplicates, so
    // the caller has to keep to both rules.
    colors = std::move(newColors);
    save();
}

void ColorHistoryAddon::writeToPropertySet(SxPropertySet& set) const
{
    writeColorsToPropertySet(colors, set);
}

void ColorHistoryAddon::writeColorsToPropertySet(const juce::Array<PackedColor>& colors, SxPropertySet& set)
{
    // These keys differ from those in the history file, "ColorRed0" against "red0", so neither
    // form can be read as the other.
    set.setInt("totalColors", colors.size());
    for (int i = 0; i < colors.size(); ++i)
    {
        const auto c = colors.getUnchecked(i);
        set.setInt(key("ColorRed", i), redOf(c));
        set.setInt(key("ColorGreen", i), greenOf(c));
        set.setInt(key("ColorBlue", i), blueOf(c));
        set.setInt(key("ColorAlpha", i), alphaOf(c));
    }
}

void ColorHistoryAddon::tellCallback()
{
    if (callback != nullptr)
        callback->colorHistoryChanged(colors, true);
}
