#include "ImageEntry.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxSmartPtr.h"

#include <cstddef>
#include <cstdint>

// The input is taken as the compressed bytes of an image entry: stored as its
// block text, read back as a colour and an alpha image. An image read back must
// have pixels exactly when it has a size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPropertySet set;
    set.setString("entry_data", ImageEntry::blockText(data, size));

    const auto colour = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::loadFromSet(set, "entry"));
    const auto alpha = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::loadFromSet(set, "entry"));
    if (!colour || !alpha)
        __builtin_trap();
    if ((colour->data != nullptr) != (colour->width > 0 && colour->height > 0))
        __builtin_trap();
    if ((alpha->data != nullptr) != (alpha->width > 0 && alpha->height > 0))
        __builtin_trap();

    // The same bytes as a raw block text, with any claimed length.
    set.setString("text_data", juce::String((int) size) + "." + juce::String::fromUTF8((const char*) data, (int) size));
    SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::loadFromSet(set, "text"));
    return 0;
}
