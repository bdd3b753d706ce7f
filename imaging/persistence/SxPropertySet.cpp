/*
 * Keeps string pairs, two lists of named images and named child sets, and converts the pairs to
 * and from an XML property list or a binary stream. The typed setters turn their value into text
 * and pass it to setString, which edits the framework's pair array through keyIndex under the
 * set's lock. Images become pairs only on the way to XML: createXml writes them into a copy, and
 * restoreFromXml turns such pairs back into listed images. Child sets are copied and compared but
 * enter neither output. Code that removes or replaces pairs without keyIndex has to invalidate it.
 */
#include "SxPropertySet.h"

#include "ImageEntry.h"
#include "SafeXml.h"
#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>

namespace
{
    // The C library's %g conversion with the given significant digits (trailing
    // zeros dropped, exponent form below 1e-4 and from 10^digits), independent
    // of the locale.
    juce::String floatText(float value, int digits)
    {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, (double)value, std::chars_format::general, digits);
        // to_chars writes no terminating zero, so the length comes from the pointer it returns.
        return juce::String(text, (size_t) (result.ptr - text));
    }

    // Held per thread, so an ExactFloats scope does not change the texts another thread is
    // storing.
    thread_local bool exactFloats = false;

    // The 6-digit text, or within an ExactFloats scope the first of 6, 7 and 8
    // digits that the getters read back as the value; 9 digits always do.
    juce::String storedFloatText(float value)
    {
        constexpr int storedDigits = 6;
        constexpr int roundTripDigits = 9;
        if (!exactFloats)
            return floatText(value, storedDigits);
        for (int digits = storedDigits; digits < roundTripDigits; ++digits)
        {
            const juce::String text = floatText(value, digits);
            // 16777216 becomes 1.67772e+07 with 6 digits and 1.677722e+07 with 7, which both read
            // back as other values; 8 digits give 16777216 and are kept. A NaN equals nothing, so
            // it leaves the loop and takes the last form.
            if ((float)text.getDoubleValue() == value)
                return text;
        }
        return floatText(value, roundTripDigits);
    }

    // Reads zero-terminated UTF-8 texts through a buffer of fixed size; a text
    // grows only as far as the stream supplies bytes.
    class PairStreamReader
    {
    public:
        explicit PairStreamReader(juce::InputStream& source) : source(source), buffer(bufferSizeFor(source)) {}

        bool isExhausted() { return !fill(); }

        // The count of pairs, or 0 when fewer than 4 bytes are available.
        int32_t readCount()
        {
            uint8_t bytes[4] = {};
            int got = 0;
            // The buffer is checked before each byte, because the four bytes may be spread over
            // several reads of the stream.
            while (got < 4 && fill())
                bytes[got++] = (uint8_t) buffer[(size_t) position++];
            if (got < 4)
                return 0;
            return (int32_t) juce::ByteOrder::littleEndianInt(bytes);
        }

        // The text up to the next 0 byte or the end of the stream.
        juce::String readText()
        {
            std::string text;
            // Each pass takes the bytes up to the zero, or all that are buffered when there is
            // none, so a text longer than the buffer is joined from several fills.
            while (fill())
            {
                const char* start = buffer.data() + position;
                const size_t available = (size_t) (end - position);
                const void* zero = std::memchr(start, 0, available);
                const size_t length = zero != nullptr ? (size_t) ((const char*) zero - start) : available;
                text.append(start, length);
                position += (int) length;
                if (zero != nullptr)
                {
                    // The zero is consumed but not stored, which leaves position at the first byte
                    // of the next text.
                    ++position;
                    break;
                }
            }
            if (Utf8Text::isWellFormed(text.data(), text.size()))
                return juce::String::fromUTF8(text.data(), (int) text.size());
            // Malformed bytes are replaced before the framework's string is built, so a damaged
            // text still gives a usable key or value.
            const std::string valid = Utf8Text::replaceMalformed(text.data(), text.size());
            return juce::String::fromUTF8(valid.data(), (int) valid.size());
        }

    private:
        static constexpr int bufferSize = 231072;

        // A smaller stream is buffered whole, in no fewer than 32 bytes.
        static size_t bufferSizeFor(juce::InputStream& stream)
        {
            const juce::int64 total = stream.getTotalLength();
            // A negative total means the stream cannot tell its length, and the full buffer size
            // is used. With 10 bytes left the buffer gets 32, with a million 231072.
            const juce::int64 remaining = total >= 0 ? total - stream.getPosition() : bufferSize;
            return (size_t) juce::jlimit<juce::int64>(32, bufferSize, remaining);
        }

        juce::InputStream& source;
        std::vector<char> buffer;
        int position = 0;
        int end = 0;

        // True when at least one unread byte is in the buffer.
        bool fill()
        {
            if (position < end)
                return true;
            position = 0;
            // A negative result, which reports a failed read, becomes 0 and so counts as the end
            // of the stream.
            end = std::max(0, source.read(buffer.data(), (int) buffer.size()));
            return end > 0;
        }
    };

    // The keys under which createXml stores the listed images.
    struct ImageEntryKeys
    {
        const char* count;
        const char* entry;
        const char* path;
    };

    constexpr ImageEntryKeys colourKeys { "propertyImageCount", "propertyImage", "propertyPath" };
    constexpr ImageEntryKeys alphaKeys { "propertyAlphaImageCount", "propertyAlphaImage", "propertyAlphaPath" };

    // For the colour image at index 2 these three give propertyImage2, propertyImage2_data and
    // propertyPath2.
    juce::String entryKey(const ImageEntryKeys& keys, int index) { return keys.entry + juce::String(index); }
    juce::String dataKey(const ImageEntryKeys& keys, int index) { return entryKey(keys, index) + "_data"; }
    juce::String pathKey(const ImageEntryKeys& keys, int index) { return keys.path + juce::String(index); }

    // Whether the key is prefix + i + suffix with i written as setInt writes it
    // and below count; sets index to i.
    bool indexInKey(const juce::String& key, const char* prefix, const char* suffix, int count, int& index)
    {
        const int prefixLength = (int) std::strlen(prefix);
        const int suffixLength = (int) std::strlen(suffix);
        // Between 1 and 10 characters must remain for the number. Ten digits are enough for any
        // int and cannot overflow the 64-bit value below.
        if (key.length() <= prefixLength + suffixLength || key.length() > prefixLength + suffixLength + 10
            || !key.startsWith(prefix) || !key.endsWith(suffix))
            return false;
        const juce::String digits = key.substring(prefixLength, key.length() - suffixLength);
        if (!digits.containsOnly("0123456789"))
            return false;
        const juce::int64 value = digits.getLargeIntValue();
        // Converting back refuses leading zeros, so propertyPath07 is not taken for entry 7. With
        // a count of 12, index 11 is the last one accepted.
        if (value >= count || juce::String(value) != digits)
            return false;
        index = (int) value;
        return true;
    }

    // The indices below the stored count that have an entry or a path pair. The
    // count is read from the file, so only indices that occur are visited.
    std::set<int> storedIndices(const juce::StringArray& keys, const ImageEntryKeys& entryKeys, int count)
    {
        // The set holds an index once although its data and path keys both match, and visits the
        // indices in ascending order, which is the order they were written in.
        std::set<int> indices;
        int index = 0;
        for (const juce::String& key : keys)
        {
            if (indexInKey(key, entryKeys.entry, "_data", count, index) || indexInKey(key, entryKeys.path, "", count, index))
                indices.insert(index);
        }
        return indices;
    }

    // Stores the count, then each image and its name, as createXml writes them.
    template <typename Image>
    void writeEntries(SxPropertySet& set, const NamedImageList<Image>& list, const ImageEntryKeys& entryKeys)
    {
        // The count is stored for an empty list too, as 0.
        set.setInt(entryKeys.count, list.size());
        for (int i = 0; i < list.size(); ++i)
        {
            list.imageAt(i)->saveToSet(set, entryKey(entryKeys, i), false);
            set.setString(pathKey(entryKeys, i), list.nameAt(i));
        }
    }

    // Lists the images stored under the keys and marks their pairs for removal.
    template <typename Image>
    void restoreList(PairIndex& index, const juce::StringPairArray& pairs, const ImageEntryKeys& entryKeys, int count,
                     Image* (*read)(const juce::String&), NamedImageList<Image>& list,
                     std::unordered_set<juce::String>& doomed)
    {
        // The positions found below index into this array. They stay valid because the loop
        // removes nothing: the keys are gathered in doomed and removed by the caller after both
        // lists are restored.
        const juce::StringArray& values = pairs.getAllValues();
        for (const int entry : storedIndices(pairs.getAllKeys(), entryKeys, count))
        {
            const juce::String data = dataKey(entryKeys, entry);
            const juce::String path = pathKey(entryKeys, entry);
            const int text = index.find(pairs, data);
            const int name = index.find(pairs, path);
            if (Image* image = text >= 0 ? read(values[text]) : nullptr)
            {
                list.add(image, name >= 0 ? values[name] : juce::String());
                // The reader handed over the single reference; it is given up here, after the
                // image has been added to the list.
                image->release();
            }
            // Both keys are marked even when the data was missing or gave no image.
            doomed.insert(data);
            doomed.insert(path);
        }
    }
}

// false makes the framework compare keys with case, as PairIndex requires.
SxPropertySet::SxPropertySet() : juce::PropertySet(false) {}

// keyIndex is left out, so the copy starts with an unbuilt index.
SxPropertySet::SxPropertySet(const SxPropertySet& other)
    : juce::PropertySet(other), images(other.images), alphaImages(other.alphaImages), childNames(other.childNames),
      childSets(other.childSets)
{
}

SxPropertySet& SxPropertySet::operator=(const SxPropertySet& other)
{
    if (this == &other)
        return *this;
    images = other.images;
    alphaImages = other.alphaImages;
    childNames = other.childNames;
    childSets = other.childSets;
    // The new pairs may be as many as the old ones, and then the key count alone would not show
    // that the positions are out of date.
    keyIndex.invalidate();
    juce::PropertySet::operator=(other);
    return *this;
}

SxPropertySet::~SxPropertySet() = default;

// An inner scope can switch exact texts on but not off: ExactFloats(false) within
// ExactFloats(true) stays exact. The destructor puts back the outer state, so scopes have to end
// in reverse order.
SxPropertySet::ExactFloats::ExactFloats(bool exact) : outerExact(exactFloats)
{
    exactFloats = outerExact || exact;
}

SxPropertySet::ExactFloats::~ExactFloats()
{
    exactFloats = outerExact;
}

void SxPropertySet::setBool(juce::StringRef key, bool value)
{
    setString(key, value ? "1" : "0");
}

void SxPropertySet::setInt(juce::StringRef key, int32_t value)
{
    setString(key, juce::String(value));
}

void SxPropertySet::setFloat(juce::StringRef key, float value)
{
    setString(key, storedFloatText(value));
}

void SxPropertySet::setString(juce::StringRef key, const juce::String& value)
{
    if (key.isEmpty())
        return;
    const juce::ScopedLock lock(getLock());
    // Storing the text a key already has does not call propertyChanged.
    if (keyIndex.set(editablePairs(), key, value))
        propertyChanged();
}

void SxPropertySet::setValue(juce::StringRef key, const juce::var& value)
{
    setString(key, value.toString());
}

void SxPropertySet::removeValue(juce::StringRef key)
{
    const juce::ScopedLock lock(getLock());
    // A removal moves all later pairs down by one, so the remembered positions no longer hold. The
    // framework takes the same lock again inside its own call, which works because the lock is
    // re-entrant.
    keyIndex.invalidate();
    juce::PropertySet::removeValue(key);
}

// Only the pairs go; the images and child sets stay.
void SxPropertySet::clear()
{
    const juce::ScopedLock lock(getLock());
    keyIndex.invalidate();
    juce::PropertySet::clear();
}

juce::StringPairArray& SxPropertySet::getAllProperties() noexcept
{
    const juce::ScopedLock lock(getLock());
    // The caller can change the array through the returned reference, so the index is dropped
    // beforehand and built again at the next lookup. Code in this class uses editablePairs
    // instead, which keeps the index.
    keyIndex.invalidate();
    return editablePairs();
}

// A null element stores an empty text, which getXmlValue reads back as null.
void SxPropertySet::setValue(juce::StringRef key, const juce::XmlElement* xml)
{
    setString(key, xml == nullptr ? juce::String() : xml->toString(juce::XmlElement::TextFormat().singleLine()));
}

std::unique_ptr<juce::XmlElement> SxPropertySet::getXmlValue(juce::StringRef key) const
{
    return SafeXml::parse(getValue(key));
}

void SxPropertySet::addImage(SxImageRgbaBytes* image, const juce::String& name)
{
    images.add(image, name);
}

void SxPropertySet::addAlphaImage(SxImageAlphaByte* image, const juce::String& name)
{
    alphaImages.add(image, name);
}

SxImageRgbaBytes* SxPropertySet::getImage(const juce::String& name) const
{
    return images.find(name);
}

SxImageAlphaByte* SxPropertySet::getAlphaImage(const juce::String& name) const
{
    return alphaImages.find(name);
}

void SxPropertySet::addChildSet(const SxPropertySet& set, const juce::String& name)
{
    // The first set under a name wins and later ones are ignored. Names and sets are added
    // together, so an index is valid in both.
    if (!childNames.contains(name))
    {
        childNames.add(name);
        childSets.push_back(set);
    }
}

bool SxPropertySet::isEmpty() const
{
    return pairs().size() == 0 && images.size() == 0 && alphaImages.size() == 0 && childSets.empty();
}

// Images are compared as pointers and not by their pixels, so two separately loaded copies of one
// picture count as different. The order of images and child sets matters too.
bool SxPropertySet::holdsTheSameAs(const SxPropertySet& other) const
{
    const auto sameImages = [](const auto& mine, const auto& theirs)
    {
        if (mine.size() != theirs.size())
            return false;
        for (int i = 0; i < mine.size(); ++i)
            if (mine.nameAt(i) != theirs.nameAt(i) || mine.imageAt(i) != theirs.imageAt(i))
                return false;
        return true;
    };
    if (!(pairs() == other.pairs()) || !sameImages(images, other.images) ||
        !sameImages(alphaImages, other.alphaImages) || childNames != other.childNames)
        return false;
    // Equal name lists imply equally many child sets, so the index is in range for the other set.
    for (size_t i = 0; i < childSets.size(); ++i)
        if (!childSets[i].holdsTheSameAs(other.childSets[i]))
            return false;
    return true;
}

const juce::StringPairArray& SxPropertySet::pairs() const
{
    // The framework hands out its pair arrays only through a non-const accessor.
    return const_cast<SxPropertySet*>(this)->editablePairs();
}

juce::StringPairArray& SxPropertySet::editablePairs()
{
    // The qualified call reaches the framework's accessor directly; the overriding one would
    // invalidate the index at every use.
    return juce::PropertySet::getAllProperties();
}

SxPropertySet SxPropertySet::getChildSet(const juce::String& name) const
{
    const int index = childNames.indexOf(name);
    // An unknown name gives an empty set, which the caller cannot tell from a stored set that is
    // empty.
    return index >= 0 ? childSets[(size_t) index] : SxPropertySet();
}

std::unique_ptr<juce::XmlElement> SxPropertySet::createXml() const
{
    // The image entries are added to a copy, so that saving leaves the pairs of this set
    // unchanged.
    SxPropertySet copy(*this);
    writeEntries(copy, images, colourKeys);
    writeEntries(copy, alphaImages, alphaKeys);

    const juce::ScopedLock lock(getLock());
    auto plist = std::make_unique<juce::XmlElement>("plist");
    auto* dict = plist->createNewChildElement("dict");
    const juce::StringPairArray& copiedPairs = copy.pairs();
    for (int i = 0; i < copiedPairs.size(); ++i)
    {
        dict->createNewChildElement("key")->addTextElement(copiedPairs.getAllKeys()[i]);
        dict->createNewChildElement("string")->addTextElement(copiedPairs.getAllValues()[i]);
    }
    return plist;
}

// Children of the first element are taken in turn as key and value, whatever their tag names. A
// repeated key keeps its first position and takes the last value.
void SxPropertySet::restoreFromXml(const juce::XmlElement& root)
{
    const juce::ScopedLock lock(getLock());
    clear();

    if (const juce::XmlElement* dict = root.getFirstChildElement())
    {
        juce::StringPairArray& all = editablePairs();
        const juce::XmlElement* key = nullptr;
        for (const juce::XmlElement* element : dict->getChildIterator())
        {
            if (key == nullptr)
            {
                key = element;
                continue;
            }
            keyIndex.set(all, key->getAllSubText(), element->getAllSubText());
            key = nullptr;
        }
        // A last key without a partner gets an empty value.
        if (key != nullptr)
            keyIndex.set(all, key->getAllSubText(), {});

        std::unordered_set<juce::String> doomed;
        // This runs after all pairs are read, because count, data and path pairs may come in any
        // order. A missing count reads as 0, and then no entry is restored.
        restoreList(keyIndex, all, colourKeys, getIntValue(colourKeys.count), ImageEntry::readColour, images, doomed);
        restoreList(keyIndex, all, alphaKeys, getIntValue(alphaKeys.count), ImageEntry::readAlpha, alphaImages, doomed);
        // The count pairs are not among the removed ones and remain ordinary pairs.
        keyIndex.remove(all, doomed);
    }

    // keyIndex.set bypasses setString, so the loaded pairs are announced once here and not one by
    // one.
    if (pairs().size() > 0)
        propertyChanged();
}

// Writes the number of pairs as a little-endian int32, then each key and value as UTF-8 with a 0
// byte after it. The single pair a = 1 takes 8 bytes: 01 00 00 00 61 00 31 00. Images are not
// included.
void SxPropertySet::writePairs(juce::OutputStream& stream) const
{
    const juce::StringArray& keys = pairs().getAllKeys();
    const juce::StringArray& values = pairs().getAllValues();
    stream.writeInt(keys.size());
    for (int i = 0; i < keys.size(); ++i)
    {
        for (const juce::String* text : { &keys[i], &values[i] })
        {
            stream.write(text->toRawUTF8(), text->getNumBytesAsUTF8());
            stream.writeByte(0);
        }
    }
}

// Adds to the pairs already present, replacing the value of a key that exists, and does not call
// propertyChanged.
void SxPropertySet::readPairs(juce::InputStream& stream)
{
    // The reader fetches whole buffers, so the stream may afterwards stand beyond the last pair.
    PairStreamReader reader(stream);
    const juce::ScopedLock lock(getLock());
    juce::StringPairArray& all = editablePairs();
    const int32_t count = reader.readCount();
    // The count is only an upper bound: a number larger than the data stops at the end of the
    // stream, and a negative one reads nothing.
    for (int32_t i = 0; i < count && !reader.isExhausted(); ++i)
    {
        const juce::String key = reader.readText();
        const juce::String value = reader.readText();
        // The value of an empty key has been read by now, so skipping the pair keeps the following
        // ones aligned.
        if (key.isNotEmpty())
            keyIndex.set(all, key, value);
    }
}
