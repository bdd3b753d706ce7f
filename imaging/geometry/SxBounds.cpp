/*
 * Box arithmetic for pixel regions: growing a box by union, limiting it to another, testing
 * overlap and fitting one aspect ratio to another. Two states count as empty, and the methods
 * differ in which they honour: unions restart only from the exact empty value, while clipping,
 * expanding and hit tests also treat the all-zero box as empty. Sizes mostly count both edge
 * pixels, but fitInside works with plain edge differences.
 */
#include "SxBounds.h"

#include "FloatToInt.h"

#include <algorithm>
#include <cstdint>

bool SxBounds::isEmptyValue() const
{
    return *this == emptyValue();
}

bool SxBounds::isEmpty() const
{
    return isEmptyValue() || *this == SxBounds(0.0f, 0.0f, 0.0f, 0.0f);
}

bool SxBounds::contains(juce::Point<float> p) const
{
    if (isEmpty())
        return false;
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

void SxBounds::clipTo(const SxBounds& other)
{
    if (isEmpty())
    {
        *this = other;
        return;
    }
    // Each edge is held between both edges of other, so a box wholly outside collapses onto the
    // nearest edge instead of turning inside out: 0..10 clipped to 20..30 becomes 20..20.
    left = std::min(std::max(left, other.left), other.right);
    right = std::max(std::min(right, other.right), other.left);
    top = std::min(std::max(top, other.top), other.bottom);
    bottom = std::max(std::min(bottom, other.bottom), other.top);
}

void SxBounds::expand(float amount)
{
    if (isEmpty())
        return;
    left -= amount;
    top -= amount;
    right += amount;
    bottom += amount;
}

void SxBounds::addPoint(juce::Point<float> p)
{
    // The all-zero box is not replaced here, because it is also what a first point at the origin
    // produces and must go on growing.
    if (isEmptyValue())
    {
        *this = SxBounds(p.x, p.y, p.x, p.y);
        return;
    }
    left = std::min(p.x, left);
    right = std::max(p.x, right);
    top = std::min(p.y, top);
    bottom = std::max(p.y, bottom);
}

void SxBounds::addBounds(const SxBounds& other)
{
    if (isEmptyValue())
    {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

bool SxBounds::intersects(const SxBounds& other) const
{
    if (isEmpty() || right < left || bottom < top || other.right < other.left || other.bottom < other.top)
        return false;
    // Comparing truncated edges makes boxes that share only a pixel overlap: one ending at 9.2 and
    // one starting at 9.8 both give 9.
    const int maxTop = std::max(truncateToInt(top), truncateToInt(other.top));
    const int minBottom = std::min(truncateToInt(bottom), truncateToInt(other.bottom));
    const int maxLeft = std::max(truncateToInt(left), truncateToInt(other.left));
    const int minRight = std::min(truncateToInt(right), truncateToInt(other.right));
    return maxTop <= minBottom && maxLeft <= minRight;
}

void SxBounds::fitInside(const SxBounds& other)
{
    const int64_t w = truncateToInt(right - left);
    const int64_t h = truncateToInt(bottom - top);
    const int64_t ow = truncateToInt(other.right - other.left);
    const int64_t oh = truncateToInt(other.bottom - other.top);
    if (w == 0 || h == 0)
        return;

    // Full width is tried first, and full height is used if that is too tall. A 200 x 100 box in
    // 100 x 100 gets nw 100 and nh 50, giving edges 0, 25, 100, 75. The products are formed in 64
    // bits so that large sizes do not overflow.
    int64_t nw = ow;
    int64_t nh = ow * h / w;
    if (nh > oh)
    {
        nh = oh;
        nw = oh * w / h;
    }
    const int64_t newLeft = (ow - nw) / 2;
    const int64_t newTop = (oh - nh) / 2;
    left = static_cast<float>(newLeft);
    top = static_cast<float>(newTop);
    right = static_cast<float>(newLeft + nw);
    bottom = static_cast<float>(newTop + nh);
}

void SxBounds::fitAround(const SxBounds& other)
{
    const double w = getWidth();
    const double h = getHeight();
    const double ow = other.getWidth();
    const double oh = other.getHeight();
    if (w == 0.0 || h == 0.0)
        return;

    const double ratio = w / h;
    double nw;
    double nh;
    // The side that would fall short decides the scale. A box 200 wide and 100 high around 0..99
    // on both axes has ratio 2, so the height rules: nw is 200, newLeft is -50 and the inclusive
    // right edge is 149.
    if (oh > ow / ratio)
    {
        nw = ratio * oh;
        nh = oh;
    }
    else
    {
        nw = ow;
        nh = ow / ratio;
    }
    const double newLeft = other.left - (nw - ow) * 0.5;
    const double newTop = other.top - (nh - oh) * 0.5;
    left = static_cast<float>(newLeft);
    right = static_cast<float>(newLeft + nw - 1.0);
    top = static_cast<float>(newTop);
    bottom = static_cast<float>(newTop + nh - 1.0);
}

int SxBounds::getWidth() const
{
    return truncateToInt(right - left + 1.0f);
}

int SxBounds::getHeight() const
{
    return truncateToInt(bottom - top + 1.0f);
}

juce::Rectangle<float> SxBounds::toRectangle() const
{
    return { left, top, std::trunc(right - left + 1.0f), std::trunc(bottom - top + 1.0f) };
}

juce::Rectangle<int> SxBounds::toIntRectangle() const
{
    return { truncateToInt(left), truncateToInt(top), getWidth(), getHeight() };
}

bool SxBounds::operator==(const SxBounds& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}
