/*
 * Tests the row that lays out tool buttons, a divider and an option panel, using fakes for the
 * tools, the host and the selected layer. A test sets fields of the fakes, calls rebuildToolRow
 * and then reads the row's children, its current tool and the listeners left on the tools. The
 * first argument of rebuildToolRow admits the layer's tools and the second shows the option panel.
 * Selecting a tool afterwards acts on the row at once, without another rebuild.
 */
#include "SxToolTabController.h"
#include "FakeHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing_support::FakeHost;

namespace
{
    // The button and the panel are members of the tool, so the row only borrows them as children
    // and must let go of them before the tool dies.
    class FakeTool : public SxToolItem
    {
    public:
        explicit FakeTool(const juce::String& name) : button(name), panel(name + " options") {}
        juce::Button& getToolButton() override { return button; }
        juce::Component* getOptionPanel() override { return &panel; }

        juce::ImageButton button;
        juce::Component panel;
    };

    // Both answers are read from public fields on each call, so a change made by a test counts
    // from the row's next query. A null preferred tool means there is none.
    class FakeLayerStack : public SxToolRowSource
    {
    public:
        juce::Array<SxToolItem*> getSelectedLayerTools() override { return layerTools; }
        SxToolItem* getPreferredTool() override { return preferred; }

        juce::Array<SxToolItem*> layerTools;
        SxToolItem* preferred = nullptr;
    };

    // Four tools of the host and two of the selected layer; a 600 x 30 row.
    class SxToolTabControllerTest : public testing::Test
    {
    protected:
        SxToolTabControllerTest()
        {
            // Tools 0 to 3 go to the host, 4 and 5 to the layer. Each is allocated on its own, so
            // the raw pointers handed out below stay valid however the vector grows.
            for (int i = 0; i < 6; ++i)
                tools.push_back(std::make_unique<FakeTool>("tool" + juce::String(i)));
            for (int i = 0; i < 4; ++i)
                host.ownTools.add(tools[static_cast<size_t>(i)].get());
            layers.layerTools = { tools[4].get(), tools[5].get() };
            row.setSize(600, 30);
        }

        FakeTool& tool(int i) { return *tools[static_cast<size_t>(i)]; }

        FakeHost host;
        FakeLayerStack layers;
        std::vector<std::unique_ptr<FakeTool>> tools;
        // Declared last and so destroyed first, while the layer source, the host and the tools it
        // works with still exist. It also needs layers to be constructed before it.
        SxToolTabController row { layers };
    };
} // namespace

TEST_F(SxToolTabControllerTest, ToolsSitAPitchApartThenTheDividerAndTheOptionPanel)
{
    row.rebuildToolRow(true, true);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(tool(i).button.getParentComponent(), &row) << i;
        // With a pitch of 39 and a width of 24 there is a gap of 15; tool 5 starts at 195. The y
        // of 3 centres 24 pixels in the height of 30.
        EXPECT_EQ(tool(i).button.getBounds(), juce::Rectangle<int>(39 * i, 3, 24, 24)) << i;
        EXPECT_EQ(tool(i).firstToolListener, &row) << i;
    }
    // The six buttons are children 0 to 5, so the divider comes next.
    auto* divider = dynamic_cast<juce::ImageComponent*>(row.getChildComponent(6));
    ASSERT_NE(divider, nullptr);
    // Six pitches end at 234; the divider stands 3 further on and the option panel 23 further on,
    // at 257.
    EXPECT_EQ(divider->getBounds(), juce::Rectangle<int>(237, 3, 2, 23));
    auto* panel = row.getToolPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "toolInsideUIComponent");
    EXPECT_EQ(panel->getX(), 257);
    EXPECT_TRUE(panel->isVisible());

    // Without the layer's tools the divider follows the host's; the panel can
    // stay hidden.
    row.rebuildToolRow(false, false);
    // Tools that drop out of the row must lose both their parent and their listener, as they live
    // on without it.
    EXPECT_EQ(tool(4).button.getParentComponent(), nullptr);
    EXPECT_EQ(tool(4).firstToolListener, nullptr);
    EXPECT_EQ(row.getToolPanel()->getX(), 4 * 39 + 23);
    EXPECT_FALSE(row.getToolPanel()->isVisible());
    // Four buttons, the divider and the panel, which stays a child even while hidden.
    EXPECT_EQ(row.getNumChildComponents(), 6);

    // With no tools at all the row stays empty.
    host.ownTools.clear();
    layers.layerTools.clear();
    row.rebuildToolRow(true, true);
    EXPECT_EQ(row.getNumChildComponents(), 0);
}

TEST_F(SxToolTabControllerTest, TheCurrentToolIsThePreferredThenThePanThenTheLayersFirstTool)
{
    struct Case
    {
        const char* what;
        int preferred; // -1: none
        int pan;       // -1: none
        int expected;
    };
    const Case cases[] = {
        { "preferred tool", 5, 0, 5 },
        { "pan tool", -1, 2, 2 },
        { "first layer tool", -1, -1, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new row for each case has no current tool from the case before, which could otherwise
        // be kept and hide the order being tested.
        SxToolTabController fresh(layers);
        layers.preferred = c.preferred >= 0 ? &tool(c.preferred) : nullptr;
        host.panTool = c.pan >= 0 ? &tool(c.pan) : nullptr;
        // With no own tools, the pan tool is known only through host.panTool and still becomes
        // current in the second case. In the third, the first layer tool is tool 4.
        host.ownTools.clear();
        fresh.rebuildToolRow(true, true);
        EXPECT_EQ(fresh.getCurrentTool(), &tool(c.expected));
        EXPECT_EQ(host.currentTool, &tool(c.expected));
        EXPECT_EQ(tool(c.expected).panel.getParentComponent(), fresh.getToolPanel());
    }
}

TEST_F(SxToolTabControllerTest, ASelectedOwnToolStaysCurrentUnlessThePreferredToolTakesOver)
{
    host.panTool = &tool(0);
    row.rebuildToolRow(true, true);
    ASSERT_EQ(row.getCurrentTool(), &tool(0));

    // No rebuild follows: the selection alone makes the tool current.
    tool(1).setSelected(true);
    EXPECT_EQ(row.getCurrentTool(), &tool(1));
    layers.preferred = &tool(5);
    row.rebuildToolRow(true, true);
    EXPECT_EQ(row.getCurrentTool(), &tool(1)); // still selected

    tool(1).setSelected(false);
    row.rebuildToolRow(true, true);
    EXPECT_EQ(row.getCurrentTool(), &tool(5));

    // The layer's last tool is not kept as current: the pan tool comes back.
    layers.preferred = nullptr;
    row.rebuildToolRow(true, true);
    EXPECT_EQ(row.getCurrentTool(), &tool(0));
}

TEST_F(SxToolTabControllerTest, ASelectedToolShowsItsOptionPanelButOnlyOwnToolsBecomeCurrent)
{
    host.panTool = &tool(0);
    row.rebuildToolRow(true, true);
    auto* panel = row.getToolPanel();
    ASSERT_EQ(panel->getNumChildComponents(), 1);

    tool(4).setSelected(true);
    // The count stays at 1 because the new option panel replaces tool 0's and is not added beside
    // it.
    ASSERT_EQ(panel->getNumChildComponents(), 1);
    EXPECT_EQ(panel->getChildComponent(0), &tool(4).panel);
    EXPECT_EQ(row.getCurrentTool(), &tool(0));

    tool(3).setSelected(true);
    EXPECT_EQ(panel->getChildComponent(0), &tool(3).panel);
    EXPECT_EQ(row.getCurrentTool(), &tool(3));

    // Deselecting empties the panel; it does not bring back the panel shown before.
    tool(3).setSelected(false);
    EXPECT_EQ(panel->getNumChildComponents(), 0);
}

TEST_F(SxToolTabControllerTest, DisablingCoversTheRowAndEnablingUncoversIt)
{
    row.rebuildToolRow(true, true);
    juce::Component& asComponent = row;
    asComponent.setEnabled(false);
    auto* cover = row.getBlockingComponent();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getName(), "blockingComponent");
    EXPECT_EQ(cover->getBounds(), row.getLocalBounds());
    // JUCE paints later children over earlier ones and offers them the mouse first, so the cover
    // must be the last child to block the tools.
    EXPECT_EQ(row.getChildComponent(row.getNumChildComponents() - 1), cover);

    row.rebuildToolRow(true, true); // the cover stays on top
    EXPECT_EQ(row.getChildComponent(row.getNumChildComponents() - 1), cover);

    // A SafePointer turns null when its component is deleted, which shows that the cover is
    // destroyed and not merely taken out of the row.
    juce::Component::SafePointer<juce::Component> watched = cover;
    asComponent.setEnabled(true);
    EXPECT_EQ(row.getBlockingComponent(), nullptr);
    EXPECT_EQ(watched, nullptr);
}

TEST_F(SxToolTabControllerTest, TheToolsOutliveTheRow)
{
    // A second row over the fixture's tools, destroyed while they live on. Its destructor has to
    // detach the buttons, the option panel and itself as listener.
    auto shortLived = std::make_unique<SxToolTabController>(layers);
    shortLived->rebuildToolRow(true, true);
    shortLived.reset();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(tool(i).button.getParentComponent(), nullptr);
        EXPECT_EQ(tool(i).firstToolListener, nullptr);
    }
    EXPECT_EQ(tool(0).panel.getParentComponent(), nullptr);
    // Would call into the destroyed row if it were still registered as a listener.
    tool(2).setSelected(true);
}
