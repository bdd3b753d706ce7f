#include "GuiHarness.h"
#include "Layer.h"
#include "MainScreen.h"
#include "MessagePump.h"
#include "SxMainTabComponent.h"
#include "TabTestLayer.h"
#include "TestFiles.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // A layer with two Adjust pages whose segment buttons are 60 pixels wide
    // (half their images' width).
    class TwoPageLayer : public Layer
    {
    public:
        int getNumTabs() const override { return 2; }
        void createAdjustPanels() override
        {
            Layer::createAdjustPanels();
            for (LayerPanel* panel : getUIComponents())
                if (auto* page = dynamic_cast<SxMainTabComponent*>(panel))
                    page->setHomeButtonImages(solidImage(120, 48, juce::Colours::grey),
                                              solidImage(120, 48, juce::Colours::white),
                                              solidImage(120, 48, juce::Colours::orange));
        }
    };
} // namespace

// The segment row of the Adjust column starts at its left edge, beside the
// "ADJUST" title, with the selected segment's box behind the first button.
TEST(AdjustSegmentRow, TwoPagesShowTheirSegmentsFromTheLeftEdge)
{
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "no display: run under Xvfb";
    TemporaryFolder config;
    ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
    VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return window.isShowing(); }));
    auto& component = dynamic_cast<ZarnelloAppComponent&>(window.getMainComponent());
    MainScreen& screen = *component.getScreen();

    TwoPageLayer layer;
    component.showLayerPanels(&layer);
    SxTabSegmentController& row = *screen.tabSegmentController;
    juce::Component* segments = row.getRow();
    ASSERT_NE(segments, nullptr);
    EXPECT_TRUE(segments->isVisible());
    EXPECT_EQ(segments->getX(), 0);
    EXPECT_EQ(segments->getWidth(), 2 * (14 + 60));
    ASSERT_GT(row.getWidth(), segments->getWidth() + 20) << "room to centre the row, had it been centred";

    const juce::Image picture = snapshotOf(row);
    const juce::Colour selectedBox(52, 52, 52);
    EXPECT_TRUE(pixelNear(picture, 3, 15, selectedBox, 2)) << "the selected box begins at the left edge";
    EXPECT_TRUE(pixelNear(picture, 7 + 60 + 3, 15, selectedBox, 2)) << "and ends half a space after the button";
    EXPECT_EQ(picture.getPixelAt(row.getWidth() - 3, 15).getAlpha(), 0) << "nothing at the right";

    component.showLayerPanels(nullptr);
}
