/*
 * Returns an owned float buffer to PixelMemory, so owned data must come from there.
 */
#include "SxImageRgbaFloat.h"

#include "PixelMemory.h"

SxImageRgbaFloat::~SxImageRgbaFloat()
{
    if (ownsData)
        PixelMemory::free(data);
}
