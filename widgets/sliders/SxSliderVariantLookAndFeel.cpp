/*
 * Draws sliders with a choice of track and thumb, fixed at construction and independent of each
 * other. The inherited drawLinearSlider calls the background method and then the thumb method, and
 * each switches on its own setting. The stock choices fall back to SxSliderLookAndFeel, while the
 * others use the helpers below. One thumb radius is shared by the layout JUCE asks for and by the
 * drawing code, so changing it moves both.
 */
#include "SxSliderVariantLookAndFeel.h"

#include "SxKitImages.h"

namespace
{
    // The helpers often use this less 2, that is 8, matching the r the stock track derives from
    // getSliderThumbRadius.
    constexpr int thumbRadius = 10;

    bool isHorizontalTrack(juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar ||
               style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }

    // Walks up to the top-level component, so a slider that is enabled itself but sits in a
    // disabled row counts as disabled.
    bool isEnabledWithAncestors(const juce::Component& component)
    {
        for (const auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (!c->isEnabled())
                return false;
        return true;
    }
} // namespace

SxSliderVariantLookAndFeel::SxSliderVariantLookAndFeel(Thumb thumbStyle, Track trackStyle)
    : thumb(thumbStyle), track(trackStyle)
{
}

// JUCE insets the track by this radius so that the thumb fits at both ends. The stock track reads
// it too, through the virtual call.
int SxSliderVariantLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    return thumbRadius;
}

void SxSliderVariantLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    switch (track)
    {
    // The hue track gets only the slider, because it works from the component's full bounds and
    // ignores the thumb's position.
    case Track::hue:
        drawHueTrack(g, slider);
        break;
    case Track::grooved:
        drawGroove(g, x, y, width, height, sliderPos, style, slider);
        break;
    case Track::stock:
        SxSliderLookAndFeel::drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                        style, slider);
        break;
    }
}

void SxSliderVariantLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                                       juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const bool horizontal = style == juce::Slider::LinearHorizontal;
    // Bar and multi-value styles get no thumb, whichever thumb was chosen.
    if (!horizontal && style != juce::Slider::LinearVertical)
        return;
    const juce::Point<float> centre =
        horizontal ? juce::Point<float>(sliderPos, static_cast<float>(y) + static_cast<float>(height) / 2.0f)
                   : juce::Point<float>(static_cast<float>(x) + static_cast<float>(width) / 2.0f, sliderPos);
    switch (thumb)
    {
    case Thumb::trianglePair:
        drawTriangles(g, x, y, width, sliderPos, horizontal, slider);
        break;
    case Thumb::smallImage:
    case Thumb::largeImage:
        drawImageThumb(g, centre, thumb == Thumb::smallImage, slider);
        break;
    case Thumb::stock:
        SxSliderLookAndFeel::drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                   slider);
        break;
    }
}

void SxSliderVariantLookAndFeel::drawTriangles(juce::Graphics& g, int x, int y, int width, float sliderPos,
                                               bool horizontal, juce::Slider& slider) const
{
    const float side = static_cast<float>(thumbRadius - 2);
    // For a horizontal slider m is the left corner of both triangles. With sliderPos 100 they span
    // 92 to 108 and their tips lie at 100.
    const float m = horizontal ? std::floor(sliderPos - side) : static_cast<float>(x + width / 2);
    const float t = horizontal ? static_cast<float>(y) : std::floor(sliderPos);
    const float h = static_cast<float>(slider.getHeight());
    juce::Path path;
    // The first triangle hangs from the top of the track area and points down; the next one stands
    // on the component's bottom edge and points up. In a horizontal slider 34 high with y 0 the
    // tips are at 8 and 26.
    path.addTriangle(m, t, m + side, t + side, m + 2.0f * side, t);
    path.addTriangle(m, h, m + side, h - side, m + 2.0f * side, h);
    g.setColour(juce::Colours::white.withAlpha(0.75f));
    g.fillPath(path);
    // The outline is drawn after the fill, so its inner half stays visible on top of the white.
    g.setColour(juce::Colours::black.withAlpha(0.75f));
    g.strokePath(path, juce::PathStrokeType(1.2f));
}

void SxSliderVariantLookAndFeel::drawImageThumb(juce::Graphics& g, juce::Point<float> centre, bool small,
                                                juce::Slider& slider)
{
    // When the picture cannot be loaded the thumb is left out and the track stays as drawn.
    const auto image = SxKitImages::get().getUIImage(small ? "ui_slider_thumb_phone" : "ui_slider-thumb");
    if (!image.isValid())
        return;
    const int divisor = small ? 3 : 2;
    int left = 0, top = 0;
    if (small)
    {
        // Half the drawn height, computed in whole pixels: a picture 60 high is drawn 20 high and
        // moved by 10. The sideways shift uses the height as well, so the picture needs to be
        // square to sit centred.
        const int offset = image.getHeight() / 3 / 2;
        left = static_cast<int>(centre.x) - offset;
        top = static_cast<int>(centre.y) - offset;
    }
    else
    {
        // These shifts are fixed and do not follow the picture's size: a centre of (100, 20) puts
        // the corner at (88, 6). That centres a drawn size of 24 x 28, so a picture of another
        // size needs other numbers.
        left = static_cast<int>(centre.x) - (thumbRadius - 2) - 4;
        top = static_cast<int>(centre.y) - (thumbRadius - 2) - 6;
    }
    // Set in both cases, because drawImage uses the opacity left in g by earlier drawing. Only the
    // small picture fades when disabled; the large one stays fully opaque.
    g.setOpacity(small && !isEnabledWithAncestors(slider) ? 0.5f : 1.0f);
    g.drawImage(image, left, top, image.getWidth() / divisor, image.getHeight() / divisor, 0, 0, image.getWidth(),
                image.getHeight());
}

void SxSliderVariantLookAndFeel::drawHueTrack(juce::Graphics& g, juce::Slider& slider)
{
    const float r = static_cast<float>(thumbRadius);
    juce::ColourGradient gradient;
    gradient.isRadial = false;
    // In a slider 20 high both points have y = 10, so the colours run exactly from left to right.
    gradient.point1 = { 0.0f, r };
    gradient.point2 = { static_cast<float>(slider.getWidth()), static_cast<float>(slider.getHeight()) - r };
    // Places 51 stops 0.02 apart, because blending straight from the first hue to the last would
    // miss the colours between them. Hue 0 and hue 1 are both red, so the track begins and ends
    // alike.
    for (int i = 0; i <= 50; ++i)
    {
        const float hue = static_cast<float>(i) / 50.0f;
        gradient.addColour(hue, juce::Colour(hue, 1.0f, 1.0f, 1.0f));
    }
    g.setGradientFill(gradient);
    // Reduced along the thumb's travel only: reduced on every side, a slider
    // 20 high would show no track at all.
    const auto bounds = slider.getLocalBounds();
    // The longer side decides the direction: a slider 200 x 20 is painted from 10 to 190 at its
    // full height, and a square one counts as horizontal.
    g.fillRect(bounds.getWidth() >= bounds.getHeight() ? bounds.reduced(thumbRadius, 0)
                                                       : bounds.reduced(0, thumbRadius));
}

void SxSliderVariantLookAndFeel::drawGroove(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider&)
{
    // With the radius at 10, v is 8 and b is 4: the groove is about 8 thick and reaches 4 past the
    // track area at both ends.
    const float v = static_cast<float>(thumbRadius - 2);
    const float b = v / 2.0f;
    const juce::Colour outer(44, 44, 44), inner(52, 52, 52);
    // Holds the shape that gets the dark outline at the end: the filled part of a horizontal
    // slider, or the whole groove otherwise.
    juce::Rectangle<float> last;
    if (isHorizontalTrack(style))
    {
        // With y 0 and height 34 this gives 13, so the groove covers 13 to 20, being v - 1 = 7
        // high.
        const float c = static_cast<float>(y) + static_cast<float>(height) / 2.0f - b;
        const juce::Rectangle<float> groove(static_cast<float>(x) - b, c, static_cast<float>(width) + v, v - 1.0f);
        g.setGradientFill(juce::ColourGradient(outer, 0.0f, c, inner, 0.0f, c + v, false));
        g.fillRoundedRectangle(groove, 5.0f);
        // The groove's gradient is still the current fill, so this outline takes the same colours.
        g.drawRoundedRectangle(groove, 5.0f, 0.5f);
        last = { static_cast<float>(x) - b, c, sliderPos - b, v - 1.0f };
        // The lighter part is painted over the groove and so has to come after it. It shades from
        // light at the top to darker at the bottom.
        g.setGradientFill(juce::ColourGradient(juce::Colour(200, 200, 200), 0.0f, c, juce::Colour(100, 100, 100), 0.0f,
                                               c + v, false));
        g.fillRoundedRectangle(last, 5.0f);
    }
    else
    {
        // Other styles show the groove alone, shaded from left to right, with no part marked as
        // filled.
        const float c = static_cast<float>(x) + static_cast<float>(width) / 2.0f - b;
        last = { c, static_cast<float>(y) - b, v, static_cast<float>(height) + v };
        g.setGradientFill(juce::ColourGradient(outer, c, 0.0f, inner, c + v, 0.0f, false));
        g.fillRoundedRectangle(last, 5.0f);
    }
    // The alpha 0x4C is 76 of 255, so the outline darkens the edge by about 30 percent.
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x4C)));
    g.drawRoundedRectangle(last, 5.0f, 0.5f);
}
