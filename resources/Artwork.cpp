/*
 * Draws pictures in memory by turning icon-font glyphs into vector outlines, fitting these to an
 * area and filling them, and encodes finished images as PNG or JPEG bytes. The drawing methods
 * start from blankImage and get their outlines from glyphPath, the two UI variants by way of
 * fillGlyph. The font set in the constructor is the only state, and drawing leaves it unchanged.
 */
#include "Artwork.h"

namespace
{
    const juce::Colour glyphGrey(0xffd0d0d0);
    const juce::Colour darkGlyphGrey(0xff3c3c3c);
    const juce::Colour accent(0xfff2a33a);
    const juce::Colour activePlate(0xff2b2b2b);

    // Both code points lie in Unicode's private use area, so the pictures depend on an icon font
    // that assigns these symbols to them.
    constexpr juce::juce_wchar puzzlePieceGlyph = 0xf12e;
    constexpr juce::juce_wchar warningGlyph = 0xf071;
} // namespace

Artwork::Artwork(juce::Typeface::Ptr iconFont) : font(iconFont)
{
    // The height sets just the scale of the raw outlines, since the drawings here fit them to
    // their own areas afterwards.
    font.setHeight(100.0f);
}

juce::Image Artwork::blankImage(juce::Image::PixelFormat format, int width, int height)
{
    // The true clears the pixels, so an ARGB picture starts fully transparent and stays so
    // wherever nothing is painted.
    return juce::Image(format, width, height, true, juce::SoftwareImageType());
}

juce::Path Artwork::glyphPath(juce::juce_wchar glyph) const
{
    juce::GlyphArrangement glyphs;
    // The baseline lies at y = 0 and y grows downwards, so most of an outline has negative y and
    // must be moved before it is filled.
    glyphs.addLineOfText(font, juce::String::charToString(glyph), 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath(path);
    return path;
}

juce::Image Artwork::drawUIImage(juce::juce_wchar glyph, int width, int height, bool active) const
{
    auto image = blankImage(juce::Image::ARGB, width, height);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat();

    if (active)
    {
        g.setColour(activePlate);
        // The plate goes down before the glyph, which would otherwise be covered. Its corner
        // radius follows the shorter side: 5.4 pixels for a 50 x 27 image.
        g.fillRoundedRectangle(area.reduced(0.5f), juce::jmin(area.getWidth(), area.getHeight()) * 0.2f);
    }

    fillGlyph(g, glyph, area, active ? accent : glyphGrey);
    return image;
}

juce::Image Artwork::drawDarkUIImage(juce::juce_wchar glyph, int width, int height) const
{
    auto image = blankImage(juce::Image::ARGB, width, height);
    juce::Graphics g(image);
    fillGlyph(g, glyph, image.getBounds().toFloat(), darkGlyphGrey);
    return image;
}

void Artwork::fillGlyph(juce::Graphics& g, juce::juce_wchar glyph, juce::Rectangle<float> area,
                        juce::Colour colour) const
{
    // Taking the share from the shorter side keeps wide buttons usable: 50 x 27 gives a margin of
    // 4.86 and leaves 40.28 x 17.28 for the glyph.
    const float margin = juce::jmin(area.getWidth(), area.getHeight()) * 0.18f;
    auto path = glyphPath(glyph);
    // The true keeps the glyph's proportions, so it touches the area's limits in one direction and
    // is centred in the other.
    path.applyTransform(path.getTransformToScaleToFit(area.reduced(margin), true));
    g.setColour(colour);
    g.fillPath(path);
}

juce::Image Artwork::drawApplicationIcon(int size) const
{
    auto image = blankImage(juce::Image::ARGB, size, size);
    juce::Graphics g(image);
    // The measures are shares of the size, so the icon looks alike at other sizes. At 1024 the
    // plate is inset by about 41 pixels and its corner radius is about 184.
    const auto area = image.getBounds().toFloat().reduced(size * 0.04f);
    const float corner = size * 0.18f;

    juce::Path plate;
    plate.addRoundedRectangle(area, corner);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2f8fb8), area.getX(), area.getY(), juce::Colour(0xff153a63),
                                           area.getRight(), area.getBottom(), false));
    g.fillPath(plate);

    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawRoundedRectangle(area.reduced(size * 0.01f), corner, size * 0.012f);

    auto piece = glyphPath(puzzlePieceGlyph);
    piece.applyTransform(piece.getTransformToScaleToFit(area.reduced(size * 0.17f), true));
    // The shadow is drawn before the piece so that it lies beneath. Integer division rounds its
    // measures down: 1024 gives a radius of 25 and an offset of 12 right and 20 down.
    juce::DropShadow(juce::Colours::black.withAlpha(0.45f), size / 40, { size / 80, size / 50 }).drawForPath(g, piece);
    // The gradient spans the plate's height, not the piece's, so the inset piece shows just the
    // middle of the colour range.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfffff3d6), area.getCentreX(), area.getY(),
                                           juce::Colour(0xfff2a33a), area.getCentreX(), area.getBottom(), false));
    g.fillPath(piece);
    return image;
}

juce::Image Artwork::drawAlertPicture(int width, int height) const
{
    auto image = blankImage(juce::Image::RGB, width, height);
    juce::Graphics g(image);
    const auto area = image.getBounds().toFloat();

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3c4856), 0.0f, 0.0f, juce::Colour(0xff1b2128), 0.0f,
                                           area.getBottom(), false));
    g.fillAll();

    // A loose grid of piece outlines: straight cuts with a round tab halfway along each edge.
    const float step = height / 4.0f;
    // At a height of 480 the step is 120 and the tab radius 16.8.
    const float tab = step * 0.14f;
    g.setColour(juce::Colours::white.withAlpha(0.10f));
    // Starting one step in and stopping before the bottom keeps lines off the picture's border: at
    // 480 they lie at 120, 240 and 360.
    for (float y = step; y < area.getBottom(); y += step)
    {
        g.drawLine(0.0f, y, area.getRight(), y, 2.0f);
        for (float x = step * 0.5f; x < area.getRight(); x += step)
            g.drawEllipse(x - tab, y - tab, tab * 2.0f, tab * 2.0f, 2.0f);
    }
    for (float x = step; x < area.getRight(); x += step)
    {
        g.drawLine(x, 0.0f, x, area.getBottom(), 2.0f);
        for (float y = step * 0.5f; y < area.getBottom(); y += step)
            g.drawEllipse(x - tab, y - tab, tab * 2.0f, tab * 2.0f, 2.0f);
    }

    // The warning sign above the words that say what went wrong and what to do.
    auto sign = glyphPath(warningGlyph);
    // The sign gets the band from 6 to 32 percent of the height, which ends above the words
    // starting at 35 percent.
    sign.applyTransform(sign.getTransformToScaleToFit(
        area.withTrimmedTop(height * 0.06f).withHeight(height * 0.26f), true));
    juce::DropShadow(juce::Colours::black.withAlpha(0.6f), height / 30, { 0, height / 80 }).drawForPath(g, sign);
    g.setColour(accent);
    g.fillPath(sign);

    const auto textFont = [&](float share, bool bold)
    { return juce::Font(juce::Font::getDefaultSansSerifFontName(), height * share, bold ? juce::Font::bold : 0); };
    // Each removeFromTop below cuts its strip off this rectangle, so the order of the calls is the
    // order on the picture. The strips take 11, 30 and 10 percent of the height and end at 86
    // percent.
    auto words = area.reduced(width * 0.07f, 0.0f).withTrimmedTop(height * 0.35f);
    g.setColour(juce::Colours::white);
    g.setFont(textFont(0.065f, true));
    g.drawFittedText("This shape cannot be used", words.removeFromTop(height * 0.11f).toNearestInt(),
                     juce::Justification::centred, 1);
    g.setFont(textFont(0.042f, false));
    g.drawFittedText("A custom shape is read from the brightness of its picture. Draw the shape in white or "
                     "a light color on a black background, as one solid area or at most 30 separate areas. A dark or "
                     "colored shape on a transparent background reads as nothing.",
                     words.removeFromTop(height * 0.30f).toNearestInt(), juce::Justification::centred, 5);
    g.setColour(accent);
    g.setFont(textFont(0.045f, true));
    g.drawFittedText("Click anywhere on this message to close it.", words.removeFromTop(height * 0.1f).toNearestInt(),
                     juce::Justification::centred, 1);
    return image;
}

juce::MemoryBlock Artwork::encodePng(const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    if (!juce::PNGImageFormat().writeImageToStream(image, stream))
        return {};
    return stream.getMemoryBlock();
}

juce::MemoryBlock Artwork::encodeJpeg(const juce::Image& image, float quality)
{
    juce::MemoryOutputStream stream;
    juce::JPEGImageFormat format;
    format.setQuality(quality);
    if (!format.writeImageToStream(image, stream))
        return {};
    return stream.getMemoryBlock();
}
