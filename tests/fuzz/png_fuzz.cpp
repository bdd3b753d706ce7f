#include "DecodeAndWriteBack.h"
#include "SxPNGImageFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPNGImageFormat format;
    return decodeAndWriteBack(format, data, size);
}
