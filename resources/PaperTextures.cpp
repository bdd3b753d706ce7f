#include "PaperTextures.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A fixed pseudo-random value in [-1, 1] for a lattice point.
    float latticeValue(uint32_t x, uint32_t y, uint32_t salt)
    {
        uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
    }

    float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

    // Value noise whose lattice has `period` cells across `size` pixels and wraps
    // around, so the noise repeats exactly every `size` pixels.
    float periodicNoise(int x, int y, int size, int period, uint32_t salt)
    {
        const float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(size);
        const float fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(size);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const float tx = smooth(fx - static_cast<float>(ix));
        const float ty = smooth(fy - static_cast<float>(iy));
        const auto at = [&](int cx, int cy)
        { return latticeValue(static_cast<uint32_t>(cx % period), static_cast<uint32_t>(cy % period), salt); };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    }

    // Octaves from coarse to fine, each half as strong; the result lies in [-1, 1].
    std::vector<float> fractalNoise(int size, int firstPeriod, int octaves, uint32_t salt)
    {
        std::vector<float> values(static_cast<size_t>(size) * static_cast<size_t>(size), 0.0f);
        float amplitude = 1.0f;
        float total = 0.0f;
        for (int octave = 0, period = firstPeriod; octave < octaves && period <= size; ++octave, period *= 2)
        {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    values[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] +=
                        amplitude * periodicNoise(x, y, size, period, salt + static_cast<uint32_t>(octave));
            total += amplitude;
            amplitude *= 0.5f;
        }
        for (float& value : values)
            value /= total;
        return values;
    }

    uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(value)), 0, 255)); }

    juce::Image greyImage(const std::vector<uint8_t>& grey, int size)
    {
        juce::Image image(juce::Image::RGB, size, size, false, juce::SoftwareImageType());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const uint8_t g = grey[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
                image.setPixelAt(x, y, juce::Colour(g, g, g));
            }
        return image;
    }

    bool writePng(const juce::File& folder, const juce::String& name, const juce::Image& image)
    {
        juce::MemoryOutputStream stream;
        if (!juce::PNGImageFormat().writeImageToStream(image, stream))
            return false;
        const juce::File target = folder.getChildFile(name);
        juce::TemporaryFile temporary(target);
        return temporary.getFile().replaceWithData(stream.getData(), stream.getDataSize()) &&
               temporary.overwriteTargetFileWithTemporary();
    }
} // namespace

const std::vector<PaperTextures::Paper>& PaperTextures::getPapers()
{
    static const std::vector<Paper> papers {
        { "PaperTexture_01", 238, 236, 231 },
        { "PaperTexture_02", 241, 236, 224 },
        { "PaperTexture_03", 232, 234, 236 },
        { "PaperTexture_04", 226, 224, 219 },
    };
    return papers;
}

std::vector<uint8_t> PaperTextures::drawRelief(int size)
{
    const std::vector<float> noise = fractalNoise(size, 8, 6, 11);
    std::vector<uint8_t> grey(noise.size());
    std::transform(noise.begin(), noise.end(), grey.begin(), [](float v) { return toByte(128.0f + v * 110.0f); });
    return grey;
}

juce::Image PaperTextures::drawReliefImage()
{
    return greyImage(drawRelief(textureSize), textureSize);
}

juce::Image PaperTextures::drawPaper(size_t index)
{
    const Paper& paper = getPapers().at(index);
    const auto salt = static_cast<uint32_t>(index) * 10u;
    const std::vector<float> clouds = fractalNoise(paperSize, 4, 3, 100 + salt);
    const std::vector<float> fibres = fractalNoise(paperSize, 64, 3, 200 + salt);
    juce::Image image(juce::Image::RGB, paperSize, paperSize, false, juce::SoftwareImageType());
    for (int y = 0; y < paperSize; ++y)
        for (int x = 0; x < paperSize; ++x)
        {
            const size_t i = static_cast<size_t>(y) * paperSize + static_cast<size_t>(x);
            const float shade = clouds[i] * 6.0f + fibres[i] * 9.0f;
            image.setPixelAt(x, y, juce::Colour(toByte(paper.red + shade), toByte(paper.green + shade),
                                                toByte(paper.blue + shade)));
        }
    return image;
}

juce::Image PaperTextures::drawThumbnail(size_t index)
{
    return drawPaper(index).rescaled(thumbnailSize, thumbnailSize, juce::Graphics::highResamplingQuality);
}

bool PaperTextures::writeFiles(const juce::File& folder)
{
    if (!writePng(folder, "paper_relief.png", drawReliefImage()))
        return false;
    for (size_t index = 0; index < getPapers().size(); ++index)
    {
        const juce::String suffix(static_cast<int>(index) + 1);
        if (!writePng(folder, "paper_" + suffix + ".png", drawPaper(index)) ||
            !writePng(folder, "paper_thumbnail_" + suffix + ".png", drawThumbnail(index)))
            return false;
    }
    return true;
}
