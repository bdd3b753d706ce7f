#pragma once

#include "HostRecordFile.h"

#include <cstdint>
#include <string>
#include <vector>

// The host's pixel layout: 14 int32 values in this order, each a field of the
// host's filter record.
struct ExchangeImageHeader
{
    int32_t inHiPlane = 0;
    int32_t inLoPlane = 0;
    int32_t inRectLeft = 0;
    int32_t inRectTop = 0;
    int32_t inRectRight = 0;
    int32_t inRectBottom = 0;
    int32_t imageMode = 0;
    int32_t inRowBytes = 0;
    int32_t haveMask = 0;
    int32_t maskRectLeft = 0;
    int32_t maskRectTop = 0;
    int32_t maskRectRight = 0;
    int32_t maskRectBottom = 0;
    int32_t maskRowBytes = 0;

    int64_t planes() const { return int64_t(inHiPlane) - inLoPlane + 1; }
    int64_t width() const { return int64_t(inRectRight) - inRectLeft; }
    int64_t height() const { return int64_t(inRectBottom) - inRectTop; }
    int64_t maskWidth() const { return int64_t(maskRectRight) - maskRectLeft; }
    int64_t maskHeight() const { return int64_t(maskRectBottom) - maskRectTop; }
    // Bytes of one sample: 2 in the 16-bit modes, else 1.
    int64_t sampleBytes() const { return imageMode == 10 || imageMode == 11 ? 2 : 1; }
    int64_t pixelBytes() const { return planes() * sampleBytes(); }

    void write(HostRecordFile& file) const;
    bool read(HostRecordFile& file);
};

// What the plug-in hands the program in ".VoskImg.dat".
struct ExchangeRequestRecord
{
    std::string productName;
    // The length of the recorded action text (0: none); the text itself is read
    // from ".VoskActionData.dat".
    int32_t actionLength = 0;
    ExchangeImageHeader header;
    std::vector<uint8_t> image;
    std::vector<uint8_t> mask;

    // actionText is written as the request's action block when not empty.
    void write(HostRecordFile& file, const std::string& actionText) const;
};

// Reads the product name and the action length only. Returns nullptr, or one
// line saying what is wrong.
const char* readExchangeRequestHeader(HostRecordFile& file, ExchangeRequestRecord& request);

// Reads a whole request and checks it before anything is allocated for its
// pixels: planes 1 to 4, a size the program accepts, a row at least as long as
// its pixels, an image block of exactly height rows, and a mask block that
// matches its rectangle. Returns nullptr, or one line saying what is wrong.
const char* readExchangeRequest(HostRecordFile& file, ExchangeRequestRecord& request);

// The recorded action text as ".VoskActionData.dat" stores it: with carriage
// return and line feed line ends. A line feed that already follows a carriage
// return stays as it is: a second return there would read as one more line
// break, and the program's own text already ends its lines so.
std::string actionDataFileText(const std::string& actionText);

// What the program hands back in ".VoskImg.dat" on Apply.
struct ExchangeResultRecord
{
    std::string applicationName;
    std::string actionText;
    std::vector<uint8_t> pixels;

    void write(HostRecordFile& file) const;
    // False when the file is short or a length is out of range.
    bool read(HostRecordFile& file);
};
