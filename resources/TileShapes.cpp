#include "TileShapes.h"

#include <cstdlib>

namespace
{
    // Whether a cell of the bands x bands grid is bright, by shape.
    using CellRule = bool (*)(int column, int row);

    struct Shape
    {
        const char* name;
        CellRule isBright;
    };

    const Shape shapes[] = {
        { "00_shape", [](int, int) { return true; } },
        { "Checkered", [](int column, int row) { return (column + row) % 2 == 0; } },
        { "Vertical_Stripes", [](int column, int) { return column % 2 == 0; } },
        { "Horizontal_Stripes", [](int, int row) { return row % 2 == 0; } },
    };

    constexpr uint8_t thumbnailDark = 40;
    constexpr uint8_t thumbnailBright = 220;

    // A thumbnail bright where isBright(x, y) holds.
    template <typename Rule> ShapeSheets::GreyImage drawThumbnail(Rule isBright)
    {
        constexpr int size = TileShapes::thumbnailSize;
        ShapeSheets::GreyImage image { size, size, std::vector<uint8_t>(static_cast<size_t>(size * size)) };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.pixels[static_cast<size_t>(y * size + x)] = isBright(x, y) ? thumbnailBright : thumbnailDark;
        return image;
    }

    // Whether p lies on one of four strips 6 pixels wide, 12 apart, across the middle 50 pixels.
    bool onStrip(int p, int along)
    {
        return along >= 8 && along < 57 && p >= 10 && p < 52 && (p - 10) % 12 < 6;
    }

    // Whether (x, y) lies on one of eight rays from the thumbnail's centre: across, down and corner to corner.
    bool onRay(int x, int y)
    {
        constexpr int centre = TileShapes::thumbnailSize / 2;
        const int dx = std::abs(x - centre);
        const int dy = std::abs(y - centre);
        const int squared = dx * dx + dy * dy;
        return squared >= 25 && squared <= 28 * 28 && (dx <= 1 || dy <= 1 || std::abs(dx - dy) <= 1);
    }

    // "<prefix><tileRatio + 1>.png" for each tileRatio below count. False when one cannot be written.
    bool writeRatioThumbnails(const juce::File& folder, const juce::String& prefix, int count,
                              ShapeSheets::GreyImage (*draw)(int tileRatio))
    {
        for (int ratio = 0; ratio < count; ++ratio)
            if (!ShapeSheets::writePngFile(folder.getChildFile(prefix + juce::String(ratio + 1) + ".png"), draw(ratio)))
                return false;
        return true;
    }

    // The band that pixel p of a side of `size` pixels falls in.
    int bandOf(int p, int size)
    {
        return p * TileShapes::bands / size;
    }
} // namespace

const std::vector<const char*>& TileShapes::getNames()
{
    static const std::vector<const char*> names = []
    {
        std::vector<const char*> all;
        for (const Shape& shape : shapes)
            all.push_back(shape.name);
        return all;
    }();
    return names;
}

ShapeSheets::GreyImage TileShapes::drawShape(size_t index, int size)
{
    const Shape& shape = shapes[index];
    ShapeSheets::GreyImage image { size, size,
                                   std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size)) };
    for (int y = 0; y < size; ++y)
    {
        uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(size);
        for (int x = 0; x < size; ++x)
            row[x] = shape.isBright(bandOf(x, size), bandOf(y, size)) ? 255 : 0;
    }
    return image;
}

bool TileShapes::writeFiles(const juce::File& folder)
{
    for (size_t index = 0; index < getNames().size(); ++index)
    {
        const juce::String number(static_cast<int>(index) + 1);
        if (!ShapeSheets::writePngFile(folder.getChildFile("tile_shape_" + number + ".png"),
                                       drawShape(index, shapeSize)) ||
            !ShapeSheets::writePngFile(folder.getChildFile("tile_shape_thumbnail_" + number + ".png"),
                                       drawShape(index, thumbnailSize)))
            return false;
    }
    return true;
}

ShapeSheets::GreyImage TileShapes::drawAspectThumbnail(int tileRatio)
{
    constexpr int size = thumbnailSize;
    ShapeSheets::GreyImage image = drawThumbnail([](int, int) { return false; });
    const auto fill = [&image](int left, int top, int width, int height)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                image.pixels[static_cast<size_t>(y * size + x)] = thumbnailBright;
    };
    switch (tileRatio)
    {
    case 1:
        fill(8, 18, 48, 30);
        break;
    case 2:
        fill(17, 8, 32, 48);
        break;
    case 3:
        for (const int top : { 10, 28, 46 })
            fill(8, top, 48, 10);
        break;
    case 4:
        for (const int left : { 10, 28, 46 })
            fill(left, 8, 10, 48);
        break;
    default:
        fill(12, 12, 40, 40);
        break;
    }
    return image;
}

bool TileShapes::writeAspectThumbnails(const juce::File& folder)
{
    return writeRatioThumbnails(folder, "aspect_thumbnail_", aspectCount, drawAspectThumbnail);
}

ShapeSheets::GreyImage TileShapes::drawStripLayoutThumbnail(int tileRatio)
{
    switch (tileRatio)
    {
    case 0:
        return drawThumbnail([](int x, int y) { return onStrip(y, x); });
    case 1:
        return drawThumbnail([](int x, int y) { return onStrip(x, y); });
    default:
        return drawThumbnail(onRay);
    }
}

bool TileShapes::writeStripLayoutThumbnails(const juce::File& folder)
{
    return writeRatioThumbnails(folder, "strip_thumbnail_", stripLayoutCount, drawStripLayoutThumbnail);
}
