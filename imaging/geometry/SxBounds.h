#pragma once

#include <juce_graphics/juce_graphics.h>

// A box of four floats whose right and bottom edges are inclusive: a box from
// pixel 0 to pixel 99 is 100 pixels wide. The empty value (50000, 50000,
// -50000, -50000) is what unions start from.
struct SxBounds
{
    float left = 50000.0f;
    float top = 50000.0f;
    float right = -50000.0f;
    float bottom = -50000.0f;

    constexpr SxBounds() = default;
    constexpr SxBounds(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    static constexpr SxBounds emptyValue() { return SxBounds(); }

    // True only for the exact empty value.
    bool isEmptyValue() const;

    // True for the empty value and for the all-zero box.
    bool isEmpty() const;

    bool contains(juce::Point<float> p) const;

    // Limits every edge into other; an empty box becomes a copy of other, so a
    // missing box stands for the whole of other.
    void clipTo(const SxBounds& other);

    void expand(float amount);
    void addPoint(juce::Point<float> p);
    void addBounds(const SxBounds& other);
    bool intersects(const SxBounds& other) const;

    // The largest box of this box's aspect ratio that fits other's size,
    // centred, with other's origin at (0, 0).
    void fitInside(const SxBounds& other);

    // The smallest box of this box's aspect ratio that holds other, centred on it.
    void fitAround(const SxBounds& other);

    // Inclusive integer sizes: right - left + 1 and bottom - top + 1, truncated.
    int getWidth() const;
    int getHeight() const;

    juce::Rectangle<float> toRectangle() const;
    juce::Rectangle<int> toIntRectangle() const;

    bool operator==(const SxBounds& other) const;
    bool operator!=(const SxBounds& other) const { return !(*this == other); }
};
