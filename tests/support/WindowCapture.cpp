#include "WindowCapture.h"

#include <cstdlib>
#include <fstream>

namespace testing_support
{
    std::optional<Capture> captureWindow(const std::string& id, const std::filesystem::path& file)
    {
        const std::string command = "xwd -silent -id " + id + " -out '" + file.string() + "'";
        if (std::system(command.c_str()) != 0)
            return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const auto word = [&](size_t index) -> uint32_t
        {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        if (bytes.size() < 100)
            return std::nullopt;
        const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
        const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
        const size_t start = headerSize + size_t(colours) * 12;
        // 32 bits per pixel while the window's visual is alone on the screen; 24, packed,
        // once a window of another visual (a tooltip, a pop-up) shows, when xwd reads the
        // screen area instead of the window.
        if (bitsPerPixel != 32 && bitsPerPixel != 24)
            return std::nullopt;
        const size_t pixelBytes = bitsPerPixel / 8;
        if (bytesPerLine < width * pixelBytes || bytes.size() < start + size_t(bytesPerLine) * height)
            return std::nullopt;
        Capture capture;
        capture.width = int(width);
        capture.height = int(height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const auto* p =
                    reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * pixelBytes;
                // The low three bytes of the pixel's value: blue, green, red.
                uint32_t value = 0;
                for (size_t i = 0; i < pixelBytes; ++i)
                    value |= uint32_t(byteOrder == 0 ? p[i] : p[pixelBytes - 1 - i]) << (8 * i);
                capture.pixels.push_back(juce::Colour(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)));
            }
        return capture;
    }

    juce::Image imageOf(const Capture& capture)
    {
        juce::Image image(juce::Image::RGB, capture.width, capture.height, false);
        for (int y = 0; y < capture.height; ++y)
            for (int x = 0; x < capture.width; ++x)
                image.setPixelAt(x, y, capture.at(x, y));
        return image;
    }

    bool hasSolidBlock(const Capture& capture, juce::Colour colour, int width, int height, int tolerance)
    {
        const auto near = [&](juce::Colour pixel)
        {
            return std::abs(pixel.getRed() - colour.getRed()) <= tolerance &&
                   std::abs(pixel.getGreen() - colour.getGreen()) <= tolerance &&
                   std::abs(pixel.getBlue() - colour.getBlue()) <= tolerance;
        };
        // Summed-area table of the matching pixels.
        const int w = capture.width, h = capture.height;
        std::vector<int> sums(size_t(w + 1) * size_t(h + 1), 0);
        const auto sum = [&](int x, int y) -> int& { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sum(x + 1, y + 1) = (near(capture.at(x, y)) ? 1 : 0) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
        for (int y = 0; y + height <= h; ++y)
            for (int x = 0; x + width <= w; ++x)
                if (sum(x + width, y + height) - sum(x, y + height) - sum(x + width, y) + sum(x, y) == width * height)
                    return true;
        return false;
    }
} // namespace testing_support
