/*
 * Handles line segments between image points in two number systems: distances are computed in
 * float straight from the end points, while crossings are decided in 64-bit integers after
 * truncation, so the verdict carries no rounding. Neither reads the cached delta, length and
 * direction, which update() fills, so a changed or loaded segment needs update() before those are
 * used. Saving and loading move just the end points through a nested property set.
 */
#include "SxSegment.h"

#include "FloatToInt.h"
#include "NestedPropertySet.h"
#include "PointUtilities.h"
#include "SxPropertySet.h"
#include "SxTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    // Coordinates far beyond any image are held here so that every product of
    // the crossing test stays exact in 64 bits.
    constexpr int64_t coordinateLimit = 1 << 19;

    // With coordinates held within 2^19, differences stay within 2^20 and the c terms within 2^39,
    // so the numerators of the crossing stay within 2^60.
    int64_t truncatedCoordinate(float value)
    {
        return std::clamp<int64_t>(truncateToInt(value), -coordinateLimit, coordinateLimit);
    }

    // Zero means the point lies on the line, so a segment that merely touches the other is not
    // rejected.
    bool sameSideStrictly(int64_t a, int64_t b)
    {
        return a != 0 && b != 0 && (a > 0) == (b > 0);
    }

    // Division drops the fraction, so half the denominator is first added away from zero: 7 / 2
    // with offset 1 gives 4, and -7 / 2 gives -4.
    int64_t roundedQuotient(int64_t num, int64_t denom, int64_t offset)
    {
        return (num < 0 ? num - offset : num + offset) / denom;
    }
} // namespace

SxSegment::SxSegment(juce::Point<float> first, juce::Point<float> second) : mPt1(first), mPt2(second)
{
}

SxSegment::SxSegment(const SxTransform& transform, int edge)
{
    static constexpr int order[5] = { 0, 1, 3, 2, 0 };
    const int first = std::clamp(edge, 0, 3);
    mPt1 = transform.getCorner(order[first]);
    mPt2 = transform.getCorner(order[first + 1]);
}

void SxSegment::update()
{
    if (mPt2.x == mPt1.x)
        mPt2.x += 0.01f;
    if (mPt2.y == mPt1.y)
        mPt2.y += 0.01f;
    delta = { static_cast<double>(mPt2.x - mPt1.x), static_cast<double>(mPt2.y - mPt1.y) };
    length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    direction = delta / length;
    invLength = 1.0 / length;
}

float SxSegment::distanceToPoint(juce::Point<float> p) const
{
    const juce::Point<float> d = mPt2 - mPt1;
    if (d.x == 0.0f && d.y == 0.0f)
        return pointDistance(mPt1, p);
    // t is the projection of p on the segment, 0 at mPt1 and 1 at mPt2. From (0, 0) to (10, 0),
    // the point (4, 3) gives 40 / 100 = 0.4 and a distance of 3.
    const float t = ((p.y - mPt1.y) * d.y + (p.x - mPt1.x) * d.x) / (d.x * d.x + d.y * d.y);
    if (t < 0.0f)
        return pointDistance(mPt1, p);
    if (t > 1.0f)
        return pointDistance(mPt2, p);
    return pointDistance(mPt1 + d * t, p);
}

bool SxSegment::intersect(const SxSegment& other, juce::Point<float>& point) const
{
    const int64_t x1 = truncatedCoordinate(mPt1.x), y1 = truncatedCoordinate(mPt1.y);
    const int64_t x2 = truncatedCoordinate(mPt2.x), y2 = truncatedCoordinate(mPt2.y);
    const int64_t x3 = truncatedCoordinate(other.mPt1.x), y3 = truncatedCoordinate(other.mPt1.y);
    const int64_t x4 = truncatedCoordinate(other.mPt2.x), y4 = truncatedCoordinate(other.mPt2.y);

    const int64_t a1 = y2 - y1, b1 = x1 - x2, c1 = x2 * y1 - x1 * y2;
    if (sameSideStrictly(a1 * x3 + b1 * y3 + c1, a1 * x4 + b1 * y4 + c1))
        return false;

    const int64_t a2 = y4 - y3, b2 = x3 - x4, c2 = x4 * y3 - x3 * y4;
    if (sameSideStrictly(a2 * x1 + b2 * y1 + c2, a2 * x2 + b2 * y2 + c2))
        return false;

    const int64_t denom = a1 * b2 - a2 * b1;
    // Collinear segments pass both side tests with zeros and are stopped here, before the
    // division.
    if (denom == 0)
        return false;

    const int64_t offset = (denom < 0 ? -denom : denom) / 2;
    point = { static_cast<float>(roundedQuotient(b1 * c2 - b2 * c1, denom, offset)),
              static_cast<float>(roundedQuotient(a2 * c1 - a1 * c2, denom, offset)) };
    return true;
}

void SxSegment::save(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet nested;
    nested.setValue("mPt1.x", static_cast<double>(mPt1.x));
    nested.setValue("mPt1.y", static_cast<double>(mPt1.y));
    nested.setValue("mPt2.x", static_cast<double>(mPt2.x));
    nested.setValue("mPt2.y", static_cast<double>(mPt2.y));
    storeNestedSet(set, key, nested);
}

void SxSegment::load(const SxPropertySet& set, const juce::String& key)
{
    const std::unique_ptr<SxPropertySet> nested = readNestedSet(set, key);
    if (nested == nullptr)
        return;
    const auto read = [&nested](const char* name, float& value)
    {
        if (const std::optional<float> stored = finiteFloat(nested->getDoubleValue(name)))
            value = *stored;
    };
    read("mPt1.x", mPt1.x);
    read("mPt1.y", mPt1.y);
    read("mPt2.x", mPt2.x);
    read("mPt2.y", mPt2.y);
}
