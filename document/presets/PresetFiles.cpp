/*
 * Turns preset bytes into property sets and preview pictures, and applies the sets to a layer
 * stack. The file readers load a bounded amount and pass it to readSettings, which picks the form
 * by the first four bytes; counts and offsets are checked against the real size before they are
 * used. Damaged input comes out as an empty set, which apply answers with LoadResult::nothing
 * before it touches the stack. holdsUsableLayers runs the same append or restore calls on a
 * throwaway stack.
 */
#include "PresetFiles.h"

#include "LayerManager.h"
#include "ProductDefinition.h"
#include "LayerSaveOptions.h"
#include "RegularFileInput.h"
#include "SafeXml.h"
#include "StaticImageLayer.h"
#include "SxJPEGImageFormat.h"

#include <cstring>

namespace
{
    constexpr size_t magicSize = 4;
    constexpr size_t ver3HeaderSize = 12;
    // Far beyond any preset the program writes; a larger file is not read.
    constexpr int64_t largestPresetFile = 64 * 1024 * 1024;

    int32_t int32At(const char* data)
    {
        // Signed on purpose: the bytes FF FF FF FF read as -1, which the range tests of the
        // callers reject.
        return (int32_t)juce::ByteOrder::littleEndianInt(data);
    }

    // Whether the bytes hold a whole pair stream: a count that is not negative,
    // then at least that many pairs of zero-terminated texts.
    bool holdsWholePairStream(const char* data, size_t size)
    {
        if (size < 4)
            return false;
        const int64_t count = int32At(data);
        // Each text takes at least its zero byte, so a pair takes at least two. With 10 bytes in
        // all, 6 follow the count: 3 pairs may fit, while 4 would need 8 and are refused before
        // the loop starts.
        if (count < 0 || (uint64_t)count * 2u > size - 4)
            return false;
        const char* position = data + 4;
        const char* const end = data + size;
        for (int64_t texts = 0; texts < count * 2; ++texts)
        {
            const void* zero = std::memchr(position, 0, (size_t)(end - position));
            if (zero == nullptr)
                return false;
            // May now equal `end`; if more texts are due, the next search covers zero bytes, finds
            // nothing and the stream is refused.
            position = static_cast<const char*>(zero) + 1;
        }
        return true;
    }

    SxPropertySet readPairStream(const char* data, size_t size)
    {
        SxPropertySet set;
        // Checked in full before reading, so a truncated stream gives an empty set rather than the
        // first few pairs.
        if (holdsWholePairStream(data, size))
        {
            juce::MemoryInputStream stream(data, size, false);
            set.readPairs(stream);
        }
        return set;
    }

    // VER3: the pair stream runs from the header to the picture, which must lie
    // inside the file.
    SxPropertySet readVersion3(const char* data, size_t size)
    {
        if (size < ver3HeaderSize)
            return {};
        const int64_t pictureOffset = int32At(data + 4);
        const int64_t pictureLength = int32At(data + 8);
        // The sum is made in 64 bits: an offset and a length of 2,000,000,000 each give
        // 4,000,000,000, which would not fit in 32 bits and could slip past the size test.
        if (pictureOffset < (int64_t)ver3HeaderSize || pictureLength < 0 ||
            pictureOffset + pictureLength > (int64_t)size)
            return {};
        // An offset of 112 leaves 100 bytes of pairs after the 12-byte header. An offset of
        // exactly 12 leaves none, which reads as an empty set.
        return readPairStream(data + ver3HeaderSize, (size_t)pictureOffset - ver3HeaderSize);
    }

    SxPropertySet readPropertyList(const juce::MemoryBlock& bytes)
    {
        SxPropertySet set;
        const auto root = SafeXml::parse(bytes.toString());
        if (root != nullptr && root->hasTagName("plist"))
            set.restoreFromXml(*root);
        return set;
    }
    // Decodes the JPEG that starts at the stream's position when its header
    // declares a size within the preview limit.
    juce::Image decodeSmallPicture(juce::InputStream& input)
    {
        const juce::int64 start = input.getPosition();
        int width = 0;
        int height = 0;
        // Reading the size moves the stream, so it is set back to the start before decoding. The
        // sides are compared with the limit first, so an oversized picture is never decoded.
        if (!SxJPEGImageFormat::readSize(input, width, height) || width > PresetFiles::largestPictureSide ||
            height > PresetFiles::largestPictureSide || !input.setPosition(start))
            return {};
        return SxJPEGImageFormat().decodeImage(input);
    }
} // namespace

PresetFiles::Kind PresetFiles::kindOf(const juce::File& file)
{
    // The ending matches in any letter case, but the folder name must match exactly.
    if (file.getFileName().endsWithIgnoreCase(".prel") || file.getParentDirectory().getFileName() == "Layer_Presets")
        return Kind::layer;
    return Kind::effect;
}

SxPropertySet PresetFiles::readSettings(const juce::MemoryBlock& bytes, Kind kind)
{
    const auto* data = static_cast<const char*>(bytes.getData());
    const size_t size = bytes.getSize();
    if (size >= magicSize && std::memcmp(data, "VER3", magicSize) == 0)
        return readVersion3(data, size);
    if (size >= magicSize && std::memcmp(data, "VER2", magicSize) == 0)
        return readPairStream(data + magicSize, size - magicSize);
    // The binary forms were tried for both kinds above; the XML fallback is for effect presets, so
    // a layer preset holding XML reads as empty.
    if (kind == Kind::effect)
        return readPropertyList(bytes);
    return {};
}

SxPropertySet PresetFiles::readFile(const juce::File& file)
{
    return readFile(file, kindOf(file));
}

SxPropertySet PresetFiles::readFile(const juce::File& file, Kind kind)
{
    const std::optional<juce::MemoryBlock> bytes = RegularFileInput::readAll(file, largestPresetFile);
    if (!bytes)
        return {};
    return readSettings(*bytes, kind);
}

juce::Image PresetFiles::readEmbeddedPicture(juce::InputStream& input)
{
    char header[8];
    // Reads the magic and the picture offset, not the length that follows. The stream must stand
    // at the file's beginning, since the offset is then used as an absolute position.
    if (input.read(header, 8) != 8 || std::memcmp(header, "VER3", magicSize) != 0)
        return {};
    const int64_t offset = int32At(header + 4);
    if (offset < (int64_t)ver3HeaderSize || offset >= input.getTotalLength() || !input.setPosition(offset))
        return {};
    return decodeSmallPicture(input);
}

juce::Image PresetFiles::readEmbeddedPicture(const juce::File& file)
{
    RegularFileInput input(file);
    if (!input.openedOk() || input.getTotalLength() > largestPresetFile)
        return {};
    return readEmbeddedPicture(input);
}

juce::Image PresetFiles::readPictureFile(const juce::File& file)
{
    RegularFileInput input(file);
    if (!input.openedOk() || input.getTotalLength() > largestPresetFile)
        return {};
    return decodeSmallPicture(input);
}

bool PresetFiles::holdsUsableLayers(const SxPropertySet& settings, Kind kind, LayerCallback* layerCallback)
{
    if (settings.isEmpty())
        return false;
    LayerManager trial;
    // Stands in for the photo layer at the bottom, so a count above one below means that the
    // preset really added a layer.
    trial.appendLayer(std::make_unique<StaticImageLayer>());
    // An append that returns false hit the layer limit and still counts as usable; apply then
    // reports tooManyLayers.
    if (kind == Kind::layer)
        return !trial.appendLayersFromPropertySet(settings, layerCallback) || trial.getNumLayers() > 1;
    trial.restoreLayersFromPropertySet(settings, layerCallback, LayerSaveOptions());
    return hasVisibleEffectLayer(trial);
}

PresetFiles::LoadResult PresetFiles::load(const juce::File& file, LayerManager& layers, LayerCallback* layerCallback)
{
    return apply(readFile(file), kindOf(file), layers, layerCallback);
}

PresetFiles::LoadResult PresetFiles::apply(const SxPropertySet& settings, Kind kind, LayerManager& layers,
                                           LayerCallback* layerCallback)
{
    // Without this test an empty set would go on to the restore, which rebuilds the stack from
    // nothing.
    if (settings.isEmpty())
        return LoadResult::nothing;
    if (kind == Kind::layer)
        return layers.appendLayersFromPropertySet(settings, layerCallback) ? LoadResult::appended
                                                                           : LoadResult::tooManyLayers;
    layers.restoreLayersFromPropertySet(settings, layerCallback, LayerSaveOptions());
    return LoadResult::replaced;
}
