#include "LayerKeys.h"
#include "LayerManager.h"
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

    // A layer that takes every key and refuses every tool change.
    class StubbornLayer : public Layer
    {
    public:
        bool handleKeyPress(const LayerKey&) override
        {
            ++keys;
            return true;
        }
        bool acceptsToolChange(LayerTool*) override { return false; }
        int keys = 0;
    };

    // With layers (true) or without (false).
    class CurrentLayerTest : public ProgramWindowFixture, public testing::WithParamInterface<bool>
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override
        {
            if (GetParam())
                return std::make_unique<ZarnelloAppComponent>();
            return std::make_unique<WithoutLayers>();
        }
    };
} // namespace

// The keys and the tool changes go to the current layer: the selected one
// with layers, the effect above the photo without.
TEST_P(CurrentLayerTest, KeysAndToolChangesGoToTheSelectedLayerOrTheEffectAboveThePhoto)
{
    const bool layers = GetParam();
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    LayerManager& stack = *component().getLayerStack();
    auto* stubborn = dynamic_cast<StubbornLayer*>(stack.insertLayerAt(std::make_unique<StubbornLayer>(), 0));
    ASSERT_NE(stubborn, nullptr);
    ASSERT_EQ(stack.getFirstEffectLayer(), stubborn);
    ASSERT_NE(stack.getSelectedLayer(), stubborn);
    SxToolItem* const tool = component().getCurrentTool();
    ASSERT_NE(tool, nullptr);

    EXPECT_EQ(component().keyPressed(juce::KeyPress('x')), !layers);
    EXPECT_EQ(stubborn->keys, layers ? 0 : 1);
    component().currentObjectChanged(static_cast<SxToolItem*>(nullptr));
    EXPECT_EQ(component().getCurrentTool(), layers ? nullptr : tool) << "refused without layers";

    if (layers)
    {
        component().currentObjectChanged(tool);
        stack.selectLayer(stubborn, true);
        EXPECT_TRUE(component().keyPressed(juce::KeyPress('x')));
        EXPECT_EQ(stubborn->keys, 1);
        component().currentObjectChanged(static_cast<SxToolItem*>(nullptr));
        EXPECT_EQ(component().getCurrentTool(), tool) << "refused by the selected layer";
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutLayers, CurrentLayerTest, testing::Bool());
