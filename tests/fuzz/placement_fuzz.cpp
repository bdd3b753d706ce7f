#include "SxImageAlphaByte.h"
#include "SxPlacement.h"
#include "SxPropertySet.h"
#include "SxSegment.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A stored placement and segment of any content, loaded for an image of any
// size in any mode, then used the ways the effects and tools use it. Every
// centre, size and orientation must stay finite and every size non-zero;
// masks are small so that nothing is written outside them.
namespace
{
    bool isUsable(const SxTransform& t)
    {
        return std::isfinite(t.center.x) && std::isfinite(t.center.y) && std::isfinite(t.size.x) &&
               std::isfinite(t.size.y) && std::isfinite(t.orientation) && t.size.x != 0.0f && t.size.y != 0.0f;
    }

    void check(const SxTransform& t)
    {
        if (!isUsable(t))
            __builtin_trap();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Header: mode, image width and height, a drag handle and a pointer position.
    constexpr size_t headerSize = 1 + 2 + 2 + 1 + 2 * sizeof(float);
    if (size < headerSize)
        return 0;
    const int mode = data[0] % 6;
    const float width = static_cast<float>(data[1] | data[2] << 8);
    const float height = static_cast<float>(data[3] | data[4] << 8);
    const int handle = data[5] % 9;
    float pointer[2];
    std::memcpy(pointer, data + 6, sizeof pointer);

    // The rest is the pair stream of the stored nested set.
    SxPropertySet nested;
    juce::MemoryInputStream in(data + headerSize, size - headerSize, false);
    nested.readPairs(in);
    SxPropertySet set;
    set.setValue("p", nested.createXml().get());

    SxPlacement placement;
    placement.load(set, "p", { width, height }, mode);
    check(placement);

    SxImageAlphaByte mask(48, 40);
    SxImageAlphaByte shape(7, 5);
    std::memset(shape.data, 200, 35);
    placement.renderMask(mask);
    placement.renderMaskFrom(mask, shape, nullptr, 0.7f);
    placement.getBounds();

    const SxPlacement other({ 20.0f, 20.0f }, { 30.0f, 10.0f }, 0.3);
    placement.overlaps(other);
    placement.intersectionBounds(other);
    placement.intersectsRect({ 5.0f, 5.0f, 30.0f, 25.0f });

    SxPlacement dragged = placement;
    dragged.resizeByHandle(handle, { pointer[0], pointer[1] }, (data[5] & 0x80) != 0, { 15.0f, 15.0f });
    check(dragged);
    dragged.updateCorners();
    dragged.renderMask(mask);

    SxPlacement carried = other;
    carried.remapPlacement(placement, other);
    check(carried);
    carried.renderMask(mask);

    placement.rescale({ height, width }, { width, height }, mode);
    check(placement);

    SxPropertySet saved;
    placement.save(saved, "p", { width, height }, mode);
    SxPlacement reloaded;
    reloaded.load(saved, "p", { width, height }, mode);
    check(reloaded);

    SxSegment segment;
    segment.load(set, "p");
    juce::Point<float> crossing;
    segment.intersect(SxSegment(other, 1), crossing);
    segment.distanceToPoint({ pointer[0], pointer[1] });
    return 0;
}
