#include "DecodeAndWriteBack.h"
#include "SxJPEGImageFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxJPEGImageFormat format;
    return decodeAndWriteBack(format, data, size);
}
