#include "ExchangeConversions.h"

#include <algorithm>

namespace
{
    enum class Layout
    {
        unknown,
        gray,
        grayAlpha,
        rgb,
        rgba,
        gray16,
        rgb16,
        rgba16,
    };

    Layout layoutOf(const ExchangeImageHeader& header)
    {
        const int64_t planes = header.planes();
        switch (header.imageMode)
        {
        case 1:
            return planes == 1 ? Layout::gray : planes == 2 ? Layout::grayAlpha : Layout::unknown;
        case 3:
            return planes == 3 ? Layout::rgb : planes == 4 ? Layout::rgba : Layout::unknown;
        case 10:
            return Layout::gray16;
        case 11:
            return planes == 3 ? Layout::rgb16 : planes == 4 ? Layout::rgba16 : Layout::unknown;
        default:
            return Layout::unknown;
        }
    }

    int sample16(const uint8_t* p)
    {
        return p[0] | p[1] << 8;
    }

    void putSample16(uint8_t* p, int value)
    {
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
    }

    // A host 16-bit sample (0 .. 32768) as a byte, truncated and at most 255.
    uint8_t byteOfGray16(int sample)
    {
        return uint8_t(std::min(255, int(sample * 0.0078125)));
    }

    uint8_t byteOfSample16(int sample)
    {
        return uint8_t(std::min(255, int(sample * 0.000030517578125 * 255.0)));
    }

    int sample16OfByte(int value)
    {
        return int(value / 255.0 * 32768.0);
    }

    // The pixel composited over opaque black.
    int overBlack(int colour, int alpha)
    {
        return colour * alpha / 255;
    }
} // namespace

std::vector<uint8_t> hostImageToArgb(const ExchangeRequestRecord& request)
{
    const ExchangeImageHeader& header = request.header;
    const auto width = size_t(header.width());
    const auto height = size_t(header.height());
    std::vector<uint8_t> argb(width * height * 4, 0);
    const Layout layout = layoutOf(header);
    if (layout == Layout::unknown)
        return argb;
    const auto pixelBytes = size_t(header.pixelBytes());
    for (size_t y = 0; y < height; ++y)
    {
        const uint8_t* in = request.image.data() + y * size_t(header.inRowBytes);
        uint8_t* out = argb.data() + y * width * 4;
        for (size_t x = 0; x < width; ++x, in += pixelBytes, out += 4)
        {
            switch (layout)
            {
            case Layout::gray:
                out[0] = 255, out[1] = out[2] = out[3] = in[0];
                break;
            case Layout::grayAlpha:
                out[0] = in[1], out[1] = out[2] = out[3] = in[0];
                break;
            case Layout::rgb:
                out[0] = 255, out[1] = in[0], out[2] = in[1], out[3] = in[2];
                break;
            case Layout::rgba:
                out[0] = in[3], out[1] = in[0], out[2] = in[1], out[3] = in[2];
                break;
            case Layout::gray16:
                out[0] = 255, out[1] = out[2] = out[3] = byteOfGray16(sample16(in));
                break;
            case Layout::rgb16:
            case Layout::rgba16:
                out[0] = layout == Layout::rgba16 ? byteOfSample16(sample16(in + 6)) : 255;
                for (int c = 0; c < 3; ++c)
                    out[1 + c] = byteOfSample16(sample16(in + 2 * c));
                break;
            case Layout::unknown:
                break;
            }
        }
    }
    return argb;
}

std::vector<uint8_t> hostSelectionMask(const ExchangeRequestRecord& request)
{
    const ExchangeImageHeader& header = request.header;
    const int64_t width = header.width();
    const int64_t height = header.height();
    std::vector<uint8_t> mask(size_t(width * height), 0);
    if (header.haveMask == 0 || request.mask.empty())
        return mask;
    const int64_t left = int64_t(header.maskRectLeft) - header.inRectLeft;
    const int64_t top = int64_t(header.maskRectTop) - header.inRectTop;
    const int64_t firstX = std::max<int64_t>(0, left);
    const int64_t lastX = std::min(width, left + header.maskWidth());
    const int64_t firstY = std::max<int64_t>(0, top);
    const int64_t lastY = std::min(height, top + header.maskHeight());
    for (int64_t y = firstY; y < lastY; ++y)
    {
        const uint8_t* in = request.mask.data() + (y - top) * header.maskRowBytes;
        for (int64_t x = firstX; x < lastX; ++x)
            mask[size_t(y * width + x)] = in[x - left];
    }
    for (uint8_t& value : mask)
        value = uint8_t(255 - value);
    return mask;
}

std::vector<uint8_t> argbToHostImage(const ExchangeRequestRecord& request, const std::vector<uint8_t>& argb,
                                     const std::vector<uint8_t>& unselectedMask)
{
    std::vector<uint8_t> result = request.image;
    const ExchangeImageHeader& header = request.header;
    const Layout layout = layoutOf(header);
    const auto width = size_t(header.width());
    const auto height = size_t(header.height());
    if (layout == Layout::unknown || argb.size() < width * height * 4 || unselectedMask.size() < width * height)
        return result;
    const auto pixelBytes = size_t(header.pixelBytes());
    for (size_t y = 0; y < height; ++y)
    {
        uint8_t* out = result.data() + y * size_t(header.inRowBytes);
        for (size_t x = 0; x < width; ++x, out += pixelBytes)
        {
            const size_t index = y * width + x;
            if (unselectedMask[index] == 255)
                continue;
            const uint8_t* in = argb.data() + index * 4;
            const int a = in[0], r = in[1], g = in[2], b = in[3];
            const int grayOverBlack = (overBlack(r, a) + overBlack(g, a) + overBlack(b, a)) / 3;
            switch (layout)
            {
            case Layout::gray:
                out[0] = uint8_t(grayOverBlack);
                break;
            case Layout::grayAlpha:
                out[0] = uint8_t((r + g + b) / 3), out[1] = uint8_t(a);
                break;
            case Layout::rgb:
                out[0] = uint8_t(overBlack(r, a)), out[1] = uint8_t(overBlack(g, a)), out[2] = uint8_t(overBlack(b, a));
                break;
            case Layout::rgba:
                out[0] = uint8_t(r), out[1] = uint8_t(g), out[2] = uint8_t(b), out[3] = uint8_t(a);
                break;
            case Layout::gray16:
                putSample16(out, grayOverBlack * 128);
                break;
            case Layout::rgb16:
            case Layout::rgba16:
                putSample16(out, sample16OfByte(r));
                putSample16(out + 2, sample16OfByte(g));
                putSample16(out + 4, sample16OfByte(b));
                if (layout == Layout::rgba16)
                    putSample16(out + 6, sample16OfByte(a));
                break;
            case Layout::unknown:
                break;
            }
        }
    }
    return result;
}
