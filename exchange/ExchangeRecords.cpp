#include "ExchangeRecords.h"

#include "ImageLimits.h"

namespace
{
    int32_t ExchangeImageHeader::*const headerFields[] = {
        &ExchangeImageHeader::inHiPlane,      &ExchangeImageHeader::inLoPlane,    &ExchangeImageHeader::inRectLeft,
        &ExchangeImageHeader::inRectTop,      &ExchangeImageHeader::inRectRight,  &ExchangeImageHeader::inRectBottom,
        &ExchangeImageHeader::imageMode,      &ExchangeImageHeader::inRowBytes,   &ExchangeImageHeader::haveMask,
        &ExchangeImageHeader::maskRectLeft,   &ExchangeImageHeader::maskRectTop,  &ExchangeImageHeader::maskRectRight,
        &ExchangeImageHeader::maskRectBottom, &ExchangeImageHeader::maskRowBytes,
    };

    const char* checkImage(const ExchangeImageHeader& header, size_t blockLength)
    {
        if (header.planes() < 1 || header.planes() > 4)
            return "The host's picture has an unknown number of planes.";
        if (!ImageLimits::isAcceptableSize(header.width(), header.height()))
            return header.width() > 0 && header.height() > 0 ? ImageLimits::tooLargeMessage()
                                                             : "The host's picture has no pixels.";
        if (header.inRowBytes < header.width() * header.pixelBytes())
            return "The host's picture rows are shorter than its pixels.";
        if (int64_t(blockLength) != header.height() * header.inRowBytes)
            return "The host's picture is not complete.";
        return nullptr;
    }

    const char* checkMask(const ExchangeImageHeader& header, size_t blockLength)
    {
        if (blockLength == 0)
            return nullptr;
        if (header.maskWidth() <= 0 || header.maskHeight() <= 0 ||
            !ImageLimits::isAcceptableSize(header.maskWidth(), header.maskHeight()))
            return "The host's selection has no usable size.";
        if (header.maskRowBytes < header.maskWidth())
            return "The host's selection rows are shorter than the selection.";
        if (int64_t(blockLength) != header.maskHeight() * header.maskRowBytes)
            return "The host's selection is not complete.";
        return nullptr;
    }
} // namespace

void ExchangeImageHeader::write(HostRecordFile& file) const
{
    for (int32_t ExchangeImageHeader::*field : headerFields)
        file.writeInt32(this->*field);
}

bool ExchangeImageHeader::read(HostRecordFile& file)
{
    for (int32_t ExchangeImageHeader::*field : headerFields)
        if (!file.readInt32(this->*field))
            return false;
    return true;
}

void ExchangeRequestRecord::write(HostRecordFile& file, const std::string& actionText) const
{
    file.writeString(productName);
    if (actionText.empty())
        file.writeInt32(0);
    else
        file.writeBytes(reinterpret_cast<const uint8_t*>(actionText.c_str()), actionText.size() + 1);
    header.write(file);
    file.writeBytes(image);
    file.writeBytes(mask);
}

const char* readExchangeRequestHeader(HostRecordFile& file, ExchangeRequestRecord& request)
{
    if (!file.isOpen())
        return "The host's request cannot be read.";
    if (!file.readString(request.productName) || !file.readInt32(request.actionLength))
        return "The host's request is not complete.";
    if (request.actionLength < 0)
        return "The host's request has a negative action length.";
    return nullptr;
}

const char* readExchangeRequest(HostRecordFile& file, ExchangeRequestRecord& request)
{
    if (const char* error = readExchangeRequestHeader(file, request))
        return error;
    if (!file.skip(size_t(request.actionLength)) || !request.header.read(file))
        return "The host's request is not complete.";
    int32_t imageLength = 0;
    if (!file.readInt32(imageLength) || imageLength < 0 || size_t(imageLength) > file.remaining())
        return "The host's picture is not complete.";
    if (const char* error = checkImage(request.header, size_t(imageLength)))
        return error;
    file.readBytes(size_t(imageLength), request.image);
    int32_t maskLength = 0;
    if (!file.readInt32(maskLength) || maskLength < 0 || size_t(maskLength) > file.remaining())
        return "The host's selection is not complete.";
    if (const char* error = checkMask(request.header, size_t(maskLength)))
        return error;
    file.readBytes(size_t(maskLength), request.mask);
    return nullptr;
}

void ExchangeResultRecord::write(HostRecordFile& file) const
{
    file.writeString(applicationName);
    file.writeString(actionText);
    file.writeBytes(pixels);
}

bool ExchangeResultRecord::read(HostRecordFile& file)
{
    return file.readString(applicationName) && file.readString(actionText) && file.readBlock(pixels);
}

std::string actionDataFileText(const std::string& actionText)
{
    std::string stored;
    stored.reserve(actionText.size());
    for (size_t i = 0; i < actionText.size(); ++i)
    {
        if (actionText[i] == '\n' && (i == 0 || actionText[i - 1] != '\r'))
            stored += '\r';
        stored += actionText[i];
    }
    return stored;
}
