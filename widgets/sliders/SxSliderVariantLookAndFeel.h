#pragma once

#include "SxSliderBase.h"

// The kit's slider look with other thumb and track drawings, each chosen at
// construction (the stock ones draw as SxSliderLookAndFeel does). The thumb
// radius is 10 for every slider.
// Thumbs (linear horizontal and vertical sliders; other styles draw none):
// - trianglePair: a downward triangle of side 2 x 8 at the top edge and an
//   upward one at the slider's bottom edge, white at alpha 0.75 outlined in
//   black at alpha 0.75;
// - smallImage: "ui_slider_thumb_phone" at a third of its size centred on the
//   thumb position, at half opacity while the slider (or an ancestor) is
//   disabled;
// - largeImage: "ui_slider-thumb" at half its size, its corner 12 left of and
//   14 above the thumb position.
// Tracks:
// - hue: the fully saturated hues along a gradient from (0, 10) to (width,
//   height - 10), over the slider less the thumb radius at both ends of its
//   longer side;
// - grooved: a dark groove 8 thick (greys 44 to 52 across it) with the part
//   up to the thumb filled from grey 200 to 100 across it; vertical styles
//   show the groove only.
class SxSliderVariantLookAndFeel : public SxSliderLookAndFeel
{
public:
    enum class Thumb
    {
        stock,
        trianglePair,
        smallImage,
        largeImage
    };
    enum class Track
    {
        stock,
        hue,
        grooved
    };

    SxSliderVariantLookAndFeel(Thumb thumb, Track track);

    int getSliderThumbRadius(juce::Slider& slider) override;
    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

private:
    void drawTriangles(juce::Graphics& g, int x, int y, int width, float sliderPos, bool horizontal,
                       juce::Slider& slider) const;
    void drawImageThumb(juce::Graphics& g, juce::Point<float> centre, bool small, juce::Slider& slider);
    void drawHueTrack(juce::Graphics& g, juce::Slider& slider);
    void drawGroove(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                    juce::Slider::SliderStyle style, juce::Slider& slider);

    const Thumb thumb;
    const Track track;
};
