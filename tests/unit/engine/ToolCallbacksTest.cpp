/*
 * Pins down what the tool callback interfaces do for a class that overrides only what it must. The
 * placement callback answers a minimum size and wants a preview render, and its handle and change
 * calls leave the placement as it was.
 */
#include "ToolCallbacks.h"

#include <gtest/gtest.h>

namespace
{
    // Overrides only what every placement callback must provide.
    class MinimalPlacementCallback : public SxPlacementToolCallback
    {
    public:
        std::vector<SxPlacement*> getPlacements(LayerTool*) override { return {}; }
    };

    class MinimalClickCallback : public SxClickToolCallback
    {
    public:
        void clicked(LayerTool*, juce::Point<float>, bool) override {}
    };

    // Empty on purpose: it compiles only as long as SxToolCallback has no pure virtual method.
    class MinimalToolCallback : public SxToolCallback
    {
    };
} // namespace

TEST(ToolCallbacks, DefaultPlacementCallbackAnswersMinimumSizeAndPreviewRender)
{
    MinimalPlacementCallback callback;
    EXPECT_EQ(callback.getMinimumPlacementSize(), std::make_pair(50.0f, 50.0f));
    EXPECT_TRUE(callback.wantsPreviewRender(nullptr));

    SxPlacement placement;
    placement.center = { 3.0f, 4.0f };
    callback.firstActionHandleClicked(nullptr, &placement, 100);
    callback.secondActionHandleClicked(nullptr, &placement, 101);
    callback.thirdActionHandleClicked(nullptr, &placement, 102);
    // The placement is passed both as the changed one and as the second value, and must still be
    // at (3, 4) afterwards.
    callback.placementChanged(nullptr, &placement, placement, true);
    EXPECT_EQ(placement.center, juce::Point<float>(3.0f, 4.0f));

    MinimalToolCallback tool;
    tool.toolSelected(nullptr, true);
    tool.toolChanged(nullptr);

    std::unique_ptr<SxClickToolCallback> click = std::make_unique<MinimalClickCallback>();
    click->clicked(nullptr, { 1.0f, 2.0f }, false);
}
