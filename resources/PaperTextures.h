#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The paper relief texture of the tile effects ("Texture04_t" in the group
// "PhotoJoiner_Resources") and the light papers of the group "ScrapbookPapers"
// with their thumbnails. Everything is built from periodic value noise, so each
// image wraps seamlessly and two runs give the same pixels.
namespace PaperTextures
{
    constexpr int textureSize = 512;
    constexpr int paperSize = 512;
    constexpr int thumbnailSize = 65;

    // One paper: its stored name and its base colour (red, green, blue).
    struct Paper
    {
        const char* name;
        uint8_t red;
        uint8_t green;
        uint8_t blue;
    };

    const std::vector<Paper>& getPapers();

    // Grey relief values around 128.
    std::vector<uint8_t> drawRelief(int size);

    // Opaque RGB images.
    juce::Image drawReliefImage();
    // Paper `index` of getPapers().
    juce::Image drawPaper(size_t index);
    juce::Image drawThumbnail(size_t index);

    // "paper_relief.png", and "paper_<n>.png" and "paper_thumbnail_<n>.png" for
    // the papers in order from 1, as the pack manifest lists them. False when
    // one cannot be written.
    bool writeFiles(const juce::File& folder);
} // namespace PaperTextures
