#include "ExifOrientation.h"
#include "SxImageMarkers.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The input is the payload of an Exif APP1 marker kept with a photo (an
// "Exif\0\0" header is put in front when the input has none). Setting the
// orientation upright must leave the payload's size and every byte but the
// two of the orientation value as they were, and a second pass finds nothing
// left to change.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > SxImageMarkers::maxPayload - 6)
        return 0;
    juce::MemoryBlock payload;
    if (size < 6 || std::memcmp(data, "Exif\0\0", 6) != 0)
        payload.append("Exif\0\0", 6);
    payload.append(data, size);

    SxImageMarkers::Marker marker;
    marker.code = 0xE1;
    marker.payload = payload;
    juce::NamedValueSet properties;
    SxImageMarkers::store(properties, { marker });

    const bool changed = ExifOrientation::markUpright(properties);
    const std::vector<SxImageMarkers::Marker> after = SxImageMarkers::read(properties);
    if (after.size() != 1 || after[0].payload.getSize() != payload.getSize())
        __builtin_trap();
    size_t differences = 0;
    for (size_t i = 0; i < payload.getSize(); ++i)
        differences += after[0].payload[i] != payload[i] ? 1 : 0;
    if (differences > 2 || (differences > 0) != changed)
        __builtin_trap();
    if (ExifOrientation::markUpright(properties))
        __builtin_trap();
    return 0;
}
