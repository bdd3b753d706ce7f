#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws the program's artwork. Everything is drawn with the framework's software
// renderer from paths and icon-font glyphs, so the same font file always gives
// the same pixels.
class Artwork
{
public:
    // iconFont: a TrueType icon font whose glyphs the UI images use.
    explicit Artwork(juce::Typeface::Ptr iconFont);

    // A UI image of the given size: the glyph centred and fitted with a margin,
    // light grey on transparent, or in the accent colour on a dark rounded plate
    // for the active state.
    juce::Image drawUIImage(juce::juce_wchar glyph, int width, int height, bool active) const;
    // The same glyph in dark grey on transparent, for a button on a light ground.
    juce::Image drawDarkUIImage(juce::juce_wchar glyph, int width, int height) const;

    // The application icon: a puzzle piece on a rounded, shaded square.
    juce::Image drawApplicationIcon(int size) const;

    // The alert wizard's picture: a warning sign over a loose jigsaw pattern.
    juce::Image drawAlertPicture(int width, int height) const;

    // The icon font's outline of the glyph, at the font's size from the origin.
    juce::Path glyphPath(juce::juce_wchar glyph) const;

    // Encoded file bytes; empty when encoding failed.
    static juce::MemoryBlock encodePng(const juce::Image& image);
    static juce::MemoryBlock encodeJpeg(const juce::Image& image, float quality);

private:
    static juce::Image blankImage(juce::Image::PixelFormat format, int width, int height);
    // The glyph centred and fitted into the area with a margin, in the colour.
    void fillGlyph(juce::Graphics& g, juce::juce_wchar glyph, juce::Rectangle<float> area, juce::Colour colour) const;

    juce::Font font;
};
