// Reads a host's request as the program does at a filter start, and converts
// what it accepts.
#include "ExchangeConversions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostRecordFile file = HostRecordFile::fromBytes(std::vector<uint8_t>(data, data + size));
    ExchangeRequestRecord request;
    if (readExchangeRequest(file, request) != nullptr)
        return 0;
    if (request.header.width() * request.header.height() > 4'000'000)
        return 0;
    const std::vector<uint8_t> argb = hostImageToArgb(request);
    const std::vector<uint8_t> mask = hostSelectionMask(request);
    argbToHostImage(request, argb, mask);
    return 0;
}
