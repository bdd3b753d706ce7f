#include "GenericAppComponent.h"
#include "TestFiles.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

namespace
{
    // A product that answers every intake hook with a value of its own.
    class OwnIntake : public GenericAppComponent
    {
    public:
        bool limitsImageSize() const override { return true; }
        int getImageSizeLimit() const override { return 2000; }
        SxBounds getMaxPreviewRect() const override { return { 0.0f, 0.0f, 800.0f, 600.0f }; }
        bool useHighQualityPreview() const override { return true; }
        bool blursPreview() const override { return true; }
    };

    void expectIntake(const PhotoIntake& intake, bool limits, int limit, const SxBounds& previewBox, bool highQuality,
                      bool blurs, const char* what)
    {
        EXPECT_EQ(intake.limitsImageSize, limits) << what;
        EXPECT_EQ(intake.imageSizeLimit, limit) << what;
        EXPECT_EQ(intake.maxPreviewRect, previewBox) << what;
        EXPECT_EQ(intake.useHighQualityPreview, highQuality) << what;
        EXPECT_EQ(intake.blursPreview, blurs) << what;
    }
} // namespace

// The base answers the framework's defaults; the product differs only in its
// 1400-pixel preview box, which is the document's own default, so the
// product's photos open as they always did. A product's own answers reach the
// intake.
TEST(ProductFacts, TheBaseTheProductAndAProductOfItsOwnAnswerTheirPhotoIntake)
{
    const SxBounds largestPhoto(0.0f, 0.0f, 3199.0f, 3199.0f);
    {
        GenericAppComponent base;
        expectIntake(base.getPhotoIntake(), false, 4096, SxBounds(0.0f, 0.0f, 1024.0f, 1024.0f), false, false, "base");
        EXPECT_EQ(base.getMaxImageRect(), largestPhoto);
    }
    {
        ZarnelloAppComponent product;
        const PhotoIntake documentDefault;
        expectIntake(product.getPhotoIntake(), documentDefault.limitsImageSize, documentDefault.imageSizeLimit,
                     documentDefault.maxPreviewRect, documentDefault.useHighQualityPreview,
                     documentDefault.blursPreview, "product");
        EXPECT_EQ(product.getPhotoIntake().maxPreviewRect, SxBounds(0.0f, 0.0f, 1400.0f, 1400.0f));
        EXPECT_EQ(product.getMaxImageRect(), largestPhoto);
    }
    {
        OwnIntake own;
        expectIntake(own.getPhotoIntake(), true, 2000, SxBounds(0.0f, 0.0f, 800.0f, 600.0f), true, true, "own");
    }
}

TEST(ProductFacts, TheProductKeepsTheBasesCompanyName)
{
    GenericAppComponent base;
    ZarnelloAppComponent product;
    EXPECT_EQ(base.getCompanyName(), "Voskari");
    EXPECT_EQ(product.getCompanyName(), "Voskari");
}

// A list of files handed to the application opens nothing, in the base and in
// the product.
TEST(ProductFacts, AListOfFilesHandedOverIsDiscarded)
{
    testing_support::TemporaryFolder folder;
    const juce::File photo(juce::String((folder / "photo.png").string()));
    {
        juce::Image image(juce::Image::ARGB, 30, 20, true);
        juce::FileOutputStream out(photo);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
    GenericAppComponent base;
    ZarnelloAppComponent product;
    for (GenericAppComponent* component : std::initializer_list<GenericAppComponent*> { &base, &product })
    {
        component->openFiles({ photo.getFullPathName(), photo.getFullPathName() });
        EXPECT_EQ(component->getDocument().getOriginalImage(), nullptr);
        EXPECT_EQ(component->getDocument().getLayers().getNumLayers(), 0);
    }
}
