/*
 * Paints small interface pictures from vector shapes and returns them as pairs of name and image.
 * drawAll calls one helper for each entry, and the helpers share no changing state, so the order
 * of the calls affects no picture. A helper starts from a cleared ARGB image in JUCE's software
 * format and paints from back to front. Where it needs a glyph, it takes the outline from the
 * Artwork passed in and scales it into a box with its proportions kept.
 */
#include "ToolArtwork.h"

namespace
{
    constexpr int badgeSide = 46;
    const juce::Colour badgeGrey(0xff6e6e6e);
    const juce::Colour badgeRim(0xffffffff);

    juce::Image drawBadge(const Artwork& artwork, juce::juce_wchar glyph)
    {
        juce::Image image(juce::Image::ARGB, badgeSide, badgeSide, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        // The rim is centred on the disc's edge, so 1 of its 2 pixels falls outside. The disc is
        // 46 - 2 x 1.5 = 43 pixels wide, which leaves the rim 0.5 pixel short of the image border,
        // unclipped.
        const juce::Rectangle<float> disc = image.getBounds().toFloat().reduced(1.5f);
        g.setColour(badgeGrey);
        g.fillEllipse(disc);
        g.setColour(badgeRim);
        g.drawEllipse(disc, 2.0f);
        juce::Path path = artwork.glyphPath(glyph);
        // The glyph's box is 43 - 2 x 11 = 21 pixels square. The rim colour is still set, so the
        // glyph is filled with it too.
        path.applyTransform(path.getTransformToScaleToFit(disc.reduced(11.0f), true));
        g.fillPath(path);
        return image;
    }

    // A light bulb on a 220 x 232 canvas (drawn at 110 x 116): a soft halo
    // around the glyph; the selected bulb glows yellow, the large form fills
    // more of the canvas.
    juce::Image drawBulb(const Artwork& artwork, bool selected, bool large)
    {
        constexpr juce::juce_wchar bulbGlyph = 0xf0eb;
        juce::Image image(juce::Image::ARGB, 220, 232, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        const juce::Rectangle<float> whole = image.getBounds().toFloat();
        const juce::Rectangle<float> halo =
            whole.withSizeKeepingCentre(large ? 140.0f : 110.0f, large ? 140.0f : 110.0f);
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillEllipse(halo);
        juce::Path path = artwork.glyphPath(bulbGlyph);
        // The box is 140 - 2 x 22 = 96 pixels square for the large form and 110 - 2 x 20 = 70
        // otherwise.
        path.applyTransform(path.getTransformToScaleToFit(halo.reduced(large ? 22.0f : 20.0f), true));
        g.setColour(selected ? juce::Colour(0xffffd84a) : juce::Colours::white);
        g.fillPath(path);
        // Stroked after the fill, which would otherwise cover the outline's inner half.
        g.setColour(juce::Colours::black.withAlpha(0.8f));
        g.strokePath(path, juce::PathStrokeType(2.0f));
        return image;
    }

    // A crop panel corner handle on a 40 x 40 canvas (drawn at 20 x 20): a
    // white disc with a dark rim and a quarter ring facing the rectangle's
    // inside, `startAngle` being where that quarter starts (clockwise from up).
    juce::Image drawCropHandle(float startAngle)
    {
        juce::Image image(juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        const juce::Rectangle<float> disc = image.getBounds().toFloat().reduced(3.0f);
        g.setColour(juce::Colours::white);
        g.fillEllipse(disc);
        g.setColour(juce::Colour(0xff3c3c3c));
        g.drawEllipse(disc, 2.5f);
        juce::Path quarter;
        // From halfPi the arc runs from the right to the bottom. The final true starts a new
        // sub-path; without it a line would lead in from the origin. Radius 9 and stroke 4 cover
        // radii 7 to 11.
        quarter.addCentredArc(20.0f, 20.0f, 9.0f, 9.0f, 0.0f, startAngle,
                              startAngle + juce::MathConstants<float>::halfPi, true);
        g.strokePath(quarter, juce::PathStrokeType(4.0f));
        return image;
    }

    // The eyedropper cursor on a 48 x 48 canvas (drawn at 24 x 24): a white
    // pipette with a dark outline whose tip touches the bottom-left corner.
    juce::Image drawEyedropperCursor(const Artwork& artwork)
    {
        constexpr juce::juce_wchar eyedropperGlyph = 0xf1fb;
        juce::Image image(juce::Image::ARGB, 48, 48, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        juce::Path path = artwork.glyphPath(eyedropperGlyph);
        // A glyph that is not square is pushed into the box's bottom-left corner instead of being
        // centred. The 2 pixel margin holds the outline's outer half, 1 pixel.
        path.applyTransform(
            path.getTransformToScaleToFit({ 2.0f, 2.0f, 44.0f, 44.0f }, true, juce::Justification::bottomLeft));
        g.setColour(juce::Colours::white);
        g.fillPath(path);
        g.setColour(juce::Colours::black);
        g.strokePath(path, juce::PathStrokeType(2.0f));
        return image;
    }
} // namespace

std::vector<KitArtwork::NamedImage> ToolArtwork::drawAll(const Artwork& artwork)
{
    constexpr juce::juce_wchar pencilGlyph = 0xf040;
    constexpr juce::juce_wchar crossGlyph = 0xf00d;
    constexpr juce::juce_wchar cloneGlyph = 0xf24d;
    constexpr juce::juce_wchar lockGlyph = 0xf023;
    constexpr juce::juce_wchar unlockGlyph = 0xf09c;
    constexpr juce::juce_wchar resetGlyph = 0xf0e2;
    // drawBulb takes selected before large, so "tool_M_light-bulb" passes false, true.
    return { { "butn_edit", drawBadge(artwork, pencilGlyph) },
             { "butn_close", drawBadge(artwork, crossGlyph) },
             { "butn_clone", drawBadge(artwork, cloneGlyph) },
             { "butn_lock", drawBadge(artwork, lockGlyph) },
             { "butn_unlock", drawBadge(artwork, unlockGlyph) },
             { "butn_reset", drawBadge(artwork, resetGlyph) },
             { "tool_light-bulb", drawBulb(artwork, false, false) },
             { "tool_light-bulb_active", drawBulb(artwork, true, false) },
             { "tool_M_light-bulb", drawBulb(artwork, false, true) },
             { "tool_M_light-bulb_active", drawBulb(artwork, true, true) },
             { "crop-circle-l.r", drawCropHandle(juce::MathConstants<float>::halfPi) },
             { "crop-circle-l.l", drawCropHandle(juce::MathConstants<float>::pi) },
             { "crop-circle-u.r", drawCropHandle(0.0f) },
             { "crop-circle-u.l", drawCropHandle(1.5f * juce::MathConstants<float>::pi) },
             { "eyedropper_cursor", drawEyedropperCursor(artwork) } };
}
