#include "LayerManager.h"
#include "ProgramWindowFixture.h"
#include "StaticImageLayer.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product, keeping no preview after a full-size render, with or without layers.
    class NoKeptPreview : public ZarnelloAppComponent
    {
    public:
        explicit NoKeptPreview(bool layers) : layers(layers) {}
        bool usesLayers() const override { return layers; }
        bool keepsPreviewAfterFullSizeRender() override { return false; }

    private:
        const bool layers;
    };

    // What the canvas and the stack hold when the full-size picture arrives.
    struct AfterFullSize
    {
        SxImageRgbaBytes* shown = nullptr;
        SxRef<SxImageRgbaBytes> shownPixels;
        SxImageRgbaBytes* topOutput = nullptr;
        bool fullSizeMode = true;
        SxImageRgbaBytes* photoLayerImage = nullptr;
        int resultWidth = 0;
    };

    // The product keeping no preview, with layers (true) or without (false),
    // showing "photo.png" rendered.
    class FullSizeRenderPreviewTest : public ProgramWindowFixture, public testing::WithParamInterface<bool>
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override
        {
            return std::make_unique<NoKeptPreview>(GetParam());
        }
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            ASSERT_NO_FATAL_FAILURE(openPhoto());
            ASSERT_NE(component().getCanvas().getShownImage(), nullptr);
        }

        AfterFullSize renderFullSize(GenericAppComponent& component)
        {
            AfterFullSize after;
            bool ended = false;
            component.renderHiRes(
                [&](SxRef<SxImageRgbaBytes> result)
                {
                    LayerManager& stack = *component.getLayerStack();
                    after.shown = component.getCanvas().getShownImage();
                    if (after.shown != nullptr)
                        after.shownPixels = SxRef<SxImageRgbaBytes>::adopt(after.shown->clone());
                    after.topOutput = stack.getLayer(stack.getNumLayers() - 1)->getOutputImage();
                    after.fullSizeMode = stack.isFullSizeMode();
                    after.photoLayerImage = dynamic_cast<StaticImageLayer&>(*stack.getLayer(0)).getPhotoImage();
                    after.resultWidth = result ? result->width : 0;
                    ended = true;
                });
            EXPECT_TRUE(dispatchMessagesUntil([&] { return ended; }, 20000));
            return after;
        }
    };
} // namespace

// Without layers the job renders no preview: the stack is back on the preview
// and the canvas goes on showing its own copy of the picture until the next
// preview render, which shows the same picture again.
using FullSizeRenderWithoutLayers = FullSizeRenderPreviewTest;
using FullSizeRenderWithLayers = FullSizeRenderPreviewTest;

TEST_P(FullSizeRenderWithoutLayers, TheCanvasKeepsItsCopyUntilThePreviewRendersAgain)
{
    GenericAppComponent& component = this->component();
    const SxImageRgbaBytes before(*component.getCanvas().getShownImage());

    const AfterFullSize after = renderFullSize(component);
    EXPECT_EQ(after.resultWidth, 240);
    ASSERT_NE(after.shown, nullptr);
    EXPECT_TRUE(after.shownPixels && samePixels(*after.shownPixels, before)) << "the picture shown before the job";
    EXPECT_NE(after.shown, after.topOutput) << "no preview was rendered on the job";
    EXPECT_NE(after.shown, component.getPreviewImage());
    EXPECT_FALSE(after.fullSizeMode);
    EXPECT_EQ(after.photoLayerImage, component.getPreviewImage());

    LayerManager& stack = *component.getLayerStack();
    Layer& top = *stack.getLayer(stack.getNumLayers() - 1);
    EXPECT_EQ(component.getCanvas().getShownImage(), after.shown) << "nothing renders by itself";
    stack.invalidateLayersFrom(&top, true);
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        { return !component.isRenderInProgress() && component.getCanvas().getShownImage() == top.getOutputImage(); },
        20000))
        << "the next preview render shows its own picture";
    EXPECT_TRUE(samePixels(*component.getCanvas().getShownImage(), before));
}

// With layers the preview is rendered again on the job, whatever the product
// says about keeping it: the canvas shows the stack's own preview at once.
TEST_P(FullSizeRenderWithLayers, ThePreviewIsRenderedAgainOnTheJob)
{
    GenericAppComponent& component = this->component();
    const SxImageRgbaBytes before(*component.getCanvas().getShownImage());

    const AfterFullSize after = renderFullSize(component);
    EXPECT_EQ(after.resultWidth, 240);
    ASSERT_NE(after.shown, nullptr);
    EXPECT_EQ(after.shown, after.topOutput);
    EXPECT_TRUE(after.shownPixels && samePixels(*after.shownPixels, before));
    EXPECT_FALSE(after.fullSizeMode);
    EXPECT_EQ(after.photoLayerImage, component.getPreviewImage());
}

INSTANTIATE_TEST_SUITE_P(NoKeptPreview, FullSizeRenderWithoutLayers, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(NoKeptPreview, FullSizeRenderWithLayers, testing::Values(true));
