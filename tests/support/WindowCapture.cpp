/*
 * Turns an X window into a Capture by two routes: captureWindow runs xwd and decodes the dump it
 * leaves in a file, while grabWindow asks the X server for the image directly. Both give nothing
 * when the window cannot be read, and both store pixels row by row from the top left, the order
 * Capture::at indexes. The picture conversion and the block search then work on a Capture alone,
 * without an X connection.
 */
#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace testing_support
{
    namespace
    {
        // A request about a window that cannot be read fails without ending the test.
        int ignoreErrors(Display*, XErrorEvent*)
        {
            // Xlib ignores this value; the caller sees the failure in the request's own result, a
            // zero status or a null image.
            return 0;
        }

        // The position of a colour mask's lowest bit and the mask's value shifted down to it.
        std::pair<int, unsigned long> maskShift(unsigned long mask)
        {
            // A mask of 0xff00 gives shift 8 and value 0xff. A zero mask has no lowest bit and
            // would loop for ever without the first test; it gives 0 and 0.
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            return { shift, mask };
        }
    } // namespace

    std::optional<Capture> captureWindow(const std::string& id, const std::filesystem::path& file)
    {
        const std::string command = "xwd -silent -id " + id + " -out '" + file.string() + "'";
        if (std::system(command.c_str()) != 0)
            return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Header words are stored most significant byte first, whatever the host's order. Reading
        // unsigned bytes keeps values above 127 from being sign-extended.
        const auto word = [&](size_t index) -> uint32_t
        {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        // The last word read below is number 19, which ends at byte 80, so this bound covers every
        // header read.
        if (bytes.size() < 100)
            return std::nullopt;
        const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
        const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
        // Pixels follow the header and a colour table of 12 bytes an entry: a 107-byte header with
        // 256 colours puts the first pixel at 107 + 3072 = 3179.
        const size_t start = headerSize + size_t(colours) * 12;
        // 32 bits per pixel while the window's visual is alone on the screen; 24, packed,
        // once a window of another visual (a tooltip, a pop-up) shows, when xwd reads the
        // screen area instead of the window.
        if (bitsPerPixel != 32 && bitsPerPixel != 24)
            return std::nullopt;
        const size_t pixelBytes = bitsPerPixel / 8;
        // Rows may be padded, so a row can be longer than its pixels but not shorter: five 24-bit
        // pixels need 15 bytes and fit a 16-byte row.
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
                // Byte order 0 means least significant byte first: bytes 10 20 30 (hex) become
                // 0x302010, so red is 0x30. Otherwise the bytes are taken from the pixel's end. A
                // fourth byte is dropped by the casts below.
                for (size_t i = 0; i < pixelBytes; ++i)
                    value |= uint32_t(byteOrder == 0 ? p[i] : p[pixelBytes - 1 - i]) << (8 * i);
                capture.pixels.push_back(juce::Colour(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)));
            }
        return capture;
    }

    std::optional<Capture> grabWindow(const std::string& id)
    {
        const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        if (display == nullptr)
            return std::nullopt;
        // The id is read as decimal; a hexadecimal "0x..." would parse as 0.
        const Window window = std::strtoul(id.c_str(), nullptr, 10);
        // The handler is shared by the whole process, so it is swapped only for these requests and
        // put back afterwards.
        const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
        XWindowAttributes attributes {};
        XImage* image = nullptr;
        if (XGetWindowAttributes(display.get(), window, &attributes) != 0 && attributes.map_state == IsViewable)
            image = XGetImage(display.get(), window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
        // Errors arrive asynchronously; waiting for the server here brings them in while
        // ignoreErrors is still installed.
        XSync(display.get(), False);
        XSetErrorHandler(previous);
        if (image == nullptr)
            return std::nullopt;
        const auto [redShift, redMax] = maskShift(image->red_mask);
        const auto [greenShift, greenMax] = maskShift(image->green_mask);
        const auto [blueShift, blueMax] = maskShift(image->blue_mask);
        // Scales a channel of any depth to 0..255: with a 5-bit mask (max 31), 16 becomes 16 * 255
        // / 31 = 131 and 31 becomes 255.
        const auto channel = [](unsigned long pixel, int shift, unsigned long max)
        { return uint8_t(max == 0 ? 0 : ((pixel >> shift) & max) * 255 / max); };
        Capture capture;
        capture.width = image->width;
        capture.height = image->height;
        capture.pixels.reserve(size_t(capture.width) * size_t(capture.height));
        for (int y = 0; y < capture.height; ++y)
            for (int x = 0; x < capture.width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                capture.pixels.push_back(juce::Colour(channel(pixel, redShift, redMax),
                                                      channel(pixel, greenShift, greenMax),
                                                      channel(pixel, blueShift, blueMax)));
            }
        // Xlib allocated the image, and closing the display does not free it.
        XDestroyImage(image);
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
            // The channels are promoted to int, so a difference can go negative before abs. Alpha
            // is not compared.
            return std::abs(pixel.getRed() - colour.getRed()) <= tolerance &&
                   std::abs(pixel.getGreen() - colour.getGreen()) <= tolerance &&
                   std::abs(pixel.getBlue() - colour.getBlue()) <= tolerance;
        };
        // Summed-area table of the matching pixels.
        const int w = capture.width, h = capture.height;
        // The extra row and column of zeros let blocks touching the top or left edge use the same
        // formula.
        std::vector<int> sums(size_t(w + 1) * size_t(h + 1), 0);
        const auto sum = [&](int x, int y) -> int& { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sum(x + 1, y + 1) = (near(capture.at(x, y)) ? 1 : 0) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
        // Four corners give a block's count of matching pixels; a 3 x 2 block is solid when that
        // is 6. A block larger than the capture never enters the loops, so the answer is false.
        for (int y = 0; y + height <= h; ++y)
            for (int x = 0; x + width <= w; ++x)
                if (sum(x + width, y + height) - sum(x, y + height) - sum(x + width, y) + sum(x, y) == width * height)
                    return true;
        return false;
    }
} // namespace testing_support
