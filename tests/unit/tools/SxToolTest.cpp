/*
 * Checks what a tool does by itself: being selected through its button, telling its listeners,
 * looking after its option panel, and turning a two-pointer gesture into zoom and pan requests. In
 * the switching test a click runs through the button to the fake host, and the result is read from
 * listener entries, button images and the document's current tool. Pinch tests place pointers in a
 * fake document, send the matching events to the tool and look at the zooms and pans the document
 * recorded. Several tests attach no host or no document, and the tool has to work without them.
 */
#include "SxTool.h"
#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "MessagePump.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // All pixels get the same colour, so a single sample is enough for colourOf to tell the images
    // apart.
    juce::Image solid(juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

    juce::Colour colourOf(const juce::Image& image)
    {
        return image.getPixelAt(0, 0);
    }

    // Hears the selection changes of the tools it listens to, in order.
    struct SelectionLog : SxToolItemCallback
    {
        // Entries carry the button's name because several tools may share one log, whose order
        // then shows which tool changed first.
        void toolSelected(SxToolItem* tool, bool selected) override
        {
            entries.push_back(tool->getToolButton().getName().toStdString() + (selected ? " on" : " off"));
        }
        std::vector<std::string> entries;
    };

    // A tool whose normal, over and down images are red, green and blue.
    struct ColouredTool
    {
        // Host and log are handed over by address, so a test declares them before the tool and
        // they outlive it.
        ColouredTool(const juce::String& name, FakeToolHost& host, SelectionLog& log)
            : tool(name, solid(juce::Colours::red), solid(juce::Colours::green), solid(juce::Colours::blue))
        {
            tool.setHost(&host);
            tool.firstToolListener = &log;
        }

        void click()
        {
            // triggerClick just posts a message, so the click has no effect until the pending
            // messages are dispatched. A failing ASSERT in this helper ends click() but not the
            // test that called it.
            tool.getToolButton().triggerClick();
            ASSERT_TRUE(testing_support::dispatchPendingMessages());
        }

        // The colours of the normal, over and down images the button shows now.
        std::vector<juce::Colour> shownColours()
        {
            // The cast is unchecked and relies on the tool's button being a juce::ImageButton.
            auto& button = static_cast<juce::ImageButton&>(tool.getToolButton());
            return { colourOf(button.getNormalImage()), colourOf(button.getOverImage()),
                     colourOf(button.getDownImage()) };
        }

        SxTool tool;
    };

    const std::vector<juce::Colour> unselectedLook { juce::Colours::red, juce::Colours::green, juce::Colours::blue };
    // A selected tool shows its down image in all three states, so hovering over it or pressing it
    // does not change its look.
    const std::vector<juce::Colour> selectedLook { juce::Colours::blue, juce::Colours::blue, juce::Colours::blue };

    struct PinchRig
    {
        // The host is built from the document, so the document must stay declared first. The host
        // kind is set before any pointer event because it decides whether the tool pinches at all:
        // kind 0 does not, kind 5 does.
        PinchRig(int hostKind) : host(document), tool("pinchTool", {}, {}, {})
        {
            host.hostKind = hostKind;
            tool.setHost(&host);
            tool.setDocument(&document);
        }

        // Two pointers pressed at a and b, then pointer 0 (or `dragged`) moved so they sit at a2 and b2.
        void pinch(juce::Point<float> a, juce::Point<float> b, juce::Point<float> a2, juce::Point<float> b2,
                   int dragged = 0)
        {
            // Pointer 0 goes down alone and pointer 1 joins it, so it is the second mouse-down
            // that finds two pointers in the document.
            document.pointers = { toolPointer(0, a, a) };
            tool.documentMouseDown(document.pointers[0]);
            document.pointers.push_back(toolPointer(1, b, b));
            tool.documentMouseDown(document.pointers[1]);
            // Both pointers get their new places before the one drag event is sent, so the tool
            // sees the finished movement in a single step. The press positions are kept as the
            // second argument.
            document.pointers = { toolPointer(0, a, a2), toolPointer(1, b, b2) };
            tool.documentMouseDrag(document.pointers[(size_t)dragged]);
        }

        FakeToolDocument document;
        FakeToolHost host;
        SxTool tool;
    };
} // namespace

TEST(SxTool, SwitchingDeselectsTheOldToolBeforeSelectingTheNewAndReClickLeavesNone)
{
    FakeToolDocument document;
    FakeToolHost host(document);
    SelectionLog selections;
    ColouredTool first("firstTool", host, selections);
    ColouredTool second("secondTool", host, selections);
    EXPECT_EQ(first.shownColours(), unselectedLook);

    first.click();
    EXPECT_TRUE(first.tool.isSelected());
    EXPECT_EQ(first.shownColours(), selectedLook);
    EXPECT_EQ(document.getCurrentTool(), &first.tool);

    second.click();
    // The old tool's "off" has to come before the new tool's "on"; in the other order a listener
    // would for a moment count two selected tools.
    EXPECT_EQ(selections.entries, (std::vector<std::string> { "firstTool on", "firstTool off", "secondTool on" }));
    EXPECT_FALSE(first.tool.isSelected());
    EXPECT_EQ(first.shownColours(), unselectedLook);
    EXPECT_EQ(second.shownColours(), selectedLook);
    EXPECT_EQ(document.getCurrentTool(), &second.tool);

    // Earlier clicks may have reset the cursor already, so the check below looks at the increase
    // and not at a total.
    const int cursorResetsBefore = document.cursorResets;
    // A click on the tool that is already selected turns it off and puts no other tool in its
    // place, neither in the host nor in the document.
    second.click();
    EXPECT_EQ(host.current, nullptr);
    EXPECT_FALSE(second.tool.isSelected());
    EXPECT_TRUE(second.tool.isToolSelected() == second.tool.isSelected());
    EXPECT_EQ(second.shownColours(), unselectedLook);
    EXPECT_EQ(document.getCurrentTool(), nullptr);
    EXPECT_GT(document.cursorResets, cursorResetsBefore);
}

TEST(SxTool, TheSecondToolListenerHearsEachSelectionChangeAfterTheFirst)
{
    // Tags every entry with the listener that heard it.
    struct TaggedLog : SxToolItemCallback
    {
        TaggedLog(const char* tag, std::vector<std::string>& entries) : tag(tag), entries(entries) {}
        void toolSelected(SxToolItem*, bool selected) override
        {
            entries.push_back(std::string(tag) + (selected ? " on" : " off"));
        }
        const char* tag;
        // Refers to one vector shared by both listeners; with separate logs the order between them
        // could not be seen.
        std::vector<std::string>& entries;
    };
    std::vector<std::string> entries;
    TaggedLog first("first", entries), second("second", entries);
    SxTool tool("tool", {}, {}, {});
    tool.secondToolListener = &second;
    // No first listener has been assigned yet, and the second must be told all the same.
    tool.setSelected(true);
    tool.firstToolListener = &first;
    tool.setSelected(false);
    EXPECT_EQ(entries, (std::vector<std::string> { "second on", "first off", "second off" }));
}

TEST(SxTool, RefreshingTheToolUIUpdatesTheOptionPanelsOwnControlsOnly)
{
    // Counts its refreshes, so the test can tell a control updated once per call from one that is
    // missed or updated twice.
    struct Counting : juce::Component, SxUpdateComponent
    {
        void update() override { ++updates; }
        int updates = 0;
    };
    SxTool tool("tool", {}, {}, {});
    juce::Component& panel = *tool.getOptionPanel();
    // The option panel owns what is put into it.
    auto* control = new Counting;
    auto* holder = new SxComponent("holder");
    auto* nested = new Counting;
    panel.addAndMakeVisible(control);
    panel.addAndMakeVisible(holder);
    // A plain label is no SxUpdateComponent, so the refresh has to pass over it.
    panel.addAndMakeVisible(new juce::Label("plain", "plain"));
    holder->addAndMakeVisible(nested);
    tool.updateToolUI();
    tool.updateToolUI();
    EXPECT_EQ(control->updates, 2);
    EXPECT_EQ(nested->updates, 0) << "a control inside another is that control's to refresh";
}

TEST(SxTool, DeselectingClearsTheDocumentsToolOnlyWhenItIsThisTool)
{
    FakeToolDocument document;
    SxTool tool("tool", {}, {}, {}), other("other", {}, {}, {});
    tool.setDocument(&document);
    tool.setSelected(true);
    // Another tool takes over the document while this one still counts as selected. Clearing the
    // document's tool without comparing it first would throw out the newcomer.
    document.setCurrentTool(&other);
    tool.setSelected(false);
    EXPECT_EQ(document.getCurrentTool(), &other);

    tool.setSelected(true);
    document.setCurrentTool(&tool);
    tool.setSelected(false);
    EXPECT_EQ(document.getCurrentTool(), nullptr);
    // Two resets over both rounds, although the document's tool was cleared in the second round
    // alone.
    EXPECT_EQ(document.cursorResets, 2);
}

TEST(SxTool, OptionPanelFillsItsParentAndIsDetachedWhenTheToolGoes)
{
    juce::Component row;
    // Gives the panel a real size to take over: its bounds must become 300 x 24 at the origin.
    row.setSize(300, 24);
    {
        // The inner scope destroys the tool while the row lives on. The row does not own the
        // panel, so a panel still attached after that would leave it with a dangling child
        // pointer.
        SxTool tool("tool", {}, {}, {});
        juce::Component* panel = tool.getOptionPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getName(), "toolUIComponent");
        row.addAndMakeVisible(panel);
        EXPECT_EQ(panel->getBounds(), row.getLocalBounds());
    }
    EXPECT_EQ(row.getNumChildComponents(), 0);
}

TEST(SxTool, BasePinchIsInertStandaloneAndForSinglePointers)
{
    PinchRig standalone(0);
    // The pointer distance grows from 40 to 120, so the missing zoom comes from host kind 0 and
    // not from too small a movement.
    standalone.pinch({ 100, 100 }, { 140, 100 }, { 60, 100 }, { 180, 100 });
    EXPECT_TRUE(standalone.document.zooms.empty());
    EXPECT_TRUE(standalone.document.pans.empty());

    PinchRig single(5);
    single.document.pointers = { toolPointer(0, { 100, 100 }, { 100, 100 }) };
    single.tool.documentMouseDown(single.document.pointers[0]);
    // The pointer travels by (200, 100) under a host kind that does pinch, yet one pointer alone
    // must cause no pan.
    single.document.pointers = { toolPointer(0, { 100, 100 }, { 300, 200 }) };
    single.tool.documentMouseDrag(single.document.pointers[0]);
    EXPECT_TRUE(single.document.zooms.empty());
    EXPECT_TRUE(single.document.pans.empty());
}

TEST(SxTool, BasePinchZoomsWithinItsLimitsUnderHostKindSeven)
{
    struct Case
    {
        const char* name;
        float startZoom;
        juce::Point<float> imageSize;
        juce::Point<float> a, b, a2, b2;
        // Start zoom times the growth in pointer distance, held between half the fit scale and 3.
        // From 40 to 120 apart gives 1 x 3 = 3, while 2 x 3 = 6 is cut to 3. From 100 to 10 apart
        // gives 0.15 x 0.1 = 0.015, raised to 0.1. Pointers pressed on one spot start at distance
        // 0, so the ratio 20 / 0 is not finite and the upper limit is expected.
        float expectedZoom;
    };
    // View 800 x 600: a 4000 x 3000 image fits at 0.2, so half the fit scale is 0.1.
    const Case cases[] = {
        { "three times apart", 1.0f, { 400, 300 }, { 100, 100 }, { 140, 100 }, { 60, 100 }, { 180, 100 }, 3.0f },
        { "beyond the top", 2.0f, { 400, 300 }, { 100, 100 }, { 140, 100 }, { 60, 100 }, { 180, 100 }, 3.0f },
        { "pinched together", 0.15f, { 4000, 3000 }, { 100, 100 }, { 200, 100 }, { 145, 100 }, { 155, 100 }, 0.1f },
        { "pressed on one spot", 1.0f, { 400, 300 }, { 100, 100 }, { 100, 100 }, { 90, 100 }, { 110, 100 }, 3.0f },
    };
    for (const Case& c : cases)
    {
        // A new rig for each case keeps recorded zooms from adding up, so exactly one is expected
        // each time.
        PinchRig rig(5);
        rig.document.zoom = c.startZoom;
        rig.document.imageSize = c.imageSize;
        rig.pinch(c.a, c.b, c.a2, c.b2);
        ASSERT_EQ(rig.document.zooms.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(rig.document.zooms[0].zoom, c.expectedZoom) << c.name;
        EXPECT_FALSE(rig.document.zooms[0].animated) << c.name;
    }
}

TEST(SxTool, BasePinchNeverAsksForAnUndefinedZoomAndStillPans)
{
    PinchRig rig(6);
    // The pointers share one spot before and after, which makes the ratio 0 / 0. Limiting cannot
    // turn that into a usable zoom, so none is requested. Their midpoint still moves by (20, 10),
    // and that becomes the pan.
    rig.pinch({ 100, 100 }, { 100, 100 }, { 120, 110 }, { 120, 110 });
    EXPECT_TRUE(rig.document.zooms.empty());
    ASSERT_EQ(rig.document.pans.size(), 1u);
    EXPECT_EQ(rig.document.pans[0], juce::Point<float>(20, 10));
}

TEST(SxTool, BasePinchIgnoresTheSecondPointerAndEndsOnRelease)
{
    PinchRig rig(7);
    // The last argument sends the drag event for pointer 1. Both pointers have moved as in a
    // threefold pinch, but an event from the second pointer must not act on it.
    rig.pinch({ 100, 100 }, { 140, 100 }, { 60, 100 }, { 180, 100 }, 1);
    EXPECT_TRUE(rig.document.zooms.empty());
    EXPECT_TRUE(rig.document.pans.empty());

    rig.document.pointers = { toolPointer(0, { 100, 100 }, { 60, 100 }) };
    // Pointer 1 is already gone from the document's list when its mouse-up arrives, so the event
    // gets a pointer made on the spot.
    rig.tool.documentMouseUp(toolPointer(1, { 140, 100 }, { 180, 100 }));
    // The remaining pointer moves by (-90, -50) from its press, enough to show up as a pan if the
    // pinch were still running.
    rig.document.pointers = { toolPointer(0, { 100, 100 }, { 10, 50 }) };
    rig.tool.documentMouseDrag(rig.document.pointers[0]);
    EXPECT_TRUE(rig.document.zooms.empty());
    EXPECT_TRUE(rig.document.pans.empty());
}
