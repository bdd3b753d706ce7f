/*
 * Stores crease settings and presses creases into a height map. Saving and loading walk one shared
 * list of keys, and only the settings are stored; the sign and the noise must be derived by
 * prepare before anything is drawn. Rendering takes segments and creases in pairs, nudges segments
 * that are flat on an axis, prepares a private copy of the crease and hands it to one of two
 * profiles: a groove that is highest on the line and fades outwards, or a fold that rises away
 * from it. Both add to what is already in the map, so creases that cross accumulate.
 */
#include "SxCreaseData.h"

#include "LightingPersistence.h"
#include "NestedPropertySet.h"
#include "Resampling.h"
#include "SxBounds.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxPropertySet.h"
#include "SxSegment.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Every stored key of a crease with its member, in the stored order.
    template <typename Crease, typename Visit> void forEachStoredKey(Crease& crease, Visit&& visit)
    {
        // Saving and loading both go through this list, so a key added here is handled by both.
        // The type of the member selects the integer or float overload of storeKey and readKey.
        visit("mCreaseType", crease.mCreaseType);
        visit("mWayup", crease.mWayup);
        visit("mSeed", crease.mSeed);
        visit("mDepth", crease.mDepth);
        visit("mWidth", crease.mWidth);
        visit("mFrequency", crease.mFrequency);
        visit("mUneven", crease.mUneven);
        visit("mBumps", crease.mBumps);
    }

    void storeKey(SxPropertySet& set, const char* key, int32_t value)
    {
        set.setInt(key, value);
    }

    void storeKey(SxPropertySet& set, const char* key, float value)
    {
        set.setFloat(key, value);
    }

    void readKey(const SxPropertySet& set, const char* key, int32_t& value)
    {
        value = set.getIntValue(key, 0);
    }

    void readKey(const SxPropertySet& set, const char* key, float& value)
    {
        value = LightingPersistence::readFloat(set, key);
    }
} // namespace

void SxCreaseData::save(SxPropertySet& parent, const juce::String& key) const
{
    SxPropertySet set;
    forEachStoredKey(*this, [&set](const char* name, auto value) { storeKey(set, name, value); });
    storeNestedSet(parent, key, set);
}

void SxCreaseData::load(const SxPropertySet& parent, const juce::String& key)
{
    // Without a nested set the crease keeps its current values; with one, every listed member is
    // overwritten. Derived fields are not refreshed here.
    if (const std::unique_ptr<SxPropertySet> set = readNestedSet(parent, key))
        forEachStoredKey(*this, [&set](const char* name, auto& value) { readKey(*set, name, value); });
}

// Divides by the segment's length, so the two ends must differ; renderCreases makes sure of that
// by its nudge before calling.
void SxCreaseData::prepare(const SxSegment& segment, int extraSeed)
{
    const double dx = static_cast<double>(segment.mPt2.x) - segment.mPt1.x;
    const double dy = static_cast<double>(segment.mPt2.y) - segment.mPt1.y;
    const double segmentLength = std::sqrt(dx * dx + dy * dy);
    inverseLength = static_cast<float>(1.0 / segmentLength);
    length = static_cast<float>(segmentLength);
    sign = mWayup != 0 ? 1.0f : -1.0f;
    const float root = static_cast<float>(segmentLength);
    // The direction turned by a quarter: a segment running right along x has the normal (0, 1),
    // which points down the image.
    normalX = static_cast<float>(-dy) / root;
    normalY = static_cast<float>(dx) / root;

    // Widened to 64 bits because a large seed times 33 would overflow an int. A seed of 3 with an
    // extra seed of 3 gives 102.
    noise.seed = static_cast<float>(static_cast<int64_t>(mSeed) * 33 + extraSeed);
    noise.divisor = mFrequency / 25.0f * 0.5f;
    noise.update();
    noise.useSevenOctaves();
}

namespace
{
    // One crease's geometry: the segment (never of zero extent on an axis) and
    // its direction, in double precision.
    struct CreaseLine
    {
        double x1, y1, x2, y2, len, ux, uy;

        // Distance from the first end measured along the line: negative before that end, above len
        // past the other.
        double along(int x, int y) const { return ux * (x - x1) + uy * (y - y1); }
        // Signed distance from the endless line. For a segment running right it is negative above
        // the line and positive below, and the one-sided fold relies on that sign.
        double across(int x, int y) const { return ux * (y - y1) - uy * (x - x1); }
    };

    struct PixelRange
    {
        int left, top, right, bottom; // inclusive
    };

    int clampedInt(double value)
    {
        // Converting a double outside the range of int is undefined, so far-off coordinates are
        // limited before the cast.
        return static_cast<int>(std::clamp(value, -1.0e9, 1.0e9));
    }

    PixelRange rangeAround(const CreaseLine& line, double grow, const SxBounds& region, int lastX, int lastY)
    {
        const auto low = [](float regionEdge, double value) {
            return std::max({ 0, clampedInt(regionEdge), clampedInt(value) });
        };
        const auto high = [](float regionEdge, int last, double value) {
            return std::min({ clampedInt(regionEdge), last, clampedInt(value) });
        };
        // The box around the segment, grown and then cut to the region and the map. If they do not
        // overlap, a low bound exceeds its high bound and the caller's loops do not run. The lower
        // bounds are never negative, so they can index rows directly.
        return { low(region.left, std::min(line.x1, line.x2) - grow),
                 low(region.top, std::min(line.y1, line.y2) - grow),
                 high(region.right, lastX, std::max(line.x1, line.x2) + grow),
                 high(region.bottom, lastY, std::max(line.y1, line.y2) + grow) };
    }

    float* secondAt(SxImageAlphaFloat* second, int x, int y)
    {
        // The second map is addressed by the same pixel, without scaling, and may be smaller than
        // the first; pixels beyond it are skipped.
        if (second == nullptr || x >= second->width || y >= second->height)
            return nullptr;
        return second->data + static_cast<size_t>(y) * second->width + x;
    }

    void renderGroove(SxImageAlphaFloat& heights, SxImageAlphaFloat* second, const CreaseLine& line,
                      const SxCreaseData& crease, const SxImageAlphaByte* mask, const SxBounds& region)
    {
        const int W = heights.width, H = heights.height;
        // Noise positions and the crest width are tied to the longer side, with 1024 pixels as 1,
        // so the relief keeps its look at other resolutions.
        const float scale = static_cast<float>(std::max(W, H)) / 1024.0f;
        float depth, width;
        if (crease.mCreaseType == 1)
        {
            // Type 1 is much stronger and wider than type 0: with mDepth and mWidth both 1 it gets
            // depth 1 and width 0.625, against 0.1125 and 0.31125.
            depth = (crease.mDepth * 0.85f + 0.15f) * (crease.mWidth + 1.0f) * 0.5f;
            width = crease.mWidth * 0.5f + 0.125f;
        }
        else
        {
            depth = crease.mDepth * 0.1f + 0.0125f;
            width = crease.mWidth * 0.2f + 0.1f + depth * 0.1f;
        }
        const float radiusValue = static_cast<float>(std::max(W, H)) * 0.5f * width;
        // Written as a negation so that NaN is rejected too. It also keeps R at 1 or more, which
        // the division for edge needs.
        if (!(radiusValue >= 1.0f && radiusValue < 1.0e6f))
            return;
        const int R = static_cast<int>(radiusValue);
        // The relief ends at three quarters of R, so the pixel range grown by the full R covers
        // all of it.
        const float R2 = (0.75f * R) * (0.75f * R);
        const float edge = 3.0f * scale / static_cast<float>(R);
        const float amplitude = 7.0f * depth;
        const float sx = mask != nullptr ? static_cast<float>(mask->width) / W : 1.0f;
        const float sy = mask != nullptr ? static_cast<float>(mask->height) / H : 1.0f;
        const bool uneven = crease.mUneven != 0.0f;

        // The last column and row are left untouched by grooves, while folds reach them.
        const PixelRange range = rangeAround(line, R, region, W - 2, H - 2);
        for (int y = range.top; y <= range.bottom; ++y)
        {
            float* row = heights.data + static_cast<size_t>(y) * W;
            for (int x = range.left; x <= range.right; ++x)
            {
                const double along = line.along(x, y);
                // Squared distance to the segment itself: beyond either end it is measured to that
                // end point, which gives the groove round caps.
                double d2;
                if (along < 0.0)
                    d2 = (x - line.x1) * (x - line.x1) + (y - line.y1) * (y - line.y1);
                else if (along > line.len)
                    d2 = (x - line.x2) * (x - line.x2) + (y - line.y2) * (y - line.y2);
                else
                    d2 = line.across(x, y) * line.across(x, y);
                if (d2 >= R2)
                    continue;
                float L = std::sqrt(static_cast<float>(d2) / R2);
                if (L < edge)
                {
                    const float inner = L / edge;
                    // Bumps roughen only the crest and fade to nothing at its border, where inner
                    // reaches 1. They go into the first map alone.
                    if (crease.mBumps != 0.0f)
                        row[x] -= (crease.noise.evaluate(0.15f * x / scale, 0.15f * y / scale) - 0.5f) *
                                  (1.0f - inner) * (1.0f - inner) * crease.sign * crease.mBumps * depth;
                    // Rounds off the sharp ridge on the line. L becomes half of edge at the centre
                    // and equals edge at inner = 1, where the slope matches too, so no step shows
                    // where the crest ends.
                    L = (0.5f * inner * inner + 0.5f) * edge;
                }
                if (uneven && mask != nullptr && L < 1.0f)
                {
                    // A bright mask pixel pulls L towards the line and so raises the relief,
                    // mainly near the centre because of the seventh power. With m = 255, mUneven
                    // 0.5 and L = 0.1, pull is about 0.24 and L drops to about 0.076. The clamp
                    // keeps L from turning negative or growing.
                    const float m = mask->sample(x * sx, y * sy, ScaleFilter::bilinear);
                    const float pull = m / 255.0f * crease.mUneven * std::pow(1.0f - L, 7.0f);
                    L *= 1.0f - std::clamp(pull, 0.0f, 1.0f);
                }
                float M = 1.0f - L;
                // A slow variation in height along the groove: at mUneven 1 a noise value of 1
                // takes off a sixteenth of M, and 0.5 changes nothing.
                if (uneven)
                    M *= 1.0f - (crease.noise.evaluate(0.0085f * x / scale, 0.0085f * y / scale) - 0.5f) * 0.5f *
                                    crease.mUneven * 0.25f;
                // The cube makes the flanks fall quickly: halfway out, at L = 0.5, an eighth of
                // the amplitude is left.
                const float v = M * M * M * crease.sign * amplitude;
                row[x] += v;
                if (float* other = secondAt(second, x, y))
                    *other += v;
            }
        }
    }

    void renderFold(SxImageAlphaFloat& heights, SxImageAlphaFloat* second, const CreaseLine& line,
                    const SxCreaseData& crease, const SxBounds& region)
    {
        const int W = heights.width, H = heights.height;
        const float scale = static_cast<float>(std::max(W, H)) / 1024.0f;
        // Rejects NaN and values too large for the cast below. Here mWidth is a distance in
        // pixels, not a share of the image size as in renderGroove.
        if (!(crease.mWidth > -1.0e6f && crease.mWidth < 1.0e6f))
            return;
        const int B = static_cast<int>(crease.mWidth);
        const bool oneSided = crease.mCreaseType == 2;
        // A one-sided fold keeps half its strength at depth 0 (3.5), while a type 9 fold vanishes
        // there.
        const float amplitude = oneSided ? (crease.mDepth * 0.5f + 0.5f) * 7.0f : 7.0f * crease.mDepth;
        const bool uneven = crease.mUneven != 0.0f;

        const PixelRange range = rangeAround(line, B, region, W - 1, H - 1);
        for (int y = range.top; y <= range.bottom; ++y)
        {
            float* row = heights.data + static_cast<size_t>(y) * W;
            for (int x = range.left; x <= range.right; ++x)
            {
                const float across = static_cast<float>(line.across(x, y));
                // Pixels exactly on the line are skipped as well.
                if (oneSided && !(across < 0.0f))
                    continue;
                // A fold of no width is at its full height everywhere off the line.
                const float e = B > 0 ? std::clamp(std::fabs(across) / B, 0.0f, 1.0f) : (across != 0.0f ? 1.0f : 0.0f);
                float v;
                if (oneSided)
                {
                    float p = std::min(e * e * e, 1.0f);
                    // The noise is read in the line's own coordinates, so its pattern turns with
                    // the fold. Its share fades out as e nears 1: with e = 0.5, noise 0.5 and
                    // mUneven 1 the factor is 1.45 - 0.175 = 1.275.
                    if (uneven)
                        p *= 1.45f - crease.noise.evaluate(0.0075f * static_cast<float>(line.along(x, y)) / scale,
                                                           0.0075f * across / scale) *
                                         1.75f * crease.mUneven * 0.4f * std::max(1.0f - e, 0.0f);
                    v = p * amplitude * crease.sign;
                }
                else
                    v = e * e * e * 1.45f * amplitude * crease.sign;
                row[x] += v;
                if (float* other = secondAt(second, x, y))
                    *other -= 0.25f * v;
            }
        }
    }
} // namespace

void renderCreases(SxImageAlphaFloat& heights, SxImageAlphaFloat* second, std::vector<SxSegment> segments,
                   std::vector<SxCreaseData> creases, const SxImageAlphaByte* mask, const SxBounds& region)
{
    if (heights.width < 1 || heights.height < 1 || (mask != nullptr && mask->isEmpty()))
        mask = nullptr;
    if (heights.width < 1 || heights.height < 1)
        return;
    // Entries without a partner in the other list are ignored.
    const size_t count = std::min(segments.size(), creases.size());
    for (size_t i = 0; i < count; ++i)
    {
        SxSegment segment = segments[i];
        SxCreaseData crease = creases[i];
        // A segment flat on one axis, or a single point, is tilted slightly so that a point still
        // has a direction and its length can be divided by.
        if (segment.mPt2.x == segment.mPt1.x)
            segment.mPt2.x += 0.01f;
        if (segment.mPt2.y == segment.mPt1.y)
            segment.mPt2.y += 0.01f;
        CreaseLine line;
        line.x1 = segment.mPt1.x;
        line.y1 = segment.mPt1.y;
        line.x2 = segment.mPt2.x;
        line.y2 = segment.mPt2.y;
        const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
        line.len = std::sqrt(dx * dx + dy * dy);
        line.ux = dx / line.len;
        line.uy = dy / line.len;
        // An infinite or NaN coordinate would spoil the pixel range and every distance, so such a
        // crease is dropped before it touches the map.
        if (!std::isfinite(line.len) || !std::isfinite(line.x1 + line.y1))
            continue;
        // Must run after the nudge and before drawing, since the profiles read the sign and noise
        // set here. The crease's own seed also serves as the extra seed.
        crease.prepare(segment, crease.mSeed);

        switch (crease.mCreaseType)
        {
        case 0:
        case 1:
            renderGroove(heights, second, line, crease, mask, region);
            break;
        case 2:
        case 9:
            renderFold(heights, second, line, crease, region);
            break;
        default:
            break;
        }
    }
}
