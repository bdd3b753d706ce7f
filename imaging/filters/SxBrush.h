#pragma once

#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

#include <cstdint>

// The dab a brush stamps along a stroke: a coverage image of a circular brush
// with a flat core of `opacity`, an edge that fades over `softness` of the
// radius along a smoothstep, and an optional shape image whose bytes multiply
// it; together with the last resampled copy of the dab.
//
// - Width max(1, int(diameter + 0.99)); the height follows the shape's aspect.
//   Pixels are measured at their integer coordinates from (w / 2, h / 2).
// - Diameter, softness and opacity are fixed at construction (softness and
//   opacity limited to 0..1, the diameter to 0..maximumDiameter; values that
//   are not finite count as 0); a new setting needs a new brush.
// - getScaledDab(1.0) hands out the dab itself; another scale a copy that
//   stays until another size is asked for or the dab is rebuilt.
// Message thread only.
class SxBrush
{
public:
    static constexpr float maximumDiameter = 32767.0f;

    SxBrush(float diameter, float softness, float opacity);
    virtual ~SxBrush() = default;

    // Makes a fresh dab of the current settings and drops the scaled copy.
    virtual void buildDab();
    // The dab resampled by `scale` on both axes (at least 1 x 1), building the
    // dab first when there is none; a scale that is not finite or not above 0
    // gives the dab itself. Owned by the brush.
    virtual SxImageAlphaByte* getScaledDab(float scale);
    // The scaled copy's byte at column int(x), row int(y); 0 outside the copy
    // or without one.
    virtual void sampleScaledDab(float x, float y, uint8_t& value) const;

    // Takes a reference to a shape whose bytes multiply the dab at the next
    // build; false, keeping the old one, for a null or empty shape.
    bool setShape(SxImageAlphaByte* newShape);

    float getDiameter() const { return diameter; }
    float getSoftness() const { return softness; }
    float getOpacity() const { return opacity; }

private:
    SxRef<SxImageAlphaByte> dab;
    SxRef<SxImageAlphaByte> scaledDab;
    SxRef<SxImageAlphaByte> shape;
    const float diameter;
    const float softness;
    const float opacity;
};
