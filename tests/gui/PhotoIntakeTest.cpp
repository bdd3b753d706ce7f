#include "ProgramWindowFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product limiting photos to 100 pixels and fitting previews into 512.
    class SmallIntake : public ZarnelloAppComponent
    {
    public:
        bool limitsImageSize() const override { return true; }
        int getImageSizeLimit() const override { return 100; }
        SxBounds getMaxPreviewRect() const override { return { 0.0f, 0.0f, 512.0f, 512.0f }; }
    };

    class PhotoIntakeTest : public ProgramWindowFixture
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override { return std::make_unique<SmallIntake>(); }
    };
} // namespace

// The main component's answers reach the photos it opens: "photo.png" (240 x
// 160) opens at 100 x 66 and shows a 513 x 337 preview on the canvas.
TEST_F(PhotoIntakeTest, APhotoOpensAsTheMainComponentsHooksSay)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    const PhotoDocument& document = component().getDocument();
    const SxImageRgbaBytes* original = document.getPhoto().originalImage.get();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(juce::Point<int>(original->width, original->height), juce::Point<int>(100, 66));
    const SxImageRgbaBytes* shown = component().getCanvas().getShownImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(juce::Point<int>(shown->width, shown->height), juce::Point<int>(513, 337));
}
