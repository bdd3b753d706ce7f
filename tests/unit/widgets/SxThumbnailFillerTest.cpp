#include "RAWJuceImageFormat.h"
#include "SxThumbnailFiller.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    juce::MemoryBlock encode(juce::ImageFileFormat& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE(format.writeImageToStream(image, out));
        return out.getMemoryBlock();
    }
} // namespace

// The owner's bytes go through the program's formats: its raw format is read,
// and a picture wider than a photo may be is refused before it is allocated.
TEST(SxThumbnailFiller, OwnersBytesAreDecodedWithTheProgramsFormatsAndLimits)
{
    testing_support::TestImageStore store;
    juce::Image rawPicture(juce::Image::RGB, 3, 2, true);
    rawPicture.setPixelAt(2, 1, juce::Colour(10, 200, 30));
    juce::RAWJuceImageFormat raw;
    juce::PNGImageFormat png;
    auto data = std::make_shared<std::vector<juce::MemoryBlock>>();
    data->push_back(encode(raw, rawPicture));
    data->push_back(encode(png, juce::Image(juce::Image::RGB, 32768, 1, true)));
    data->push_back(encode(png, juce::Image(juce::Image::RGB, 32767, 1, true)));

    const juce::Image fromRaw = SxThumbnailFiller::decode(store, {}, data.get(), { 0, {} });
    ASSERT_TRUE(fromRaw.isValid());
    EXPECT_EQ(fromRaw.getBounds(), juce::Rectangle<int>(0, 0, 3, 2));
    EXPECT_EQ(fromRaw.getPixelAt(2, 1), juce::Colour(10, 200, 30));

    EXPECT_FALSE(SxThumbnailFiller::decode(store, {}, data.get(), { 1, {} }).isValid());
    EXPECT_EQ(SxThumbnailFiller::decode(store, {}, data.get(), { 2, {} }).getWidth(), 32767);
}
