#include "ShapeSilhouettes.h"

#include <cmath>

namespace
{
    using ShapeSheets::GreyImage;
    using ShapeSilhouettes::Group;

    constexpr float pi = juce::MathConstants<float>::pi;

    enum class Outline
    {
        none,
        heart,
        star,
        circle,
        roundedSquare,
        hexagon,
        diamond,
        flower,
        crescent,
        cloud,
        oval,
    };

    struct Item
    {
        const char* name;
        Outline outline;
    };

    const Item cutoutItems[] = {
        { "Heart", Outline::heart },     { "Star", Outline::star },
        { "Circle", Outline::circle },   { "Rounded_Square", Outline::roundedSquare },
        { "Hexagon", Outline::hexagon }, { "Diamond", Outline::diamond },
        { "Flower", Outline::flower },   { "Crescent", Outline::crescent },
        { "Cloud", Outline::cloud },
    };

    const Item conformItems[] = {
        { "00_shape", Outline::none }, { "Heart", Outline::heart }, { "Circle", Outline::circle },
        { "Oval", Outline::oval },     { "Star", Outline::star },   { "Hexagon", Outline::hexagon },
        { "Flower", Outline::flower }, { "Cloud", Outline::cloud }, { "Diamond", Outline::diamond },
    };

    const Item& itemOf(Group group, size_t index)
    {
        if (group == Group::cutout)
            return cutoutItems[std::min(index, std::size(cutoutItems) - 1)];
        return conformItems[std::min(index, std::size(conformItems) - 1)];
    }

    juce::Path regularPolygon(int sides, float rotation)
    {
        juce::Path path;
        for (int i = 0; i < sides; ++i)
        {
            const float angle = rotation + 2.0f * pi * static_cast<float>(i) / static_cast<float>(sides);
            const juce::Point<float> p { 0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle) };
            if (i == 0)
                path.startNewSubPath(p);
            else
                path.lineTo(p);
        }
        path.closeSubPath();
        return path;
    }

    juce::Path heart()
    {
        juce::Path path;
        path.startNewSubPath(0.5f, 0.26f);
        path.cubicTo(0.5f, 0.05f, 0.0f, 0.0f, 0.0f, 0.32f);
        path.cubicTo(0.0f, 0.58f, 0.3f, 0.74f, 0.5f, 1.0f);
        path.cubicTo(0.7f, 0.74f, 1.0f, 0.58f, 1.0f, 0.32f);
        path.cubicTo(1.0f, 0.0f, 0.5f, 0.05f, 0.5f, 0.26f);
        path.closeSubPath();
        return path;
    }

    juce::Path flower()
    {
        juce::Path path;
        for (int i = 0; i < 6; ++i)
        {
            juce::Path petal;
            petal.addEllipse(0.34f, 0.0f, 0.32f, 0.55f);
            petal.applyTransform(juce::AffineTransform::rotation(2.0f * pi * static_cast<float>(i) / 6.0f, 0.5f, 0.5f));
            path.addPath(petal);
        }
        path.addEllipse(0.28f, 0.28f, 0.44f, 0.44f);
        return path;
    }

    juce::Path cloud()
    {
        juce::Path path;
        path.addRoundedRectangle(0.08f, 0.45f, 0.84f, 0.3f, 0.15f);
        path.addEllipse(0.0f, 0.4f, 0.36f, 0.36f);
        path.addEllipse(0.64f, 0.4f, 0.36f, 0.36f);
        path.addEllipse(0.18f, 0.2f, 0.4f, 0.4f);
        path.addEllipse(0.4f, 0.1f, 0.44f, 0.44f);
        return path;
    }

    // The outline in a unit box (the oval and the cloud are wider than high; the crescent's bite is
    // drawn separately).
    juce::Path outlineOf(Outline outline)
    {
        juce::Path path;
        switch (outline)
        {
        case Outline::none:
            path.addRectangle(0.0f, 0.0f, 1.0f, 1.0f);
            break;
        case Outline::heart:
            path = heart();
            break;
        case Outline::star:
            path.addStar({ 0.5f, 0.5f }, 5, 0.21f, 0.5f, 0.0f);
            break;
        case Outline::circle:
        case Outline::crescent:
            path.addEllipse(0.0f, 0.0f, 1.0f, 1.0f);
            break;
        case Outline::roundedSquare:
            path.addRoundedRectangle(0.0f, 0.0f, 1.0f, 1.0f, 0.18f);
            break;
        case Outline::hexagon:
            path = regularPolygon(6, 0.0f);
            break;
        case Outline::diamond:
            path = regularPolygon(4, -pi * 0.5f);
            break;
        case Outline::flower:
            path = flower();
            break;
        case Outline::cloud:
            path = cloud();
            break;
        case Outline::oval:
            path.addEllipse(0.0f, 0.0f, 1.0f, 0.7f);
            break;
        }
        return path;
    }

    // The item's outline filled in `shape` over `background`, fitted with a small border into an image
    // whose longer side is `longerSide` pixels: square for a thumbnail, else of the outline's own ratio.
    juce::Image drawItem(const Item& item, int longerSide, bool square, juce::Colour shape, juce::Colour background)
    {
        juce::Path path = outlineOf(item.outline);
        const juce::Rectangle<float> bounds = path.getBounds();
        const float ratio = square ? 1.0f : bounds.getHeight() / bounds.getWidth();
        const int width = ratio <= 1.0f ? longerSide : juce::roundToInt(static_cast<float>(longerSide) / ratio);
        const int height = ratio <= 1.0f ? juce::roundToInt(static_cast<float>(longerSide) * ratio) : longerSide;

        juce::Image image(juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        image.clear(image.getBounds(), background);
        juce::Graphics g(image);
        const float border = static_cast<float>(longerSide) * 0.03f;
        const juce::Rectangle<float> area = image.getBounds().toFloat().reduced(border);
        const juce::AffineTransform fit = path.getTransformToScaleToFit(area, true);
        path.applyTransform(fit);
        g.setColour(shape);
        g.fillPath(path);
        if (item.outline == Outline::crescent)
        {
            juce::Path bite;
            bite.addEllipse(0.28f, -0.08f, 0.86f, 0.86f);
            bite.applyTransform(fit);
            g.setColour(background);
            g.fillPath(bite);
        }
        if (item.outline == Outline::none && square)
        {
            // The thumbnail of "no shape": an empty frame struck through.
            g.setColour(background);
            g.fillRect(area.reduced(border * 2.0f));
            g.setColour(shape);
            g.drawLine({ area.getBottomLeft(), area.getTopRight() }, border * 2.0f);
        }
        return image;
    }

    GreyImage toGrey(const juce::Image& image)
    {
        GreyImage grey { image.getWidth(), image.getHeight(),
                         std::vector<uint8_t>(static_cast<size_t>(image.getWidth()) *
                                              static_cast<size_t>(image.getHeight())) };
        const juce::Image::BitmapData bits(image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < grey.height; ++y)
        {
            const uint8_t* source = bits.getLinePointer(y);
            uint8_t* target = grey.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(grey.width);
            for (int x = 0; x < grey.width; ++x)
                target[x] = source[x * bits.pixelStride + juce::PixelRGB::indexR];
        }
        return grey;
    }
} // namespace

std::vector<juce::String> ShapeSilhouettes::getNames(Group group)
{
    std::vector<juce::String> names;
    if (group == Group::cutout)
        for (const Item& item : cutoutItems)
            names.emplace_back(item.name);
    else
        for (const Item& item : conformItems)
            names.emplace_back(item.name);
    return names;
}

ShapeSheets::GreyImage ShapeSilhouettes::drawShape(Group group, size_t index)
{
    const int side = group == Group::cutout ? cutoutSize : conformSize;
    return toGrey(drawItem(itemOf(group, index), side, false, juce::Colours::white, juce::Colours::black));
}

ShapeSheets::GreyImage ShapeSilhouettes::drawThumbnail(Group group, size_t index)
{
    return toGrey(
        drawItem(itemOf(group, index), thumbnailSize, true, juce::Colour(0xff3a3a3a), juce::Colour(0xfff3f3f3)));
}

bool ShapeSilhouettes::writeFiles(const juce::File& folder)
{
    for (const auto& [group, prefix] :
         { std::pair { Group::cutout, "cutout" }, std::pair { Group::conform, "conform" } })
    {
        const size_t count = getNames(group).size();
        for (size_t i = 0; i < count; ++i)
        {
            const juce::String number(static_cast<int>(i) + 1);
            if (!ShapeSheets::writePngFile(folder.getChildFile(juce::String(prefix) + "_" + number + ".png"),
                                           drawShape(group, i)) ||
                !ShapeSheets::writePngFile(folder.getChildFile(juce::String(prefix) + "_thumbnail_" + number + ".png"),
                                           drawThumbnail(group, i)))
                return false;
        }
    }
    return true;
}
