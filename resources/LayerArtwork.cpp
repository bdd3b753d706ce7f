#include "LayerArtwork.h"

namespace
{
    const juce::Colour rowTurquoise(81, 196, 212);
    const juce::Colour rowGrey(206, 206, 206);
    const juce::Colour pillGrey(52, 52, 52);

    constexpr juce::juce_wchar plusGlyph = 0xf067;
    constexpr juce::juce_wchar trashGlyph = 0xf1f8;
    constexpr juce::juce_wchar cloneGlyph = 0xf24d;
    constexpr juce::juce_wchar wandGlyph = 0xf0d0;

    juce::Image blank(int width, int height)
    {
        return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    // An opaque row: the fill and a thin divider near the left end; a layer's
    // row has a line of grip dots at the top centre, a sub-layer's row a rule
    // along its foot that parts it from the sub-row below.
    juce::Image drawRow(juce::Colour fill, int width, int height, bool subRow)
    {
        juce::Image image = blank(width, height);
        juce::Graphics g(image);
        g.fillAll(fill);
        g.setColour(fill.darker(0.35f));
        g.fillRect(62, 10, 2, height - 20);
        if (subRow)
            g.fillRect(0, height - 2, width, 2);
        else
            for (int i = 0; i < 6; ++i)
                g.fillEllipse(236.0f + 8.0f * (float)i, 5.0f, 4.0f, 4.0f);
        return image;
    }

    juce::Image drawPill(int width, int height, juce::Colour fill)
    {
        juce::Image image = blank(width, height);
        juce::Graphics g(image);
        g.setColour(fill);
        g.fillRoundedRectangle(1.0f, 1.0f, (float)width - 2.0f, (float)height - 2.0f, (float)height / 2.0f - 1.0f);
        return image;
    }

    // A grey padlock: a rounded body under a ring-shaped shackle.
    juce::Image drawPadlock()
    {
        juce::Image image = blank(40, 40);
        juce::Graphics g(image);
        g.setColour(juce::Colour(96, 96, 96));
        juce::Path shackle;
        shackle.addCentredArc(20.0f, 17.0f, 7.0f, 7.0f, 0.0f, -juce::MathConstants<float>::halfPi,
                              juce::MathConstants<float>::halfPi, true);
        g.strokePath(shackle, juce::PathStrokeType(3.5f));
        g.fillRect(9.5f, 16.0f, 3.5f, 3.0f);
        g.fillRect(27.0f, 16.0f, 3.5f, 3.0f);
        g.fillRoundedRectangle(8.0f, 18.0f, 24.0f, 17.0f, 3.0f);
        return image;
    }

    juce::Image drawDot(juce::Colour ring, juce::Colour dot)
    {
        juce::Image image = blank(40, 40);
        juce::Graphics g(image);
        if (!ring.isTransparent())
        {
            g.setColour(ring);
            g.drawEllipse(4.0f, 4.0f, 32.0f, 32.0f, 3.0f);
        }
        g.setColour(dot);
        g.fillEllipse(11.0f, 11.0f, 18.0f, 18.0f);
        return image;
    }

    // A grey rule across with short ticks standing on it at the given places, drawn at twice
    // the size it shows at: the header of the tile effects' wizard panels, and the rail
    // behind the tile panels' row of three buttons, a tick at each end and between them.
    juce::Image drawHeaderRule(std::initializer_list<int> ticks)
    {
        juce::Image image = blank(508, 94);
        juce::Graphics g(image);
        g.setColour(juce::Colour(110, 110, 110));
        g.fillRect(8, 45, 492, 4);
        for (const int x : ticks)
            g.fillRect(x, 29, 4, 36);
        return image;
    }
} // namespace

std::vector<KitArtwork::NamedImage> LayerArtwork::drawAll(const Artwork& artwork)
{
    std::vector<KitArtwork::NamedImage> out;
    out.emplace_back("layer_layer_selected", drawRow(rowTurquoise, 512, 82, false));
    out.emplace_back("layer_layer_inactive", drawRow(rowGrey, 512, 82, false));
    out.emplace_back("sublayer_fx_selected", drawRow(rowTurquoise.brighter(0.4f), 508, 52, true));
    out.emplace_back("sublayer_fx_inactive", drawRow(rowGrey.brighter(0.2f), 508, 52, true));
    out.emplace_back("layer_name_bkgnd", drawPill(184, 36, pillGrey));
    out.emplace_back("layer_show", drawDot(juce::Colours::white, rowTurquoise));
    out.emplace_back("layer_hide", drawDot(juce::Colours::transparentBlack, juce::Colour(30, 30, 30).withAlpha(0.35f)));
    out.emplace_back("layer_dim", drawDot(juce::Colour(150, 150, 150), juce::Colour(120, 120, 120)));
    out.emplace_back("layer_lock", drawPadlock());
    const std::pair<const char*, juce::juce_wchar> buttons[] = {
        { "tool_M_layer_fx", wandGlyph },
        { "tool_M_add", plusGlyph },
        { "tool_M_delete", trashGlyph },
        { "tool_M_layer_duplicate", cloneGlyph },
    };
    for (const auto& [name, glyph] : buttons)
    {
        out.emplace_back(name, artwork.drawUIImage(glyph, 70, 88, false));
        out.emplace_back(juce::String(name) + "_down", artwork.drawUIImage(glyph, 70, 88, true));
    }
    out.emplace_back("tool_divider_2or4", drawHeaderRule({ 8, 252, 496 }));
    out.emplace_back("tool_divider_3", drawHeaderRule({ 8, 197, 305, 496 }));
    return out;
}
