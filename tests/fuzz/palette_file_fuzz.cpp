#include "SxPaletteFiles.h"

#include <cstddef>
#include <cstdint>

// The bytes of a palette file read as its colours, and as its preview; colours
// read are written out and read back unchanged (for lists of a history's
// size: the writer is only ever given the recent colours, and its property
// set grows in quadratic time).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto colors = SxPaletteFiles::parseColors(data, size);
    if (colors.size() > SxPaletteFiles::maxColors)
        __builtin_trap();
    if (!colors.isEmpty() && colors.size() <= 64)
    {
        const auto text = SxPaletteFiles::paletteText(colors);
        if (SxPaletteFiles::parseColors(text.toRawUTF8(), text.getNumBytesAsUTF8()) != colors)
            __builtin_trap();
    }

    const auto preview = SxPaletteFiles::decodePreview(data, size);
    if (preview.getWidth() > SxPaletteFiles::maxPreviewSide || preview.getHeight() > SxPaletteFiles::maxPreviewSide)
        __builtin_trap();
    return 0;
}
