// Storing a 24-megapixel photo and a mask of the same size in a property set
// and reading them back: the compressed entries, the XML property list as one
// line of text, and the pair stream that carries it.

#include "BenchSupport.h"
#include "SafeXml.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxSmartPtr.h"

#include <cstdio>

namespace
{
    constexpr int width = 6000;
    constexpr int height = 4000;

    // Gradients with fine noise: about as compressible as a photo's pixels.
    SxRef<SxImageRgbaBytes> makePhoto()
    {
        auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        uint32_t seed = 12345;
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = photo->getRow(y);
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                seed = seed * 1664525u + 1013904223u;
                const int noise = (int) (seed >> 28);
                pixel[0] = 255;
                pixel[1] = (uint8_t) ((x * 255 / width + noise) & 0xff);
                pixel[2] = (uint8_t) ((y * 255 / height + noise) & 0xff);
                pixel[3] = (uint8_t) (((x + y) / 40 * 17 + noise) & 0xff);
            }
        }
        return photo;
    }

    // A mask of a few large shapes, as masks of the program look.
    SxRef<SxImageAlphaByte> makeMask()
    {
        auto mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        for (int y = 0; y < height; ++y)
        {
            uint8_t* value = mask->getRow(y);
            for (int x = 0; x < width; ++x)
                value[x] = ((x / 700 + y / 500) % 3 == 0) ? 255 : 0;
        }
        return mask;
    }
}

int main()
{
    const auto photo = makePhoto();
    const auto mask = makeMask();

    SxPropertySet entries;
    bench::measure("saveToSet 24 MP colour (level 9)", 1, [&] { photo->saveToSet(entries, "photo", false); });
    bench::measure("saveToSet 24 MP mask (level 9)", 1, [&] { mask->saveToSet(entries, "mask", false); });
    std::printf("entry text: colour %d MB, mask %d KB\n", entries.getValue("photo_data").length() >> 20,
                entries.getValue("mask_data").length() >> 10);
    bench::measure("loadFromSet 24 MP colour", 3,
                   [&] { SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::loadFromSet(entries, "photo")); });
    bench::measure("loadFromSet 24 MP mask", 3,
                   [&] { SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::loadFromSet(entries, "mask")); });

    SxPropertySet set;
    set.addImage(photo.get(), "photo");
    set.addAlphaImage(mask.get(), "mask");
    SxPropertySet outer;
    bench::measure("createXml with both as one line under a key", 1,
                   [&]
                   {
                       const auto xml = set.createXml();
                       outer.setValue("state", xml.get());
                   });

    juce::MemoryOutputStream stream;
    bench::measure("writePairs", 3,
                   [&]
                   {
                       stream.reset();
                       outer.writePairs(stream);
                   });
    bench::measure("readPairs", 3,
                   [&]
                   {
                       SxPropertySet back;
                       juce::MemoryInputStream in(stream.getData(), stream.getDataSize(), false);
                       back.readPairs(in);
                   });
    bench::measure("getXmlValue and restoreFromXml", 1,
                   [&]
                   {
                       SxPropertySet restored;
                       restored.restoreFromXml(*outer.getXmlValue("state"));
                   });
    return 0;
}
