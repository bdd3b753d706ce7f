#include "LayerController.h"
#include "MainScreen.h"
#include "MessagePump.h"
#include "SxPopoverComboBox.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testing_support;

namespace
{
    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        if (a.width != b.width || a.height != b.height || a.isEmpty() || b.isEmpty())
            return false;
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(a.getRow(y), b.getRow(y), a.rowBytes()) != 0)
                return false;
        return true;
    }

    class MainComponentLayersTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            PngSpec spec;
            spec.width = 240;
            spec.height = 160;
            writeFile(folder / "photo.png", encodePng(spec));
            window = std::make_unique<VoskMainWindow>(std::make_unique<ZarnelloAppComponent>());
            ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
        }

        GenericAppComponent& component() { return window->getMainComponent(); }
        bool waitForRenders()
        {
            return dispatchMessagesUntil([&] { return !component().isRenderInProgress(); });
        }
        SxImageRgbaBytes shown() { return SxImageRgbaBytes(*component().getCanvas().getShownImage()); }
        // Whether the canvas comes to show that picture (renders run on their thread).
        bool showsSoon(const SxImageRgbaBytes& picture)
        {
            return dispatchMessagesUntil([&] { return samePixels(shown(), picture); }, 20000);
        }

        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        TemporaryFolder folder;
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace

TEST_F(MainComponentLayersTest, ThePanelFollowsTheDocumentThroughAddHideAndUndo)
{
    auto* panel = dynamic_cast<LayerController*>(component().getScreen()->layersPanel.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRows().empty());

    component().openImage(juce::File(juce::String((folder / "photo.png").string())), false);
    ASSERT_TRUE(waitForRenders());
    ASSERT_EQ(panel->getRows().size(), 2u);
    EXPECT_TRUE(panel->getRows()[0]->isBackgroundRow);
    Layer* jigsaw = &panel->getRows()[1]->getLayer();
    EXPECT_EQ(jigsaw, component().getLayerStack()->getLayer(2));
    const SxImageRgbaBytes withOneJigsaw = shown();

    panel->controlChanged(panel->getAddButton());
    ASSERT_NE(panel->getPopover(), nullptr);
    ASSERT_EQ(panel->getPopover()->getItems().size(), 1u);
    panel->itemSelected(panel->getPopover(), 0);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return panel->getRows().size() == 3u; }));
    ASSERT_TRUE(waitForRenders());
    LayerManager& stack = *component().getLayerStack();
    ASSERT_EQ(stack.getNumLayers(), 4);
    Layer* added = stack.getLayer(3);
    EXPECT_EQ(&panel->getRows()[2]->getLayer(), added);
    EXPECT_TRUE(added->isSelected());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return added->getOutputImage() != nullptr && !added->needsRender(); }));
    ASSERT_TRUE(waitForRenders());
    const SxImageRgbaBytes withTwo = shown();

    panel->getRows()[2]->getVisibilityToggle()->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !added->isVisible(); }));
    EXPECT_TRUE(showsSoon(withOneJigsaw)) << "the canvas shows the stack without the hidden layer";
    ASSERT_TRUE(waitForRenders());

    // Undo waits for the end of the render that the toggle asked for.
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            if (!component().isRenderInProgress())
                component().undo();
            return panel->getRows().size() == 3u && panel->getRows()[2]->getLayer().isVisible();
        }));
    EXPECT_TRUE(showsSoon(withTwo));
}
