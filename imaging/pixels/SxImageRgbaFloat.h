#pragma once

#include "SxSmartPtr.h"

// A float colour image, counted like the other shared images. The program
// declares it but makes none; it holds an array, a size and an owns flag.
class SxImageRgbaFloat : public SxSmartPtr
{
public:
    float* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // The destructor frees data only when this is set.
    bool ownsData = false;

    SxImageRgbaFloat() = default;
    SxImageRgbaFloat(const SxImageRgbaFloat&) = delete;
    SxImageRgbaFloat& operator=(const SxImageRgbaFloat&) = delete;
    ~SxImageRgbaFloat() override;
};
