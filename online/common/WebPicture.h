#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures that come from the maker's server or from the online caches. Their
// size is read from the header before anything is decoded: PNG, JPEG, GIF and
// the raw "VXA" format (the program's decoder list) with both sides from 1 to
// maxSide are decoded, anything else gives the null image.
namespace WebPicture
{
    constexpr int maxSide = 4096;
    // The largest picture file read, from the server or from a cache.
    constexpr size_t maxBytes = 8 * 1024 * 1024;

    // Width and height as the header declares them, for a GIF the largest of its
    // screen and of every frame (each is decoded at its own size); (0, 0) when
    // no header of a listed format is found.
    juce::Point<int> declaredSize(const void* data, size_t size);

    juce::Image decode(const void* data, size_t size);
    // decode() of a picture that is shown at most `shown` large (it is drawn
    // stretched to that size): one declaring more than maxPixels pixels is
    // refused before anything is decoded, and a larger one is kept scaled down
    // on each side to what is shown, so that a list of them holds little.
    juce::Image decodeToShow(const juce::MemoryBlock& bytes, juce::Point<int> shown, juce::int64 maxPixels);
    juce::Image decode(const juce::MemoryBlock& bytes);
    juce::Image decode(const juce::File& file);
    // A picture kept in a property list in the framework's base-64 text
    // (decodeBase64Text, at most maxBytes).
    juce::Image decodeText(const juce::String& text);
} // namespace WebPicture
