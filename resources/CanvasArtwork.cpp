/*
 * Draws the empty canvas's placeholder and the shadow pieces that surround a picture, and returns
 * them under their names. drawAll holds the list: it gives drawShadowPiece the direction in which
 * the picture lies, and the same falloff formula then serves corners and edges alike.
 */
#include "CanvasArtwork.h"

#include <cmath>

namespace
{
    constexpr int placeholderSide = 544;
    constexpr int shadowSide = 44;
    constexpr float shadowStrength = 0.55f;

    juce::Image blank(int width, int height)
    {
        return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    juce::Image drawPlaceholder()
    {
        juce::Image image = blank(placeholderSide, placeholderSide);
        juce::Graphics g(image);
        const auto outer = juce::Rectangle<float>(0.0f, 0.0f, placeholderSide, placeholderSide).reduced(8.0f);
        g.setColour(juce::Colour(72, 72, 72));
        g.fillRoundedRectangle(outer, 36.0f);
        const auto frame = outer.reduced(34.0f);
        g.setColour(juce::Colour(132, 132, 132));
        g.drawRoundedRectangle(frame, 20.0f, 6.0f);

        juce::Path arrow;
        // The arrow is a shaft from y = 150 to 240 with a head that narrows to its tip at y = 300.
        const float centreX = placeholderSide * 0.5f;
        arrow.addRectangle(centreX - 18.0f, 150.0f, 36.0f, 90.0f);
        arrow.addTriangle(centreX - 60.0f, 240.0f, centreX + 60.0f, 240.0f, centreX, 300.0f);
        g.fillPath(arrow);

        g.setFont(juce::Font(58.0f, juce::Font::bold));
        // The frame runs from y = 42 to 502. Insetting it by 24 and trimming 250 leaves 316 to 478
        // for the words, just below the arrow's tip.
        g.drawFittedText("Drag Image Here", frame.reduced(24.0f).withTrimmedTop(250.0f).toNearestInt(),
                         juce::Justification::centredTop, 1);
        return image;
    }

    // A piece whose alpha falls off with the distance from the picture, which
    // lies past the piece's (towardX, towardY) sides: 1 towards the high edge, -1
    // towards the low edge, 0 along the axis the piece stretches on.
    juce::Image drawShadowPiece(int towardX, int towardY)
    {
        juce::Image image = blank(shadowSide, shadowSide);
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        const float side = static_cast<float>(shadowSide);
        for (int y = 0; y < shadowSide; ++y)
            for (int x = 0; x < shadowSide; ++x)
            {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                // Distances run from the pixel's centre to the side facing the picture. An axis
                // with direction 0 adds nothing, so an edge piece is constant along it and can be
                // stretched.
                const float dx = towardX > 0 ? side - px : towardX < 0 ? px : 0.0f;
                const float dy = towardY > 0 ? side - py : towardY < 0 ? py : 0.0f;
                // The straight-line distance rounds the corners, and the limit of 0 covers corner
                // pixels further away than one side length.
                const float falloff = juce::jmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / side);
                // Squaring makes the shadow fade out gently. In the top piece the row next to the
                // picture has a falloff of 0.989 and alpha 137, while the outermost row comes to
                // 0.
                const auto alpha = static_cast<uint8_t>(std::lround(falloff * falloff * shadowStrength * 255.0f));
                pixels.setPixelColour(x, y, juce::Colour(uint8_t(24), uint8_t(24), uint8_t(24), alpha));
            }
        return image;
    }
} // namespace

std::vector<KitArtwork::NamedImage> CanvasArtwork::drawAll()
{
    // A piece left of the picture has the picture at its high x side, so the left pieces pass 1
    // and the right ones -1; top and bottom follow the same rule in y.
    return {
        { "canvas_placeholder", drawPlaceholder() },
        { "canvas_shadow_top_left", drawShadowPiece(1, 1) },
        { "canvas_shadow_top_right", drawShadowPiece(-1, 1) },
        { "canvas_shadow_bottom_left", drawShadowPiece(1, -1) },
        { "canvas_shadow_bottom_right", drawShadowPiece(-1, -1) },
        { "canvas_shadow_top", drawShadowPiece(0, 1) },
        { "canvas_shadow_bottom", drawShadowPiece(0, -1) },
        { "canvas_shadow_left", drawShadowPiece(1, 0) },
        { "canvas_shadow_right", drawShadowPiece(-1, 0) },
    };
}
