#pragma once

// What the jigsaw render tests cut and draw with, independent of the resource
// pack beside the runner: the cut sheets and the paper relief as the content
// generator draws them, and generated photos.

#include "CutTemplate.h"
#include "LayerCallback.h"
#include "PaperTextures.h"
#include "PuzzlePieces.h"
#include "ShapeSheets.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <cstring>
#include <map>
#include <mutex>

namespace testing_support
{
    // The owner of a layer, showing a preview of the given size.
    class PreviewOwner : public LayerCallback
    {
    public:
        PreviewOwner(int width, int height)
            : preview(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height)))
        {
        }
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }

    private:
        SxRef<SxImageRgbaBytes> preview;
    };

    // The cut sheet of the named style as the generator draws it into the resource pack; each sheet is
    // drawn once per test run. The caller owns the returned image.
    inline SxImageAlphaByte* drawnCutSheet(const juce::String&, const juce::String& item)
    {
        static std::mutex guard;
        static std::map<juce::String, ShapeSheets::GreyImage> drawn;
        const std::lock_guard<std::mutex> lock(guard);
        int style = 0;
        while (style < ShapeSheets::styleCount - 1 && item != getCutSheetName(style))
            ++style;
        auto found = drawn.find(item);
        if (found == drawn.end())
            found = drawn.emplace(item, ShapeSheets::drawSheet(style)).first;
        const ShapeSheets::GreyImage& grey = found->second;
        SxImageAlphaByte* sheet = SxImageAlphaByte::create(grey.width, grey.height);
        std::memcpy(sheet->data, grey.pixels.data(), grey.pixels.size());
        return sheet;
    }

    // The pack's paper relief ("Texture04_t") as the generator draws it; nothing else.
    inline SxRef<SxImageRgbaBytes> drawnReliefOnly(const juce::String&, const juce::String& item)
    {
        if (item != "Texture04_t")
            return {};
        static const std::vector<uint8_t> relief = PaperTextures::drawRelief(PaperTextures::textureSize);
        const int side = PaperTextures::textureSize;
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(side, side));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const uint8_t v = relief[static_cast<size_t>(y) * side + static_cast<size_t>(x)];
                image->setPixel(packColor(255, v, v, v), x, y);
            }
        return image;
    }

    // An opaque photo of smooth colour gradients with a few saturated discs and a fine
    // checker, made with integer arithmetic only, so that every machine draws the same bytes.
    inline SxRef<SxImageRgbaBytes> makeGeneratedPhoto(int width, int height)
    {
        auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        struct Disc
        {
            int x, y, r;
            PackedColor colour;
        };
        const Disc discs[] = { { width / 4, height / 3, height / 6, packColor(255, 220, 40, 40) },
                               { width * 2 / 3, height / 2, height / 5, packColor(255, 30, 170, 60) },
                               { width / 2, height * 4 / 5, height / 8, packColor(255, 40, 60, 210) } };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                PackedColor c = packColor(255, static_cast<uint8_t>(40 + x * 180 / width),
                                          static_cast<uint8_t>(60 + y * 160 / height),
                                          static_cast<uint8_t>(200 - (x + y) * 150 / (width + height)));
                for (const Disc& d : discs)
                    if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.r * d.r)
                        c = d.colour;
                if (((x / 6) + (y / 6)) % 2 == 0 && x > width * 3 / 4 && y < height / 3)
                    c = packColor(255, 250, 245, 230);
                photo->setPixel(c, x, y);
            }
        return photo;
    }
} // namespace testing_support
