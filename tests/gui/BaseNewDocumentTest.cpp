#include "BackgroundLayer.h"
#include "ProgramWindowFixture.h"
#include "StaticImageLayer.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product with the framework's new document in place of its own.
    class BaseNewDocument : public ZarnelloAppComponent
    {
    public:
        void newDocument() override { GenericAppComponent::newDocument(); }
    };

    class BaseNewDocumentTest : public ProgramWindowFixture
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override { return std::make_unique<BaseNewDocument>(); }
    };
} // namespace

// The framework's new document is the first effect of the current category
// above the photo, selected and rendered, with no background layer.
TEST_F(BaseNewDocumentTest, APhotoGetsTheFirstEffectSelectedAndRendered)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    LayerManager& layers = component().getDocument().getLayers();
    ASSERT_EQ(layers.getNumLayers(), 2);
    EXPECT_NE(dynamic_cast<StaticImageLayer*>(layers.getLayer(0)), nullptr);
    Layer* effect = layers.getLayer(1);
    const Layer* firstEffect = component().getEffectCategories().getEffect(0);
    ASSERT_NE(firstEffect, nullptr);
    EXPECT_EQ(typeid(*effect), typeid(*firstEffect));
    EXPECT_EQ(findLayer<BackgroundLayer>(), nullptr);
    EXPECT_EQ(layers.getSelectedLayer(), effect);
    EXPECT_FALSE(effect->needsRender()) << "rendered";
    EXPECT_NE(effect->getOutputImage(), nullptr);
}
