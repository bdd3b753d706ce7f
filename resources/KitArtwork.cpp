#include "KitArtwork.h"

namespace
{
    const juce::Colour imageTurquoise(81, 196, 212);
    const juce::Colour pressedTurquoise(121, 216, 228);
    const juce::Colour frameTurquoise(78, 191, 208);
    const juce::Colour grey39(39, 39, 39);
    const juce::Colour grey49(49, 49, 49);
    const juce::Colour grey52(52, 52, 52);
    const juce::Colour insetFill(33, 33, 33);
    const juce::Colour insetLine(24, 24, 24);
    const juce::Colour dividerGrey(90, 90, 90);
    const juce::Colour outlineGrey(120, 120, 120);
    const juce::Colour toolDownGrey(45, 45, 46);
    const juce::Colour badgeRed(230, 31, 16);
    const juce::Colour thumbGrey(142, 144, 143);
    const juce::Colour thumbRim(246, 246, 246);
    const juce::Colour shadowColour(25, 28, 31);
    const juce::Colour lightText(250, 250, 250);
    const juce::Colour pageDotBlue(46, 128, 230);

    constexpr juce::juce_wchar homeGlyph = 0xf015;
    constexpr juce::juce_wchar pictureGlyph = 0xf03e;

    using KitArtwork::NamedImage;

    juce::Image blank(int width, int height)
    {
        return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    // Which part of a wider rounded shape a slice shows: the shape reaches past
    // the slice on every side it continues over. `whole` is the shape itself.
    enum class Side
    {
        left,
        centre,
        right,
        whole
    };

    struct SliceStyle
    {
        float top;    // the shape's top edge (negative: open at the top)
        float bottom; // its bottom edge (past the image: open at the bottom)
        float corner;
        juce::Colour fill; // transparent: not filled
        juce::Colour line;
        float lineWidth; // 0: no outline
    };

    juce::Image drawSlice(int width, int height, Side side, const SliceStyle& style)
    {
        constexpr float reach = 64.0f;
        const float w = static_cast<float>(width);
        const float left = side == Side::left || side == Side::whole ? 1.0f : -reach;
        const float right = side == Side::right || side == Side::whole ? w - 1.0f : w + reach;
        const juce::Rectangle<float> shape(left, style.top, right - left, style.bottom - style.top);

        auto image = blank(width, height);
        juce::Graphics g(image);
        if (!style.fill.isTransparent())
        {
            g.setColour(style.fill);
            g.fillRoundedRectangle(shape, style.corner);
        }
        if (style.lineWidth > 0.0f)
        {
            g.setColour(style.line);
            g.drawRoundedRectangle(shape, style.corner, style.lineWidth);
        }
        return image;
    }

} // namespace

juce::Image KitArtwork::drawPill(int width, int height, juce::Colour fill, juce::Colour line)
{
    const float h = static_cast<float>(height);
    return drawSlice(width, height, Side::whole, { 1.0f, h - 1.0f, (h - 2.0f) * 0.5f, fill, line, 2.0f });
}

juce::Image KitArtwork::drawRoundedPlate(int width, int height, float corner, juce::Colour fill)
{
    const float h = static_cast<float>(height);
    return drawSlice(width, height, Side::whole, { 1.0f, h - 1.0f, corner, fill, fill, 0.0f });
}

namespace
{
    using KitArtwork::drawPill;
    using KitArtwork::drawRoundedPlate;

    // Three slices and their filled ("_Active") forms of the turquoise text button.
    void addCyanButtonSlices(std::vector<NamedImage>& out)
    {
        const SliceStyle outline { 1.0f, 53.0f, 10.0f, juce::Colours::transparentBlack, imageTurquoise, 2.0f };
        const SliceStyle filled { 1.0f, 53.0f, 10.0f, imageTurquoise, imageTurquoise, 2.0f };
        const std::pair<const char*, Side> sides[] = { { "Left", Side::left },
                                                       { "Center", Side::centre },
                                                       { "Right", Side::right } };
        for (const auto& [name, side] : sides)
            out.emplace_back(juce::String("Button_Cyan_") + name, drawSlice(12, 54, side, outline));
        for (const auto& [name, side] : sides)
            out.emplace_back(juce::String("Button_Cyan_") + name + "_Active", drawSlice(12, 54, side, filled));
    }

    // The segment row's slices, 12 pixels wide: 2-pixel lines along the top
    // (rows 0-1) and bottom (the two rows above the last, transparent row),
    // round outer ends of radius 11, separators at the right edge of the
    // slices that meet a neighbour; the active forms are filled.
    void addSegmentSlices(std::vector<NamedImage>& out, const juce::String& set, int height)
    {
        const float bottom = static_cast<float>(height - 2);
        const SliceStyle outline { 1.0f, bottom, 11.0f, juce::Colours::transparentBlack, imageTurquoise, 2.0f };
        const SliceStyle filled { 1.0f, bottom, 11.0f, imageTurquoise, imageTurquoise, 2.0f };
        enum class Separator
        {
            none,
            leftSegment,
            innerSegment
        };
        const auto slice = [&](Side side, bool active, Separator separator)
        {
            auto image = drawSlice(12, height, side, active ? filled : outline);
            if (separator != Separator::none)
            {
                juce::Graphics g(image);
                g.setColour(imageTurquoise);
                g.fillRect(11, 0, 1, height - 1);
                if (separator == Separator::leftSegment)
                {
                    g.setColour(imageTurquoise.withAlpha(static_cast<juce::uint8>(196)));
                    g.fillRect(10, 0, 1, height - 1);
                }
            }
            return image;
        };
        const struct
        {
            const char* name;
            const char* activeSuffix;
            Side side;
            Separator separator;
        } slices[] = {
            { "center", "_active", Side::centre, Separator::none },
            { "L_left", "-active", Side::left, Separator::none },
            { "L_right", "-active", Side::centre, Separator::leftSegment },
            { "C_left", "_active", Side::centre, Separator::none },
            { "C_right", "_active", Side::centre, Separator::innerSegment },
            { "R_left", "_active", Side::centre, Separator::none },
            { "R_right", "_active", Side::right, Separator::none },
        };
        for (const auto& s : slices)
        {
            const juce::String name = "seg_" + set + "_" + s.name;
            out.emplace_back(name, slice(s.side, false, s.separator));
            out.emplace_back(name + s.activeSuffix, slice(s.side, true, s.separator));
        }
    }

    // The framed panel: a title bar, a body and a bottom bar from caps and a
    // stretched middle, and the body's inset (top, middle and bottom).
    void addPanelFrame(std::vector<NamedImage>& out)
    {
        const SliceStyle title { 1.0f, 54.0f + 64.0f, 10.0f, grey52, frameTurquoise, 2.0f };
        const SliceStyle body { -64.0f, 54.0f + 64.0f, 10.0f, grey39, frameTurquoise, 2.0f };
        const SliceStyle bottom { -64.0f, 53.0f, 10.0f, grey49, frameTurquoise, 2.0f };
        const std::pair<const char*, const SliceStyle*> bars[] = { { "ui_rpanel-top-", &title },
                                                                   { "ui_bpanel-", &body },
                                                                   { "ui_rpanel-bottom-", &bottom } };
        for (const auto& [prefix, style] : bars)
        {
            out.emplace_back(juce::String(prefix) + "left", drawSlice(52, 54, Side::left, *style));
            out.emplace_back(juce::String(prefix) + "center", drawSlice(118, 54, Side::centre, *style));
            out.emplace_back(juce::String(prefix) + "right", drawSlice(52, 54, Side::right, *style));
        }
        out.emplace_back("ui_inset-rpanel-top",
                         drawSlice(446, 54, Side::whole, { 1.0f, 54.0f + 64.0f, 6.0f, insetFill, insetLine, 2.0f }));
        out.emplace_back("ui_inset-rpanel-center",
                         drawSlice(446, 54, Side::whole, { -64.0f, 54.0f + 64.0f, 6.0f, insetFill, insetLine, 2.0f }));
        out.emplace_back("ui_inset-rpanel-bottom",
                         drawSlice(446, 54, Side::whole, { -64.0f, 53.0f, 6.0f, insetFill, insetLine, 2.0f }));
    }

    void addButtons(std::vector<NamedImage>& out)
    {
        out.emplace_back("butn_tool", blank(102, 60));
        out.emplace_back("butn_tool-down", drawRoundedPlate(102, 60, 10.0f, toolDownGrey));
        out.emplace_back("butn_blu-dialog-r", drawPill(194, 62, imageTurquoise, imageTurquoise));
        out.emplace_back("butn_blu-dialog-r-down", drawPill(194, 62, pressedTurquoise, pressedTurquoise));
        out.emplace_back("butn_blk-dialog-r", drawPill(194, 62, grey39, imageTurquoise));
        out.emplace_back("butn_blk-dialog-long", drawPill(386, 62, grey39, imageTurquoise));
        out.emplace_back("butn_blk-dialog-long-down", drawPill(386, 62, grey52, pressedTurquoise));
        out.emplace_back("butn_iphone-dialog", drawPill(184, 62, grey52, outlineGrey));
        out.emplace_back("butn_iphone-dialog-down", drawPill(184, 62, grey49, imageTurquoise));
        out.emplace_back("ShareTableButton_Down", drawRoundedPlate(516, 72, 6.0f, imageTurquoise.withAlpha(0.35f)));
    }

    void addCheckBox(std::vector<NamedImage>& out)
    {
        const SliceStyle unchecked { 2.0f, 30.0f, 5.0f, grey39, lightText, 2.0f };
        out.emplace_back("check_box_square_inactive", drawSlice(32, 32, Side::whole, unchecked));

        auto checked = drawSlice(32, 32, Side::whole, { 2.0f, 30.0f, 5.0f, imageTurquoise, imageTurquoise, 2.0f });
        juce::Graphics g(checked);
        juce::Path tick;
        tick.startNewSubPath(8.5f, 16.5f);
        tick.lineTo(13.5f, 22.0f);
        tick.lineTo(24.0f, 10.0f);
        g.setColour(lightText);
        g.strokePath(tick, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        out.emplace_back("check_box_square_active", checked);
    }

    // A grey disc with a light rim along its top and a soft shadow below.
    juce::Image drawThumb(int width, int height, float diameter)
    {
        auto image = blank(width, height);
        juce::Graphics g(image);
        const juce::Point<float> centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
        const auto disc = juce::Rectangle<float>(diameter, diameter).withCentre(centre);
        g.setColour(shadowColour.withAlpha(0.35f));
        g.fillEllipse(disc.translated(0.0f, 2.0f).expanded(1.0f));
        g.setColour(thumbGrey);
        g.fillEllipse(disc);
        juce::Path rim;
        const float radius = diameter * 0.5f - 0.5f;
        rim.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, -1.2f, 1.2f, true);
        g.setColour(thumbRim);
        g.strokePath(rim, juce::PathStrokeType(1.0f));
        return image;
    }

    // A red disc with a white ring.
    // A filled circle with an eighth of the size free around it.
    juce::Image drawDot(int size, juce::Colour colour)
    {
        auto dot = blank(size, size);
        juce::Graphics g(dot);
        g.setColour(colour);
        const float inset = static_cast<float>(size) / 8.0f;
        g.fillEllipse(inset, inset, static_cast<float>(size) - 2.0f * inset, static_cast<float>(size) - 2.0f * inset);
        return dot;
    }

    juce::Image drawBadge(int size)
    {
        auto image = blank(size, size);
        juce::Graphics g(image);
        const auto area = image.getBounds().toFloat();
        g.setColour(juce::Colours::white);
        g.fillEllipse(area.reduced(0.5f));
        g.setColour(badgeRed);
        g.fillEllipse(area.reduced(static_cast<float>(size) * 0.12f));
        return image;
    }

    void addThumbsAndBadges(std::vector<NamedImage>& out)
    {
        out.emplace_back("ui_slider_thumb_phone", drawThumb(38, 38, 32.0f));
        out.emplace_back("ui_slider-thumb", drawThumb(36, 44, 30.0f));
        out.emplace_back("Notify_Number_Circle", drawBadge(26));
        out.emplace_back("Thumbnail_Number-Circle", drawBadge(40));

        auto deleteBadge = drawBadge(46);
        juce::Graphics g(deleteBadge);
        g.setColour(juce::Colours::white);
        g.drawLine(16.0f, 16.0f, 30.0f, 30.0f, 3.5f);
        g.drawLine(30.0f, 16.0f, 16.0f, 30.0f, 3.5f);
        out.emplace_back("palette_delete_badge", deleteBadge);

        out.emplace_back("swipe_dot_normal", drawDot(16, outlineGrey));
        out.emplace_back("swipe_dot_active", drawDot(16, imageTurquoise));
        // The info wizard's page dots: the page shown, and every other page.
        out.emplace_back("BlueButton", drawDot(18, pageDotBlue));
        out.emplace_back("BlueButtonDisabled", drawDot(18, outlineGrey));
    }

    // A soft shadow around a square: shown behind list cells and pop-ups.
    juce::Image drawShadow(int size)
    {
        auto image = blank(size, size);
        juce::Graphics g(image);
        const int spread = size / 12;
        juce::DropShadow(shadowColour.withAlpha(0.7f), spread, { 0, spread / 3 })
            .drawForRectangle(g, image.getBounds().reduced(spread));
        return image;
    }

    // A dashed rounded box with a picture in it: where to drop an image.
    juce::Image drawDropBox(const Artwork& artwork, int size)
    {
        auto image = blank(size, size);
        juce::Graphics g(image);
        const float s = static_cast<float>(size);
        juce::Path box;
        box.addRoundedRectangle(image.getBounds().toFloat().reduced(s * 0.04f), s * 0.06f);
        const float dashes[] = { s * 0.05f, s * 0.03f };
        juce::Path dashed;
        juce::PathStrokeType(s * 0.015f).createDashedStroke(dashed, box, dashes, 2);
        g.setColour(outlineGrey);
        g.fillPath(dashed);
        g.drawImageAt(artwork.drawUIImage(pictureGlyph, size / 2, size / 2, false), size / 4, size / 4);
        return image;
    }

    juce::Image drawFrame(int size, float lineWidth)
    {
        const float s = static_cast<float>(size);
        const float edge = lineWidth * 0.5f;
        return drawSlice(size, size, Side::whole,
                         { edge, s - edge, 6.0f, juce::Colours::transparentBlack, frameTurquoise, lineWidth });
    }

    void addListPictures(const Artwork& artwork, std::vector<NamedImage>& out)
    {
        out.emplace_back("ImageListBorder", drawFrame(146, 4.0f));
        out.emplace_back("shadow-image-list", drawShadow(140));
        out.emplace_back("shadow-preset", drawShadow(176));
        out.emplace_back("palette_shadow", drawShadow(220));
        out.emplace_back("box_big_drag_here", drawDropBox(artwork, 240));
        out.emplace_back("drag-image-here_smaller", drawDropBox(artwork, 134));
    }

    // Twelve spokes around the centre; the spinner's fade towards its tail.
    juce::Image drawSpinner(bool fading)
    {
        auto image = blank(130, 130);
        juce::Graphics g(image);
        for (int spoke = 0; spoke < 12; ++spoke)
        {
            const float angle = juce::MathConstants<float>::twoPi * static_cast<float>(spoke) / 12.0f;
            juce::Path bar;
            bar.addRoundedRectangle(-5.0f, -58.0f, 10.0f, 28.0f, 5.0f);
            bar.applyTransform(juce::AffineTransform::rotation(angle).translated(65.0f, 65.0f));
            g.setColour(lightText.withAlpha(fading ? 0.25f + 0.75f * static_cast<float>(spoke) / 11.0f : 0.6f));
            g.fillPath(bar);
        }
        return image;
    }

    void addActivityPictures(std::vector<NamedImage>& out)
    {
        out.emplace_back(
            "activity-window2",
            drawSlice(472, 338, Side::whole, { 1.0f, 337.0f, 16.0f, grey39.withAlpha(0.92f), frameTurquoise, 2.0f }));
        out.emplace_back("activity-window_small", drawPill(300, 40, grey39.withAlpha(0.92f), frameTurquoise));
        out.emplace_back("activity_spinner", drawSpinner(true));
        out.emplace_back("activity_still", drawSpinner(false));
    }

    juce::Image drawVerticalGradient(int width, int height, juce::Colour top, juce::Colour bottom)
    {
        auto image = blank(width, height);
        juce::Graphics g(image);
        g.setGradientFill(juce::ColourGradient::vertical(top, 0.0f, bottom, static_cast<float>(height)));
        g.fillAll();
        return image;
    }

    juce::Image drawRows(int width, std::initializer_list<juce::Colour> rows)
    {
        auto image = blank(width, static_cast<int>(rows.size()));
        juce::Graphics g(image);
        int y = 0;
        for (const auto& colour : rows)
        {
            g.setColour(colour);
            g.fillRect(0, y++, width, 1);
        }
        return image;
    }

    juce::Image drawDivider(int height)
    {
        auto image = blank(4, height);
        juce::Graphics g(image);
        g.setColour(dividerGrey);
        g.fillRect(1, 0, 2, height);
        return image;
    }

    // A chevron pointing left or right.
    juce::Image drawArrow(bool pointsLeft, juce::Colour colour)
    {
        auto image = blank(60, 54);
        juce::Graphics g(image);
        juce::Path chevron;
        chevron.startNewSubPath(36.0f, 15.0f);
        chevron.lineTo(24.0f, 27.0f);
        chevron.lineTo(36.0f, 39.0f);
        if (!pointsLeft)
            chevron.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f).translated(60.0f, 0.0f));
        g.setColour(colour);
        g.strokePath(chevron, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return image;
    }

    // The light ground of the style browser's rows, on which dark words read.
    juce::Image drawLightBar(int width, int height)
    {
        return drawVerticalGradient(width, height, juce::Colour(216, 216, 216), juce::Colour(176, 176, 176));
    }

    void addBarsAndDividers(std::vector<NamedImage>& out)
    {
        out.emplace_back("bar_top-shadow", drawVerticalGradient(64, 16, juce::Colours::black.withAlpha(0.5f),
                                                                juce::Colours::black.withAlpha(0.0f)));
        out.emplace_back("breaker-bar_share", drawRows(294, { juce::Colour(30, 30, 30), juce::Colour(70, 70, 70) }));
        // The panels' divider lines: two rows, stretched to the width they show at.
        out.emplace_back("ui_divider-line", drawRows(236, { juce::Colour(30, 30, 30), juce::Colour(70, 70, 70) }));
        out.emplace_back("ui_butn-bar_shadowtop",
                         drawRows(224, { juce::Colour(24, 24, 24), juce::Colour(32, 32, 32), juce::Colour(40, 40, 40),
                                         juce::Colour(46, 46, 46) }));
        out.emplace_back("ui_butn-bar_shadowbottom",
                         drawRows(224, { juce::Colour(46, 46, 46), juce::Colour(40, 40, 40), juce::Colour(32, 32, 32),
                                         juce::Colour(24, 24, 24) }));
        out.emplace_back("ui_butn-bar_preset", drawVerticalGradient(216, 48, juce::Colour(62, 62, 62), grey49));
        // The Adjust column's splitter: its ground and its grip dot.
        out.emplace_back("tab_breaker_bar_gradient", drawVerticalGradient(16, 16, juce::Colour(66, 66, 66), grey39));
        out.emplace_back("tab_breaker_bar_dot", drawDot(12, outlineGrey));
        out.emplace_back("tool_divider-line", drawDivider(38));
        out.emplace_back("icon_vert_divider", drawDivider(46));
        // The style browser's group row: its light ground, on which the dark
        // "PRESETS" title of layer mode reads, and its segments, drawn at twice
        // the size they show at ("_multi": below a row of categories).
        for (const char* stretch :
             { "butn-style-bar-stretch", "butn-style-bar-stretch_mac", "butn-style-bar-stretch_mac_multiApps" })
            out.emplace_back(stretch, drawLightBar(64, 56));
        for (const juce::String suffix : { "_mac", "_mac_multi" })
            for (const juce::String segment : { "butn-style-bar-l", "butn-style-bar" })
            {
                out.emplace_back(segment + suffix, drawVerticalGradient(220, 56, juce::Colour(92, 92, 92), grey49));
                out.emplace_back(segment + "-active" + suffix, drawVerticalGradient(220, 56, imageTurquoise, grey49));
            }
        // The row of categories on the browser's title bar: dark tabs with white names, the chosen
        // one light with a dark name, drawn at twice the size they show at.
        for (const juce::String tab : { "tab-app-name-l", "tab-app-name-r" })
        {
            out.emplace_back(tab, drawVerticalGradient(178, 60, juce::Colour(92, 92, 92), grey49));
            out.emplace_back(tab + "-active", drawLightBar(178, 60));
        }
        for (const bool left : { true, false })
        {
            const juce::String name = left ? "tool_arrowL" : "tool_arrowR";
            out.emplace_back(name, drawArrow(left, outlineGrey));
            out.emplace_back(name + "-hover", drawArrow(left, lightText));
            out.emplace_back(name + "-down", drawArrow(left, imageTurquoise));
        }
    }

    void addIcons(const Artwork& artwork, std::vector<NamedImage>& out)
    {
        out.emplace_back("icon_tab_home", artwork.drawUIImage(homeGlyph, 48, 48, false));
        out.emplace_back("icon_tab_home_down", artwork.drawUIImage(homeGlyph, 48, 48, true));
    }
} // namespace

std::vector<KitArtwork::NamedImage> KitArtwork::drawAll(const Artwork& artwork)
{
    std::vector<NamedImage> images;
    addCyanButtonSlices(images);
    addSegmentSlices(images, "small", 44);
    addSegmentSlices(images, "phone", 54);
    addPanelFrame(images);
    addButtons(images);
    addCheckBox(images);
    addThumbsAndBadges(images);
    addListPictures(artwork, images);
    addActivityPictures(images);
    addBarsAndDividers(images);
    addIcons(artwork, images);
    return images;
}
