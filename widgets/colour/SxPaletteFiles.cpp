/*
 * Stores palettes as pairs of files, a property list with the colours and a JPEG preview beside
 * it, and reads them back. Reading goes through a size-bounded read, then a check of the bytes,
 * and only then the XML parser or the JPEG decoder, so a file that fails a step gives an empty
 * result instead of an error. Saving builds both contents in memory before it replaces either
 * file. The one piece of state is the folder: when it is empty, listing finds nothing and fileFor
 * gives no file, which save takes as failure.
 */
#include "SxPaletteFiles.h"

#include "ColorHistoryAddon.h"
#include "ReplacingFile.h"
#include "RegularFileInput.h"
#include "SafeXml.h"
#include "SxAppHost.h"
#include "SxImageRgbaBytes.h"
#include "SxJPEGImageFormat.h"
#include "SxPropertySet.h"
#include "Utf8Text.h"

#include "ColourAdjustments.h"

#include <juce_data_structures/juce_data_structures.h>

#include <filesystem>
#include <optional>
#include <unordered_map>

namespace
{
    constexpr int colorsWithoutCount = 27;

    std::filesystem::path pathOf(const juce::File& file)
    {
        return file.getFullPathName().toStdString();
    }

    // The bytes of a regular file of at most `limit` bytes; nothing otherwise.
    std::optional<juce::MemoryBlock> readBounded(const juce::File& file, juce::int64 limit)
    {
        return RegularFileInput::readAll(file, limit);
    }

    // The integer the text begins with, limited to 0 .. maxColors; 0 when it
    // begins with none.
    int colorCount(const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (juce::CharacterFunctions::isWhitespace(*p))
            ++p;
        if (*p == '-')
            return 0;
        if (*p == '+')
            ++p;
        int count = 0;
        // The cap is applied at each digit, so count * 10 + 9 is at most 40969 and a digit run of
        // whatever length cannot overflow the int. "12abc" gives 12; "99999" goes 9, 99, 999, 4096
        // and stays there.
        for (; *p >= '0' && *p <= '9'; ++p)
            count = juce::jmin(SxPaletteFiles::maxColors, count * 10 + static_cast<int>(*p - '0'));
        return count;
    }

    // The key and string texts of the property list's dict, the later of two
    // equal keys winning.
    std::unordered_map<juce::String, juce::String> pairsOf(const juce::XmlElement& root)
    {
        std::unordered_map<juce::String, juce::String> pairs;
        const juce::XmlElement* dict = root.getFirstChildElement();
        if (dict == nullptr)
            return pairs;
        const juce::XmlElement* key = nullptr;
        // Elements are paired by position alone, without a look at their tag names: the first is a
        // key, the second its value, and so on. A key left over at the end without a value is
        // dropped.
        for (const juce::XmlElement* element : dict->getChildIterator())
        {
            if (key == nullptr)
            {
                key = element;
                continue;
            }
            pairs[key->getAllSubText()] = element->getAllSubText();
            key = nullptr;
        }
        return pairs;
    }

    bool writeReplacing(const juce::File& target, const void* bytes, size_t size)
    {
        ReplacingFile file(pathOf(target));
        // The chain stops at the first failure, so commit is reached only after every byte was
        // written.
        return file.isOpen() && file.write(bytes, size) && file.commit();
    }

    bool isFrameHeader(int marker)
    {
        // The range 0xC0 to 0xCF holds the frame headers, but three codes in it mean something
        // else: 0xC4 is a Huffman table, 0xC8 is reserved and 0xCC sets up arithmetic coding.
        // Reading a size out of those would give nonsense.
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    }
} // namespace

SxPaletteFiles::SxPaletteFiles(juce::File paletteFolder) : folder(std::move(paletteFolder))
{
}

SxPaletteFiles SxPaletteFiles::ofHost()
{
    auto* host = SxAppHost::getInstance();
    if (host == nullptr)
        return SxPaletteFiles(juce::File());
    return SxPaletteFiles(host->getSettingsFile().getSiblingFile("ColorPalettes"));
}

std::vector<SxPaletteFiles::Palette> SxPaletteFiles::list() const
{
    std::vector<Palette> palettes;
    if (folder == juce::File() || !folder.isDirectory())
        return palettes;
    // Each palette is read and parsed here, so the cost grows with the folder. A file whose
    // colours cannot be read is still listed, with an empty colour array.
    for (const auto& file :
         folder.findChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.vxl"))
        palettes.push_back({ file.getFileNameWithoutExtension(), file, readColors(file) });
    std::sort(palettes.begin(), palettes.end(),
              [](const Palette& a, const Palette& b) { return a.name.compareIgnoreCase(b.name) < 0; });
    return palettes;
}

juce::File SxPaletteFiles::fileFor(const juce::String& name) const
{
    // The name has to stay a single file name inside the folder: a separator would lead elsewhere,
    // and "." and ".." name folders.
    if (folder == juce::File() || name.trim().isEmpty() || name.containsAnyOf("/\\") || name == "." || name == "..")
        return {};
    const auto base = folder.getChildFile(name);
    // "Sky" gives "Sky.vxl", and so does "Sky.old", so names that differ only in their extension
    // share one file.
    return base.getFileExtension().isEmpty() ? folder.getChildFile(name + ".vxl") : base.withFileExtension(".vxl");
}

juce::File SxPaletteFiles::previewOf(const juce::File& paletteFile)
{
    return paletteFile.withFileExtension(".jpg");
}

juce::Array<PackedColor> SxPaletteFiles::readColors(const juce::File& paletteFile)
{
    const auto bytes = readBounded(paletteFile, maxFileBytes);
    if (!bytes)
        return {};
    return parseColors(bytes->getData(), bytes->getSize());
}

juce::Array<PackedColor> SxPaletteFiles::parseColors(const void* bytes, size_t size)
{
    juce::Array<PackedColor> colors;
    // The size is tested first because it is narrowed to an int below, and the encoding before
    // fromUTF8, which expects well-formed input.
    if (size > static_cast<size_t>(maxFileBytes) || !Utf8Text::isWellFormed(static_cast<const char*>(bytes), size))
        return colors;
    const auto root = SafeXml::parse(juce::String::fromUTF8(static_cast<const char*>(bytes), static_cast<int>(size)));
    if (root == nullptr)
        return colors;

    const auto pairs = pairsOf(*root);
    // Gives a pointer into pairs, valid as long as the map is left unchanged. Null means the key
    // is missing, which the callers must tell apart from a key with empty text.
    const auto valueOf = [&pairs](const juce::String& key) -> const juce::String*
    {
        const auto found = pairs.find(key);
        return found == pairs.end() ? nullptr : &found->second;
    };
    const auto* total = valueOf("totalColors");
    const int count = total != nullptr ? colorCount(*total) : colorsWithoutCount;
    // The count is at most maxColors by now, so a huge total in the file cannot ask for more
    // storage than that.
    colors.ensureStorageAllocated(count);
    for (int i = 0; i < count; ++i)
    {
        // Looks up one channel of colour i, such as "ColorRed0" for the first. With a total of 3
        // but channels for two colours only, the third has all four at 255 and comes out as opaque
        // white.
        const auto channel = [&](const char* name) -> uint8_t
        {
            const auto* value = valueOf(juce::String(name) + juce::String(i));
            return value != nullptr ? sx::lowByteOfLeadingInteger(*value) : 255;
        };
        colors.add(packColor(channel("ColorAlpha"), channel("ColorRed"), channel("ColorGreen"), channel("ColorBlue")));
    }
    return colors;
}

// Walks the JPEG's segments from the start marker to the first frame header and judges the size
// declared there, without decoding a pixel. Data that ends or breaks off before such a header is
// refused.
bool SxPaletteFiles::isAcceptablePreview(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    size_t pos = 2;
    // At the top of each round pos stands where a marker's 0xFF has to be, and the condition keeps
    // the marker's code byte in range too.
    while (pos + 2 <= size)
    {
        if (p[pos] != 0xFF)
            return false;
        const int marker = p[pos + 1];
        // A marker may be preceded by extra 0xFF bytes. Moving on by one lets the second 0xFF
        // serve as the start of the next try.
        if (marker == 0xFF)
        {
            ++pos;
            continue;
        }
        pos += 2;
        // These markers stand alone with no length field, so the next marker follows directly.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        // An end of image or a start of scan before a frame header means that no size was
        // declared. The last test covers the two length bytes read next.
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size)
            return false;
        const size_t length = static_cast<size_t>(p[pos] << 8 | p[pos + 1]);
        // The length counts its own two bytes, so a smaller value cannot be right.
        if (length < 2)
            return false;
        if (isFrameHeader(marker))
        {
            // Seven bytes are needed from here: two of length, one of sample precision, two of
            // height and two of width.
            if (pos + 7 > size)
                return false;
            // Both sides are stored high byte first: 0x02 0x58 is 600 and passes, 0x04 0x01 is
            // 1025 and is refused.
            const int height = p[pos + 3] << 8 | p[pos + 4];
            const int width = p[pos + 5] << 8 | p[pos + 6];
            return width > 0 && height > 0 && width <= maxPreviewSide && height <= maxPreviewSide;
        }
        // Lands on the next marker. A length that points past the end stops the loop, and the
        // preview is refused.
        pos += length;
    }
    return false;
}

juce::Image SxPaletteFiles::readPreview(const juce::File& paletteFile)
{
    const auto bytes = readBounded(previewOf(paletteFile), maxFileBytes);
    return bytes ? decodePreview(bytes->getData(), bytes->getSize()) : juce::Image();
}

juce::Image SxPaletteFiles::decodePreview(const void* bytes, size_t size)
{
    // The declared size is checked before the decoder runs, so a small file that announces a huge
    // picture never gets as far as decoding.
    if (size > static_cast<size_t>(maxFileBytes) || !isAcceptablePreview(bytes, size))
        return {};
    // With false the stream reads the caller's bytes in place, so they must stay alive until
    // decoding is done.
    juce::MemoryInputStream in(bytes, size, false);
    return SxJPEGImageFormat().decodeImage(in);
}

juce::String SxPaletteFiles::paletteText(const juce::Array<PackedColor>& colors)
{
    SxPropertySet set;
    ColorHistoryAddon::writeColorsToPropertySet(colors, set);
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    return set.createXml()->toString(format);
}

juce::MemoryBlock SxPaletteFiles::previewBytes(const juce::Array<PackedColor>& colors)
{
    SxImageRgbaBytes picture(previewSide, previewSide);
    drawPaletteSwatches(picture, std::vector<PackedColor>(colors.begin(), colors.end()));
    SxJPEGImageFormat jpeg;
    jpeg.setQuality(0.8f);
    juce::MemoryOutputStream out;
    // An empty block stands for a failed encoding; save tests for it.
    if (!jpeg.writeOpaqueRgbaBytes(picture, {}, out))
        return {};
    return out.getMemoryBlock();
}

bool SxPaletteFiles::save(const juce::String& name, const juce::Array<PackedColor>& colors) const
{
    const auto file = fileFor(name);
    // The name is checked first, so a refused name does not create the folder.
    if (file == juce::File() || !folder.createDirectory())
        return false;
    // Both contents are built before anything is written, so a preview that cannot be encoded ends
    // the save with neither file touched.
    const auto preview = previewBytes(colors);
    const auto text = paletteText(colors);
    return !preview.isEmpty() && writeReplacing(previewOf(file), preview.getData(), preview.getSize()) &&
           writeReplacing(file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool SxPaletteFiles::remove(const juce::File& paletteFile)
{
    std::error_code error;
    // Removing a file that does not exist gives false without an error, so a missing palette file
    // is reported as failure and its preview stays.
    if (!std::filesystem::remove(pathOf(paletteFile), error) || error)
        return false;
    const auto preview = pathOf(previewOf(paletteFile));
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and is deleted below. A palette without a preview is a success.
    if (!std::filesystem::exists(std::filesystem::symlink_status(preview, error)))
        return true;
    return std::filesystem::remove(preview, error) && !error;
}
