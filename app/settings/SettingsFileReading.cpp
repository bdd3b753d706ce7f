/*
 * Reads the stored pairs in one of two ways. The whole file is parsed first, and its entries are
 * taken if that gives a PROPERTIES root. Otherwise the raw bytes are scanned for VALUE elements
 * and each is parsed alone, so that entries can survive a broken spot elsewhere. Both ways turn an
 * element into a pair through addEntry, where a later entry of the same name replaces an earlier
 * one.
 */
#include "SettingsFileReading.h"

#include "RegularFileInput.h"
#include "SafeXml.h"

#include <optional>
#include <system_error>
#include <utility>

namespace
{
    const juce::String valueTag { "VALUE" };

    // One VALUE element's pair, as the framework's properties file reads it; false without a name.
    bool addEntry(const juce::XmlElement& entry, juce::StringPairArray& values)
    {
        const juce::String name = entry.getStringAttribute("name");
        if (!entry.hasTagName(valueTag) || name.isEmpty())
            return false;
        // A child element wins over a val attribute; an element with neither stores an empty text.
        if (const auto* nested = entry.getFirstChildElement())
            values.set(name, nested->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            values.set(name, entry.getStringAttribute("val"));
        return true;
    }

    // The first occurrence of a pattern at or after a position that never goes back, each part of the
    // text searched once.
    class NextOccurrence
    {
    public:
        NextOccurrence(const std::string& text, std::string pattern) : text(text), pattern(std::move(pattern)) {}

        size_t from(size_t position)
        {
            // A hit at 40 answers each position up to 40 and is searched again from 41. A miss is
            // final, since nothing can turn up further on.
            if (!searched || (found != std::string::npos && found < position))
            {
                found = text.find(pattern, position);
                searched = true;
            }
            return found;
        }

    private:
        const std::string& text;
        const std::string pattern;
        size_t found = std::string::npos;
        bool searched = false;
    };

    juce::String textOf(const std::string& bytes)
    {
        return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
    }
} // namespace

namespace SettingsFileReading
{
    juce::StringPairArray readableEntries(const std::string& text)
    {
        static const std::string open = "<VALUE", close = "</VALUE>";
        juce::StringPairArray values;
        NextOccurrence tagEnd(text, ">"), endTag(text, close);
        for (size_t start = text.find(open); start != std::string::npos;)
        {
            const size_t next = text.find(open, start + open.size());
            const size_t startTagEnd = tagEnd.from(start);
            if (startTagEnd == std::string::npos)
                break;
            size_t end = startTagEnd + 1;
            // A slash before the bracket marks an element without content, which ends right there;
            // the others run to their closing tag.
            if (text[startTagEnd - 1] != '/')
            {
                if (endTag.from(start) == std::string::npos)
                    break;
                end = endTag.from(start) + close.size();
            }
            // An element that holds the start of another is left for that one.
            if (next == std::string::npos || end <= next)
            {
                // With two adjoining elements of 25 characters, end and next are both 25, so the
                // first is taken. The search also matches a longer tag such as VALUES, which
                // addEntry turns away.
                if (const auto entry = SafeXml::parse(textOf(text.substr(start, end - start))))
                    addEntry(*entry, values);
            }
            start = next;
        }
        return values;
    }

    Stored read(const std::filesystem::path& path)
    {
        Stored stored;
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (!std::filesystem::exists(status))
            return stored;
        // Assumed until shown otherwise, so a failed read below reports a damaged file without
        // values.
        stored.state = State::damaged;
        const std::optional<juce::MemoryBlock> read =
            RegularFileInput::readAll(juce::File(juce::String(path.string())), largestFile);
        if (!read)
            return stored;
        const std::string bytes(static_cast<const char*>(read->getData()), read->getSize());
        if (bytes.empty())
        {
            stored.state = State::missing;
            return stored;
        }

        if (const auto root = SafeXml::parse(textOf(bytes)); root != nullptr && root->hasTagName("PROPERTIES"))
        {
            stored.state = State::whole;
            // Only the root's direct children count, and one without a name is skipped while the
            // file still counts as whole.
            for (const auto* entry : root->getChildWithTagNameIterator(valueTag))
                addEntry(*entry, stored.values);
            return stored;
        }
        stored.values = readableEntries(bytes);
        return stored;
    }
} // namespace SettingsFileReading
