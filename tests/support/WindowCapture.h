#pragma once

#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support
{
    // The pixels of a window as `xwd` captures them (true colour, 24 or 32 bits
    // per pixel), opaque.
    struct Capture
    {
        int width = 0, height = 0;
        std::vector<juce::Colour> pixels;

        juce::Colour at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    };

    // The capture as a framework picture (RGB).
    juce::Image imageOf(const Capture& capture);

    // Captures the window of that X id through a file at `file`; none when
    // xwd wrote nothing readable.
    std::optional<Capture> captureWindow(const std::string& id, const std::filesystem::path& file);

    // The window's pixels read straight from the X server, without xwd and a file: a few times
    // faster than captureWindow, for what shows only for a moment; none when the window cannot
    // be read (gone, or not all on the screen).
    std::optional<Capture> grabWindow(const std::string& id);

    // Whether some width x height block of the capture holds only `colour`
    // (each channel within `tolerance`).
    bool hasSolidBlock(const Capture& capture, juce::Colour colour, int width, int height, int tolerance = 1);
} // namespace testing_support
