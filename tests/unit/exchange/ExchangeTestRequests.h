#pragma once

#include "ExchangeFiles.h"
#include "ExchangeRecords.h"
#include "HostRecordFile.h"

#include <fstream>
#include <string>

namespace exchange_test
{
    struct LayoutCase
    {
        const char* name;
        int32_t imageMode;
        int32_t planes;
    };

    // The seven layouts the program converts.
    inline const LayoutCase sevenLayouts[] = {
        { "gray8", 1, 1 },   { "grayAlpha8", 1, 2 }, { "rgb8", 3, 3 },    { "rgba8", 3, 4 },
        { "gray16", 10, 1 }, { "rgb16", 11, 3 },     { "rgba16", 11, 4 },
    };

    // A width x height request of the layout at (10, 20) in the host's picture,
    // with rows padded by `padding` bytes and samples filled from a running count.
    inline ExchangeRequestRecord makeRequest(const LayoutCase& layout, int32_t width, int32_t height,
                                             int32_t padding = 0)
    {
        ExchangeRequestRecord request;
        request.productName = "Zarnello Pro";
        ExchangeImageHeader& h = request.header;
        h.inLoPlane = 0;
        h.inHiPlane = layout.planes - 1;
        h.inRectLeft = 10;
        h.inRectTop = 20;
        h.inRectRight = 10 + width;
        h.inRectBottom = 20 + height;
        h.imageMode = layout.imageMode;
        h.inRowBytes = int32_t(width * h.pixelBytes() + padding);
        request.image.resize(size_t(height) * size_t(h.inRowBytes));
        for (size_t i = 0; i < request.image.size(); ++i)
            request.image[i] = uint8_t(i * 37 + 11);
        if (h.sampleBytes() == 2)
            for (size_t i = 1; i < request.image.size(); i += 2)
                request.image[i] &= 0x7f; // samples stay within 0 .. 32767
        return request;
    }

    // Selects the rectangle (left, top, right, bottom), in the host's coordinates,
    // with `value` everywhere inside it.
    inline void selectRectangle(ExchangeRequestRecord& request, int32_t left, int32_t top, int32_t right,
                                int32_t bottom, uint8_t value = 255)
    {
        ExchangeImageHeader& h = request.header;
        h.haveMask = 1;
        h.maskRectLeft = left;
        h.maskRectTop = top;
        h.maskRectRight = right;
        h.maskRectBottom = bottom;
        h.maskRowBytes = right - left;
        request.mask.assign(size_t(right - left) * size_t(bottom - top), value);
    }

    // Hands the request to the program as the plug-in does: the request file,
    // the recorded settings when there are any, then the flag; false when a
    // file could not be written.
    inline bool writeRequestFiles(const ExchangePaths& paths, const ExchangeRequestRecord& request,
                                  const std::string& actionText)
    {
        HostRecordFile file = HostRecordFile::createForWriting(paths.imageFile);
        request.write(file, actionText);
        if (!file.close())
            return false;
        if (!actionText.empty() && !(std::ofstream(paths.actionDataFile, std::ios::binary) << actionText))
            return false;
        return writeExchangeFlag(paths.flagFile);
    }
} // namespace exchange_test
