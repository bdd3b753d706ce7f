// Reads a program's result as the plug-in does when the filter continues.
#include "ExchangeRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostRecordFile file = HostRecordFile::fromBytes(std::vector<uint8_t>(data, data + size));
    ExchangeResultRecord result;
    result.read(file);
    return 0;
}
