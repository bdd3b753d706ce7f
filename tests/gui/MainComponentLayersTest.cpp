#include "LayerController.h"
#include "MainScreen.h"
#include "MessagePump.h"
#include "ProgramWindowFixture.h"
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

    class MainComponentLayersTest : public ProgramWindowFixture
    {
    protected:
        SxImageRgbaBytes shown() { return SxImageRgbaBytes(*component().getCanvas().getShownImage()); }
        // Whether the canvas comes to show that picture (renders run on their thread).
        bool showsSoon(const SxImageRgbaBytes& picture)
        {
            return dispatchMessagesUntil([&] { return samePixels(shown(), picture); }, 20000);
        }
    };
} // namespace

TEST_F(MainComponentLayersTest, ThePanelFollowsTheDocumentThroughAddHideAndUndo)
{
    auto* panel = dynamic_cast<LayerController*>(component().getScreen()->layersPanel.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRows().empty());

    ASSERT_NO_FATAL_FAILURE(openPhoto());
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
