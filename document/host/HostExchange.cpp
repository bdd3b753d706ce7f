/*
 * Carries a picture from a filter host's request file into the program and the finished result
 * back. takeHostRequest reads and converts the request into a HostRequest; hostResultPixels later
 * combines the render with that request's picture and mask and converts it to the request's
 * layout; writeHostResult puts the record where the request was and then raises the done file.
 * actionDataText and readActionData store and reload the layer stack as an XML property list.
 */
#include "HostExchange.h"

#include "ExchangeConversions.h"
#include "HostRecordFile.h"
#include "LayerManager.h"
#include "SafeXml.h"
#include "SxImageAlphaByte.h"
#include "SxPropertySet.h"

#include <cstring>

namespace
{
    // An action data file larger than this is no recorded stack.
    constexpr size_t maxActionDataBytes = size_t(64) << 20;

    // Shared by the check and the real read, so both refuse a request for the same reasons. The
    // flag file is tested before the request file is opened.
    const char* readRequest(const ExchangePaths& paths, ExchangeRequestRecord& record)
    {
        if (!exchangeFileExists(paths.flagFile))
            return "The filter host left no flag file.";
        HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
        if (!file.isOpen())
            return "The filter host left no readable request file.";
        return readExchangeRequest(file, record);
    }
} // namespace

const char* checkHostRequest(const ExchangePaths& paths)
{
    ExchangeRequestRecord record;
    return readRequest(paths, record);
}

const char* takeHostRequest(const ExchangePaths& paths, HostRequest& request)
{
    ExchangeRequestRecord record;
    if (const char* error = readRequest(paths, record))
        return error;
    // The pixels come from the local record, so `request` is still untouched if the picture cannot
    // be created.
    const std::vector<uint8_t> argb = hostImageToArgb(record);
    SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(
        SxImageRgbaBytes::create(int(record.header.width()), int(record.header.height())));
    if (!picture || picture->isEmpty())
        return "There is not enough memory for the host's picture.";
    // Copies as many bytes as the conversion gave, so the picture's buffer must hold at least that
    // many.
    std::memcpy(picture->data, argb.data(), argb.size());
    // The mask is worked out before the record is moved away on the next line.
    request.unselectedMask = hostSelectionMask(record);
    request.record = std::move(record);
    request.picture = std::move(picture);
    // Deleted last, after the steps that can return an error, so a refused request stays on disk.
    removeExchangeFile(paths.imageFile);
    return nullptr;
}

std::string actionDataText(const LayerManager& layers, bool withLayers)
{
    // A replay renders the very stack that was applied: a placement rounded to the stored
    // files' six digits would move its piece's pixels, and with them the grain drawn on them.
    const SxPropertySet::ExactFloats exact;
    SxPropertySet set;
    // May be null when the stack has no effect layer; without layers the set then holds just an
    // empty "EffectName".
    Layer* first = layers.getFirstEffectLayer();
    if (withLayers)
        layers.saveLayersToPropertySet(set, LayerSaveOptions());
    else if (first != nullptr)
        first->saveToPropertySet(set, LayerSaveOptions());
    set.setValue("EffectName", first != nullptr ? first->getDisplayName() : juce::String());
    const std::unique_ptr<juce::XmlElement> xml = set.createXml();
    const juce::String text = xml->toString();
    return text.toStdString();
}

std::unique_ptr<SxPropertySet> readActionData(const std::filesystem::path& file)
{
    std::vector<uint8_t> bytes;
    if (!readOwnRegularFile(file, maxActionDataBytes, bytes))
        return nullptr;
    // The 64 MiB limit (67,108,864 bytes) keeps the size within int for this cast.
    const juce::String text = juce::String::fromUTF8(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    const std::unique_ptr<juce::XmlElement> xml = SafeXml::parse(text);
    if (xml == nullptr || !xml->hasTagName("plist"))
        return nullptr;
    auto set = std::make_unique<SxPropertySet>();
    set->restoreFromXml(*xml);
    return set;
}

namespace
{
    // The request's mask as a map of the picture's size.
    SxImageAlphaByte fullSizeMask(const HostRequest& request)
    {
        // Needs request.picture to be set, and a mask of one byte per pixel: a 300 by 200 picture
        // takes 60,000 bytes.
        SxImageAlphaByte mask(request.picture->width, request.picture->height);
        std::memcpy(mask.data, request.unselectedMask.data(), request.unselectedMask.size());
        return mask;
    }
} // namespace

SxRef<SxImageAlphaByte> scaledSelectionMask(const HostRequest& request, int width, int height)
{
    if (!request.picture)
        return {};
    SxRef<SxImageAlphaByte> scaled = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
    if (!scaled)
        return {};
    const SxImageAlphaByte full = fullSizeMask(request);
    SxBounds sourceBox(0.0f, 0.0f, float(full.width), float(full.height));
    SxBounds destinationBox(0.0f, 0.0f, float(width), float(height));
    scaled->drawScaled(full, sourceBox, destinationBox, 1);
    return scaled;
}

void composeHostResult(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask)
{
    // The draw comes first and the alpha step then covers the whole image, so a pixel fully
    // transparent in the host's picture ends transparent whatever the render put there.
    image.drawMasked(source, mask);
    image.multiplyAlphaBy(source);
}

std::vector<uint8_t> hostResultPixels(const HostRequest& request, const SxImageRgbaBytes& fullSize,
                                      const HostComposer& compose)
{
    const SxImageRgbaBytes& picture = *request.picture;
    // A render of another size cannot be matched to the mask pixel by pixel, so the host's own
    // bytes go back unchanged and the length still fits the request.
    if (fullSize.width != picture.width || fullSize.height != picture.height)
        return request.record.image;
    const SxImageAlphaByte mask = fullSizeMask(request);
    SxImageRgbaBytes composed(fullSize);
    compose(composed, picture, mask);
    const size_t bytes = size_t(composed.width) * size_t(composed.height) * SxImageRgbaBytes::bytesPerPixel;
    const std::vector<uint8_t> argb(composed.data, composed.data + bytes);
    return argbToHostImage(request.record, argb, request.unselectedMask);
}

bool writeHostResult(const ExchangePaths& paths, const std::string& applicationName, const std::string& actionText,
                     const std::vector<uint8_t>& pixels, juce::String& error)
{
    ExchangeResultRecord result;
    result.applicationName = applicationName;
    result.actionText = actionText;
    result.pixels = pixels;
    // Removed before the image file is touched, so that a done file from an earlier run cannot
    // announce a result still being written.
    removeExchangeFile(paths.doneFile);
    HostRecordFile file = HostRecordFile::createForWriting(paths.imageFile);
    result.write(file);
    // The outcome of the whole write is judged here, at the close; the done file is not reached
    // when it fails.
    if (!file.close())
    {
        error = "The result could not be written to " + juce::String(paths.imageFile.string()) + ": " +
                juce::String(std::strerror(errno));
        return false;
    }
    if (!writeExchangeFlag(paths.doneFile))
    {
        // The error text is taken before the cleanup below, which could change errno.
        error = "The result was written, but the done file could not be: " + juce::String(std::strerror(errno));
        removeExchangeFile(paths.doneFile);
        return false;
    }
    return true;
}
