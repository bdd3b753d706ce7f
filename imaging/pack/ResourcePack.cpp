/*
 * Turns a group and item name into bytes, a picture or a list of names from the pack file. The
 * picture getters form a chain, getAlphaImage on getRgbaImage on getImage on readEntry, so a
 * failure at one stage comes back as a null result from those above it. The free functions at the
 * end forward to the one instance from getInstance. Only the index is kept in memory: each picture
 * request reads and decodes its entry again.
 */
#include "ResourcePack.h"

#include "DefaultImageFormats.h"
#include "ProductInfo.h"
#include "ProgramLocation.h"

ResourcePack::ResourcePack(juce::File packFile) : file(std::move(packFile))
{
}

ResourcePack& ResourcePack::getInstance()
{
    // Built on the first call, which settles the file name: an answerer passed to
    // ProductInfo::install after that does not change the path.
    static ResourcePack pack(fileBesideExecutable());
    return pack;
}

juce::File ResourcePack::fileBesideExecutable()
{
    // Not the framework's executable file: that is worked out from the name the
    // program was started under, which a host's start gives without a folder.
    const std::filesystem::path program = platform::runningProgram();
    const juce::File executable = program.empty() ? juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                                                  : juce::File(program.string());
    return executable.getSiblingFile(ProductInfo::get().getAppShortName() + ".bin");
}

const ResourcePackIndex& ResourcePack::getIndex()
{
    // Read once, even when the file is missing: a missing pack stays missing for
    // the life of the process, and nothing is re-read on every lookup.
    std::call_once(loaded,
                   [this]
                   {
                       // Threads arriving during the first call wait until the index is filled.
                       // After that it is only read, which is why the returned reference needs no
                       // lock.
                       juce::FileInputStream stream(file);
                       if (stream.openedOk())
                           index = ResourcePackIndex::read(stream);
                   });
    return index;
}

bool ResourcePack::readEntry(const juce::String& group, const juce::String& item, juce::MemoryBlock& bytes)
{
    const auto& packIndex = getIndex();
    // Checked before the file is opened, so an unknown name costs no file access.
    if (packIndex.find(group, item) == nullptr)
        return false;
    juce::FileInputStream stream(file);
    return stream.openedOk() && packIndex.readEntry(stream, group, item, bytes);
}

juce::Image ResourcePack::getImage(const juce::String& group, const juce::String& item)
{
    juce::MemoryBlock bytes;
    if (!readEntry(group, item, bytes))
        return {};
    return DefaultImageFormats::loadFrom(bytes.getData(), bytes.getSize());
}

SxImageRgbaBytes* ResourcePack::getRgbaImage(const juce::String& group, const juce::String& item)
{
    const auto image = getImage(group, item);
    if (!image.isValid())
        return nullptr;
    // adopt takes over the new object's single reference and detach hands it on to the caller; for
    // an empty image the holder releases it on return.
    auto converted = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(image));
    return converted->isEmpty() ? nullptr : converted.detach();
}

SxImageAlphaByte* ResourcePack::getAlphaImage(const juce::String& group, const juce::String& item)
{
    const auto colour = SxRef<SxImageRgbaBytes>::adopt(getRgbaImage(group, item));
    if (!colour)
        return nullptr;
    auto grey = SxRef<SxImageAlphaByte>::adopt(new SxImageAlphaByte());
    grey->setFromGrey(*colour);
    return grey->isEmpty() ? nullptr : grey.detach();
}

void loadResourcePackIndex()
{
    ResourcePack::getInstance().getIndex();
}

std::unique_ptr<uint8_t[]> readResourcePackEntry(const juce::String& group, const juce::String& item, int& size)
{
    size = 0;
    juce::MemoryBlock bytes;
    if (!ResourcePack::getInstance().readEntry(group, item, bytes))
        return nullptr;
    // An entry of 0 bytes still gives a non-null pointer with size 0, so null alone means failure.
    auto copy = std::make_unique<uint8_t[]>(bytes.getSize());
    bytes.copyTo(copy.get(), 0, bytes.getSize());
    size = static_cast<int>(bytes.getSize());
    return copy;
}

juce::Image getResourcePackImage(const juce::String& group, const juce::String& item)
{
    return ResourcePack::getInstance().getImage(group, item);
}

SxImageRgbaBytes* getResourcePackRgbaImage(const juce::String& group, const juce::String& item)
{
    return ResourcePack::getInstance().getRgbaImage(group, item);
}

SxImageAlphaByte* getResourcePackAlphaImage(const juce::String& group, const juce::String& item)
{
    return ResourcePack::getInstance().getAlphaImage(group, item);
}

void getResourcePackData(const juce::String& group, const juce::String& item, juce::MemoryBlock& block)
{
    // The result is dropped: on failure the block keeps what it held before the call.
    ResourcePack::getInstance().readEntry(group, item, block);
}

juce::StringArray getResourcePackItemNames(const juce::String& group, bool withExtension)
{
    return ResourcePack::getInstance().getIndex().getItemNames(group, withExtension);
}

int getResourcePackItemCount(const juce::String& group)
{
    return ResourcePack::getInstance().getIndex().getItemCount(group);
}
