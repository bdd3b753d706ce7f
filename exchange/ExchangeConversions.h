#pragma once

#include "ExchangeRecords.h"

#include <cstdint>
#include <vector>

// Conversions between the host's pixel layouts and the program's pixels: four
// bytes per pixel in the order A, R, G, B, not premultiplied, rows without gaps.
// The request passed in has been checked by readExchangeRequest.
//
// Layouts converted (mode, planes): gray 8-bit (1, 1) and with alpha (1, 2),
// RGB 8-bit (3, 3) and with alpha (3, 4), gray 16-bit (10, any: one sample
// read), RGB 16-bit (11, 3) and with alpha (11, 4). 16-bit samples are
// little-endian in the host's range 0 .. 32768.

// The request's picture in the program's pixels; all zero for a layout not
// converted.
std::vector<uint8_t> hostImageToArgb(const ExchangeRequestRecord& request);

// The host's selection over the whole picture, one byte per pixel: 255 where the
// host did not select, 0 where it did (partly selected pixels in between). The
// mask is placed at its own rectangle, clipped to the picture; everything outside
// that rectangle counts as not selected. All 0 (everything selected) when the
// host sent no mask.
std::vector<uint8_t> hostSelectionMask(const ExchangeRequestRecord& request);

// The result in the request's layout, as long as the request's picture block.
// It starts as a copy of the request's bytes, and only pixels where
// unselectedMask is below 255 are written from argb, so nothing the host did not
// select changes, at full precision. Opaque layouts (gray, RGB 8-bit, gray
// 16-bit) get each pixel composited over black; RGB 16-bit without alpha takes
// the colour as it is. A layout not converted returns the request's bytes.
std::vector<uint8_t> argbToHostImage(const ExchangeRequestRecord& request, const std::vector<uint8_t>& argb,
                                     const std::vector<uint8_t>& unselectedMask);
