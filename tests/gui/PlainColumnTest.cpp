#include "LayerManager.h"
#include "MainScreen.h"
#include "ProgramWindowFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product working without layers.
    class WithoutLayers : public ZarnelloAppComponent
    {
    public:
        bool usesLayers() const override { return false; }
    };

    class PlainColumnTest : public ProgramWindowFixture
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override { return std::make_unique<WithoutLayers>(); }
    };
} // namespace

// Without layers the column holds no layers panel: the title strip carries the
// layer's name, centred, and its segments; the pages fill the column below it.
TEST_F(PlainColumnTest, TheOneLayersPagesFillTheColumnUnderItsTitleStrip)
{
    MainScreen& screen = *component().getScreen();
    EXPECT_EQ(screen.layersPanel, nullptr);
    EXPECT_EQ(screen.layerSplitter, nullptr);
    EXPECT_EQ(screen.effectControls, nullptr);
    EXPECT_EQ(screen.randomizeEffectButton, nullptr);
    juce::Component& column = *screen.effectColumn;
    EXPECT_EQ(column.getComponentID(), "effectControlComponent");

    juce::Component& strip = *screen.columnTitleStrip;
    EXPECT_EQ(screen.adjustTitleLabel->getParentComponent(), &strip);
    EXPECT_EQ(screen.adjustTitleLabel->getBounds(), juce::Rectangle<int>(0, 5, strip.getWidth(), 23));
    EXPECT_EQ(screen.adjustTitleLabel->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(screen.tabSegmentController->getParentComponent(), &strip);
    EXPECT_EQ(screen.tabSegmentController->getX(), 40);
    EXPECT_EQ(screen.mainTabController->getParentComponent(), &column);
    EXPECT_EQ(screen.mainTabController->getBounds(),
              juce::Rectangle<int>(0, 30, column.getWidth(), column.getHeight() - 30));

    ASSERT_NO_FATAL_FAILURE(openPhoto());
    Layer* shown = component().getLayerStack()->getSelectedLayer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(screen.adjustTitleLabel->getText(), shown->getDisplayName()) << "the name alone";

    // The screen's other work goes on without the layered column's parts.
    component().disableToolbar();
    component().enableToolbar();
    window->setSize(window->getWidth() + 40, window->getHeight() + 30);
    EXPECT_EQ(screen.mainTabController->getBounds(),
              juce::Rectangle<int>(0, 30, column.getWidth(), column.getHeight() - 30));
}
