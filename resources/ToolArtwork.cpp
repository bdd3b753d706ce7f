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
        const juce::Rectangle<float> disc = image.getBounds().toFloat().reduced(1.5f);
        g.setColour(badgeGrey);
        g.fillEllipse(disc);
        g.setColour(badgeRim);
        g.drawEllipse(disc, 2.0f);
        juce::Path path = artwork.glyphPath(glyph);
        path.applyTransform(path.getTransformToScaleToFit(disc.reduced(11.0f), true));
        g.fillPath(path);
        return image;
    }
} // namespace

std::vector<KitArtwork::NamedImage> ToolArtwork::drawAll(const Artwork& artwork)
{
    constexpr juce::juce_wchar pencilGlyph = 0xf040;
    constexpr juce::juce_wchar crossGlyph = 0xf00d;
    constexpr juce::juce_wchar cloneGlyph = 0xf24d;
    return { { "butn_edit", drawBadge(artwork, pencilGlyph) },
             { "butn_close", drawBadge(artwork, crossGlyph) },
             { "butn_clone", drawBadge(artwork, cloneGlyph) } };
}
