#include "ShapeSheets.h"

#include "CutPattern.h"

#include <png.h>

namespace
{
    using ShapeSheets::GreyImage;

    const juce::Point<int> sheetSizes[ShapeSheets::styleCount] = {
        { 2640, 2681 }, { 2760, 2358 }, { 1463, 1295 }, { 2297, 2297 }, { 3000, 3000 }, { 3920, 2626 },
    };

    const juce::Colour pieceTone(0xfff3f3f3);
    const juce::Colour thumbnailLine(0xff2a2a2a);

    juce::Image blankImage(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        return image;
    }

    void strokeCuts(juce::Graphics& g, const juce::Path& cuts, float width, juce::Colour colour)
    {
        g.setColour(colour);
        g.strokePath(cuts, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The red channel of an image whose grey is drawn as equal red, green and
    // blue, repeated over width x height: pixel (x, y) of the result is pixel
    // ((x - k * rowShift) mod image width, y mod image height) of the image, k
    // being the number of whole image heights above y.
    GreyImage repeatGrey(const juce::Image& image, int width, int height, int rowShift)
    {
        GreyImage grey { width, height,
                         std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height)) };
        const juce::Image::BitmapData bits(image, juce::Image::BitmapData::readOnly);
        const int tileWidth = image.getWidth();
        std::vector<uint8_t> row(static_cast<size_t>(tileWidth));
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* source = bits.getLinePointer(y % image.getHeight());
            const int shift =
                tileWidth - static_cast<int>((static_cast<int64_t>(y / image.getHeight()) * rowShift) % tileWidth);
            for (int x = 0; x < tileWidth; ++x)
                row[static_cast<size_t>(x)] =
                    source[((x + shift) % tileWidth) * bits.pixelStride + juce::PixelRGB::indexR];
            uint8_t* target = grey.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int x = 0; x < width; x += tileWidth)
                std::copy_n(row.data(), std::min(tileWidth, width - x), target + x);
        }
        return grey;
    }

    void appendToBlock(png_structp png, png_bytep data, png_size_t length)
    {
        static_cast<juce::MemoryBlock*>(png_get_io_ptr(png))->append(data, length);
    }

    void flushNothing(png_structp)
    {
    }
} // namespace

juce::Point<int> ShapeSheets::getSheetSize(int style)
{
    return sheetSizes[juce::jlimit(0, styleCount - 1, style)];
}

ShapeSheets::GreyImage ShapeSheets::drawSheet(int style)
{
    const auto& pattern = CutPattern::getStyle(style);
    const auto size = getSheetSize(style);
    if (pattern.layout == CutPattern::Layout::rings)
    {
        auto image = blankImage(size.x, size.y, juce::Colours::black);
        juce::Graphics g(image);
        const auto area = image.getBounds().toFloat();
        const float radius = CutPattern::discRadius(std::min(area.getWidth(), area.getHeight()));
        g.setColour(juce::Colours::white);
        g.fillEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(area.getCentre()));
        strokeCuts(g, CutPattern::makeCuts(pattern, area), pattern.lineWidth, juce::Colours::black);
        return repeatGrey(image, size.x, size.y, 0);
    }

    // One period, with the cuts of the neighbouring periods reaching in from
    // every side, then repeated over the sheet (rows of bricks shifted by half
    // a period from one period row to the next).
    const auto period = CutPattern::getPeriod(pattern);
    auto tile = blankImage(period.x, period.y, juce::Colours::white);
    {
        juce::Graphics g(tile);
        strokeCuts(g, CutPattern::makeCuts(pattern, tile.getBounds().toFloat()), pattern.lineWidth,
                   juce::Colours::black);
    }
    return repeatGrey(tile, size.x, size.y, CutPattern::getRowShift(pattern));
}

ShapeSheets::GreyImage ShapeSheets::drawThumbnail(int style)
{
    const auto& pattern = CutPattern::getStyle(style);
    auto image = blankImage(thumbnailSize, thumbnailSize, juce::Colours::white);
    juce::Graphics g(image);
    const float side = static_cast<float>(thumbnailSize);
    if (pattern.layout == CutPattern::Layout::rings)
    {
        const float sheet = static_cast<float>(getSheetSize(style).x);
        const juce::Rectangle<float> area(sheet, sheet);
        const float scale = (side - 4.0f) / (2.0f * CutPattern::discRadius(sheet));
        const auto toThumbnail =
            juce::AffineTransform::translation(-area.getCentre()).scaled(scale).translated(side * 0.5f, side * 0.5f);
        const float radius = CutPattern::discRadius(sheet) * scale;
        g.setColour(pieceTone);
        g.fillEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre({ side * 0.5f, side * 0.5f }));
        auto cuts = CutPattern::makeCuts(pattern, area);
        cuts.applyTransform(toThumbnail);
        strokeCuts(g, cuts, 1.6f, thumbnailLine);
        return repeatGrey(image, thumbnailSize, thumbnailSize, 0);
    }

    // About two and a half pieces across, starting inside the first piece.
    const float scale = side / (2.5f * std::max(pattern.pitchX, pattern.pitchY));
    const juce::Point<float> origin { pattern.pitchX * 0.3f, pattern.pitchY * 0.3f };
    const juce::Rectangle<float> area(origin.x, origin.y, side / scale, side / scale);
    g.fillAll(pieceTone);
    auto cuts = CutPattern::makeCuts(pattern, area);
    cuts.applyTransform(juce::AffineTransform::translation(-origin).scaled(scale));
    strokeCuts(g, cuts, 2.0f, thumbnailLine);
    return repeatGrey(image, thumbnailSize, thumbnailSize, 0);
}

juce::MemoryBlock ShapeSheets::encodePng(const GreyImage& image)
{
    juce::MemoryBlock block;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &block, appendToBlock, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return block;
}

bool ShapeSheets::writePngFile(const juce::File& file, const GreyImage& image)
{
    const auto bytes = encodePng(image);
    juce::TemporaryFile temporary(file);
    return !bytes.isEmpty() && temporary.getFile().replaceWithData(bytes.getData(), bytes.getSize()) &&
           temporary.overwriteTargetFileWithTemporary();
}

bool ShapeSheets::writeFiles(const juce::File& folder)
{
    for (int style = 0; style < styleCount; ++style)
    {
        const juce::String number(style + 1);
        if (!writePngFile(folder.getChildFile("shape_sheet_" + number + ".png"), drawSheet(style)) ||
            !writePngFile(folder.getChildFile("shape_thumbnail_" + number + ".png"), drawThumbnail(style)))
            return false;
    }
    return true;
}
