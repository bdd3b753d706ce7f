#pragma once

#include "PointerEvent.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxSlider;
class ToolDocument;

// Pieces the brush tools share. Message thread only.
namespace brush_tools
{
    // The two option controls of a brush tool (not owned; either may be null).
    struct OptionControls
    {
        SxSlider* first = nullptr;
        SxSlider* second = nullptr;

        // Enables or greys out each control that exists.
        void setEnabled(bool enabled) const;
    };

    // The image point of an event's whole-pixel view position.
    juce::Point<float> imagePointOf(const ToolDocument& document, const PointerEvent& event);

    // The coverage a full dab byte adds: min(255, int(opacity * 255)), 0 for
    // anything not above 0 or not finite.
    uint8_t strengthOf(float opacity);

    // A picture of the dab: alpha the dab byte, white where the byte is above
    // greyUpTo and grey (150, 150, 150) elsewhere.
    juce::Image dabPicture(const SxImageAlphaByte& dab, uint8_t greyUpTo);

    // Draws the image whole over the shown image's area of the canvas.
    void paintOverShownImage(juce::Graphics& g, const ToolDocument& document, SxImageRgbaBytes& image);
} // namespace brush_tools
