/*
 * Builds test data for the online parts in memory: settings aimed at a test server, encoded
 * pictures, hand-written picture bytes and property lists. Binary data travels in std::string,
 * which can hold zero bytes; propertyListKeys goes the other way and reads keys back from a file.
 */
#include "OnlineTestData.h"

#include "SxPNGImageFormat.h"
#include "SxPropertySet.h"

namespace testing_support
{
    OnlineConfig onlineConfigFor(const TestHttpServer& server, const std::filesystem::path& applicationData)
    {
        OnlineConfig config;
        config.server = juce::String(server.base());
        config.productName = "Zarnello Pro";
        config.bundleIdentifier = "com.voskari.ZarnelloProMAC";
        config.applicationData = applicationData;
        return config;
    }
    std::string pngOf(juce::Colour colour, int width, int height)
    {
        juce::Image picture(juce::Image::ARGB, width, height, false);
        picture.clear(picture.getBounds(), colour);
        juce::MemoryOutputStream stream;
        SxPNGImageFormat png;
        png.writeImageToStream(picture, stream);
        return std::string(static_cast<const char*>(stream.getData()), stream.getDataSize());
    }

    std::string pngHeaderOf(juce::int64 width, juce::int64 height)
    {
        // The explicit length keeps the zero bytes, at the first of which the string would
        // otherwise end: 8 + 4 + 4 = 16.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // Each side is written as four bytes, highest first: 240 becomes 00 00 00 f0.
        for (const juce::int64 side : { width, height })
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(char((side >> shift) & 0xff));
        bytes += std::string("\x08\x06\0\0\0", 5);
        return bytes;
    }

    std::string gifWithLargerFrame()
    {
        std::string bytes("GIF89a\x64\x00\x64\x00\x80\x00\x00", 13);
        bytes += std::string("\0\0\0\xff\xff\xff", 6);
        // The literal is split because \x03abc would be read as one hex escape.
        bytes += std::string("!\xfe\x03" "abc" "\x00", 7);
        // Sizes are lowest byte first: 80 3e is 0x3e80, or 16000, and 98 3a is 0x3a98, or 15000.
        bytes += std::string(",\0\0\0\0\x80\x3e\x98\x3a\x00\x02", 11);
        bytes += std::string("\x04\x84\x8f\xa9\xcb\x00;", 7);
        return bytes;
    }

    std::string propertyList(const std::vector<std::pair<juce::String, juce::String>>& pairs)
    {
        SxPropertySet set;
        for (const auto& [key, value] : pairs)
            set.setString(key, value);
        return set.createXml()->toString().toStdString();
    }

    juce::StringArray propertyListKeys(const juce::File& file)
    {
        juce::StringArray keys;
        // A file that can't be parsed gives an empty list, and keys of nested dictionaries are
        // left out.
        if (const auto root = juce::parseXML(file))
            if (const auto* dict = root->getChildByName("dict"))
                for (const auto* key : dict->getChildWithTagNameIterator("key"))
                    keys.add(key->getAllSubText());
        return keys;
    }
} // namespace testing_support
