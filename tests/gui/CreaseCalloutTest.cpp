/*
 * Tests the callout that opens from a selected crease's edit button, driven by clicks, drags and
 * keys on a tool over a fake document and host. The rig owns one segment with its crease data and
 * lends both lists to the tool, so the effect of a control is read straight from that data.
 * Changes reach the owner through the message loop, so the tests pump it before they read the log.
 * The cases cover the full and the compact rows, the writing and reporting of changes, the
 * callout's place, and its removal by Escape or with the tool.
 */
#include "CalloutChecks.h"
#include "FakeHost.h"
#include "FakeToolDocument.h"
#include "GuiHarness.h"
#include "LightHandleGeometry.h"
#include "SxComponentTree.h"
#include "SxCreaseTool.h"
#include "SxLabelSegmentController.h"
#include "SxSliderComposites.h"
#include "ToolGesture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace testing_support;

namespace
{
    // Writes down the tool's reports in order as text, such as "changed 0", so that one comparison
    // of the log checks their kind, index and number together.
    class CreaseOwner : public SxCreaseToolCallback
    {
    public:
        void creaseSegmentChanged(LayerTool*, int index) override { log.push_back("changed " + std::to_string(index)); }
        void creaseSegmentSelected(LayerTool*, int index) override
        {
            log.push_back("selected " + std::to_string(index));
        }
        std::vector<std::string> log;
    };

    // A crease tool over a canvas that covers the host's 1280 x 800 main
    // component, on a window; one crease from (100, 200) to (300, 200), selected.
    struct CalloutRig
    {
        CalloutRig()
        {
            document.view.setBounds(host.mainComponent.getLocalBounds());
            host.mainComponent.addAndMakeVisible(document.view);
            SxSegment segment({ 100.0f, 200.0f }, { 300.0f, 200.0f });
            segment.update();
            segments.push_back(segment);
            SxCreaseData data;
            data.mDepth = 0.3f;
            data.mUneven = 0.2f;
            data.mWidth = 0.6f;
            creaseData.push_back(data);
            // The tool gets the addresses of both lists, and the tests compare bound fields with
            // addresses inside creaseData. Neither list may grow from here on, as a reallocation
            // would leave those addresses dangling.
            tool = std::make_unique<SxCreaseTool>("creaseTool", juce::Image(), juce::Image(), juce::Image(), &owner,
                                                  &segments, &creaseData);
            tool->setDocument(&document);
            tool->selectCrease(0);
            // Drops whatever selecting the crease reported, so that a test starts with an empty
            // log.
            owner.log.clear();
        }
        // The tool goes first, while the document, lists and owner it points to still exist.
        // Messages left over from its removal then run before the host and window are destroyed.
        ~CalloutRig()
        {
            tool.reset();
            dispatchPendingMessages();
        }

        juce::Point<float> midpoint() const
        {
            // The mean is taken in image coordinates, (100 + 300) / 2 = 200 across and (200 + 200)
            // / 2 = 200 down, and converted afterwards, so the result follows the document's
            // offset at the time of the call.
            return document.imageToView((segments[0].mPt1 + segments[0].mPt2) * 0.5f);
        }
        void clickEditButton()
        {
            // The button's box is worked out from the current midpoint, so a test that moves the
            // document must do so before it clicks.
            const SxBounds box = tool->getHandleBounds(midpoint(), LightHandleGeometry::editButton);
            ToolGesture(document, *tool).click({ box.left + 11.0f, box.top + 11.0f });
        }

        // Searches the descendants of the callout's content for a component with both the asked
        // type and the name, and gives null if none has them. The content must exist, so a callout
        // has to be built first.
        template <typename Control> Control* control(const juce::String& name) const
        {
            juce::Array<juce::Component*> all;
            sx::collectDescendants(*tool->getCalloutContent(), all);
            for (juce::Component* component : all)
                if (auto* found = dynamic_cast<Control*>(component); found != nullptr && found->getName() == name)
                    return found;
            return nullptr;
        }

        FakeHost host;
        TestWindow window { host.mainComponent };
        FakeToolDocument document;
        std::vector<SxSegment> segments;
        std::vector<SxCreaseData> creaseData;
        CreaseOwner owner;
        std::unique_ptr<SxCreaseTool> tool;
        MouseDriver mouse;
    };
} // namespace

TEST(CreaseCallout, EditButtonOpensFiveBoundRowsBelowTheMidpoint)
{
    CalloutRig rig;
    rig.clickEditButton();
    SxCallOutBox* box = rig.tool->getCallout();
    ASSERT_TRUE(isOpenToolCallout(box, "SegmentEditCalloutBox", rig.host.mainComponent));
    EXPECT_EQ(rig.tool->getCalloutContent()->getWidth(), 250);
    EXPECT_EQ(rig.tool->getCalloutContent()->getHeight(), 220);
    EXPECT_TRUE(doesNotScroll(rig.tool->getCalloutContent()));
    // The midpoint is at (200, 200): the box points at y = 220.
    EXPECT_GE(box->getY(), 220);

    SxCreaseData& data = rig.creaseData[0];
    ASSERT_EQ(rig.tool->getControlCount(), 5);
    auto* style = rig.control<SxLabelSegmentController>("bulbStyleSegment");
    auto* direction = rig.control<SxLabelSegmentController>("foldDirection");
    ASSERT_NE(style, nullptr);
    ASSERT_NE(direction, nullptr);
    // Comparing addresses rather than values shows that the control edits the crease's own field
    // and not a copy.
    EXPECT_EQ(style->value, &data.mCreaseType);
    EXPECT_EQ(direction->value, &data.mWayup);
    EXPECT_EQ(style->getLabel().getText(), "Crease Style");
    EXPECT_EQ(direction->getLabel().getText(), "Direction");
    EXPECT_EQ(style->getSegments().getNumSegments(), 2);
    // Carries the position of the row above through the loop below, so the rows are proved to run
    // downwards in the listed order.
    int previousY = direction->getY();
    EXPECT_GT(previousY, style->getY());

    struct Row
    {
        const char* name;
        float* bound;
        const char* caption;
    };
    const Row rows[] = { { "depthSlider", &data.mDepth, "Depth" },
                         { "crinkleSlider", &data.mUneven, "Crinkle" },
                         { "widthSlider", &data.mWidth, "Width" } };
    for (const Row& row : rows)
    {
        auto* slider = rig.control<SxLabelSlider>(row.name);
        ASSERT_NE(slider, nullptr) << row.name;
        EXPECT_EQ(slider->innerSlider->boundFloat, row.bound) << row.name;
        EXPECT_EQ(slider->label->getText(), row.caption) << row.name;
        EXPECT_EQ(slider->innerSlider->getMaximum(), 1.0) << row.name;
        EXPECT_EQ(slider->innerSlider->getInterval(), 0.01) << row.name;
        // The slider holds a double and the field a float. 0.3f widened to double is not 0.3,
        // hence the cast and the float comparison.
        EXPECT_FLOAT_EQ(static_cast<float>(slider->innerSlider->getValue()), *row.bound) << row.name;
        EXPECT_GT(slider->getY(), previousY) << row.name;
        previousY = slider->getY();
    }
    // Filling the controls with the crease's values must not count as a change by the user.
    EXPECT_TRUE(rig.owner.log.empty());
}

TEST(CreaseCallout, AControlHostLowerThan150GetsTheCompactRows)
{
    CalloutRig rig;
    SxLayoutComponent controlHost(false);
    controlHost.setSize(300, 100);
    rig.tool->setControlHost(&controlHost);
    rig.tool->buildCreaseCallout(0);
    // The two segment controls and one control that holds all three sliders, against five separate
    // rows in the tall layout.
    ASSERT_EQ(rig.tool->getControlCount(), 3);

    SxCreaseData& data = rig.creaseData[0];
    auto* style = rig.control<SxLabelSegmentController>("bulbStyleSegment");
    auto* direction = rig.control<SxLabelSegmentController>("foldDirection");
    auto* sliders = rig.control<SxLabelThreeSliders>("outlineSmoothingStrengthAndWidthSlider");
    ASSERT_NE(style, nullptr);
    ASSERT_NE(direction, nullptr);
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(style->value, &data.mCreaseType);
    EXPECT_EQ(direction->value, &data.mWayup);
    EXPECT_EQ(style->getHeight(), 33);
    // Side by side in one row, the three sliders below.
    EXPECT_EQ(style->getParentComponent(), direction->getParentComponent());
    // Screen positions are compared because the sliders need not share a parent with the segments,
    // and getY() counts from the parent.
    EXPECT_GT(direction->getScreenX(), style->getScreenX());
    EXPECT_GT(sliders->getScreenY(), style->getScreenY());
    EXPECT_EQ(sliders->innerSlider->boundFloat, &data.mDepth);
    EXPECT_EQ(sliders->secondSlider->boundFloat, &data.mUneven);
    EXPECT_EQ(sliders->thirdSlider->boundFloat, &data.mWidth);
    EXPECT_EQ(sliders->firstLabel->getText(), "Depth");
    EXPECT_EQ(sliders->secondLabel->getText(), "Crinkle");
    EXPECT_EQ(sliders->thirdLabel->getText(), "Width");
    EXPECT_FLOAT_EQ(static_cast<float>(sliders->thirdSlider->getValue()), 0.6f);

    // An index outside the lists builds no controls.
    rig.tool->buildCreaseCallout(-1);
    // The count falls from 3 to 0, so the earlier controls are dropped too and the pointers
    // fetched above must not be used any more.
    EXPECT_EQ(rig.tool->getControlCount(), 0);
    // The control host is a local declared after the rig and is destroyed before it, so the tool
    // has to let go of it here.
    rig.tool->setControlHost(nullptr);
}

TEST(CreaseCallout, DepthDraggedToItsEndWritesOneOnceFoldWritesOneAndEscapeClosesEverything)
{
    CalloutRig rig;
    rig.clickEditButton();
    auto* depth = rig.control<SxLabelSlider>("depthSlider");
    ASSERT_NE(depth, nullptr);
    juce::Slider& slider = *depth->innerSlider;
    const juce::Point<int> end = dragPastTheEnd(rig.mouse, slider);
    // The button is still down: the drag alone leaves the crease's value as it was, and the
    // release writes it.
    EXPECT_EQ(rig.creaseData[0].mDepth, 0.3f);
    rig.mouse.release(slider, end);
    EXPECT_EQ(rig.creaseData[0].mDepth, 1.0f);
    EXPECT_TRUE(pumpUntil([&] { return !rig.owner.log.empty(); }));
    pumpFor(50); // a second report would have come by now
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "changed 0" });

    auto* style = rig.control<SxLabelSegmentController>("bulbStyleSegment");
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->getSegments().getButtons().size(), 2u);
    // The second button, index 1, is the one that stores 1 as the crease type.
    juce::Component& fold = *style->getSegments().getButtons()[1];
    rig.mouse.click(fold, fold.getLocalBounds().getCentre());
    EXPECT_TRUE(pumpUntil([&] { return rig.owner.log.size() == 2; }));
    EXPECT_EQ(rig.creaseData[0].mCreaseType, 1);
    EXPECT_EQ(rig.owner.log.back(), "changed 0");

    EXPECT_TRUE(escapeDeletesCallout(*rig.tool->getCallout(), *rig.tool->getCalloutContent()));
    EXPECT_EQ(rig.tool->getControlCount(), 0);
    EXPECT_EQ(rig.tool->getCallout(), nullptr);
    EXPECT_EQ(rig.creaseData[0].mDepth, 1.0f);
    // Still the two reports from the slider and the segment: closing the callout adds none.
    EXPECT_EQ(rig.owner.log.size(), 2u);
}

TEST(CreaseCallout, TargetFlipsAboveTheMidpointNearTheBottom)
{
    CalloutRig rig;
    // The midpoint at y = 700: below it the content would run past 800.
    rig.document.offset = { 0.0f, 500.0f };
    rig.clickEditButton();
    ASSERT_NE(rig.tool->getCallout(), nullptr);
    // At most 685: 20 pixels above the midpoint at 700, with 5 pixels allowed. Below the midpoint,
    // 700 + 20 + 220 of content would reach 940.
    EXPECT_LE(rig.tool->getCallout()->getBottom(), 700 - 20 + 5);
}

TEST(CreaseCallout, AToolDestroyedWithItsCalloutOpenLeavesNoBox)
{
    CalloutRig rig;
    const int childrenBefore = rig.host.mainComponent.getNumChildComponents();
    rig.clickEditButton();
    // A SafePointer turns null when its component is deleted, so it can be tested after the tool
    // is gone, where a raw pointer would dangle.
    juce::Component::SafePointer<juce::Component> box(rig.tool->getCallout());
    ASSERT_NE(box, nullptr);
    rig.tool.reset();
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(rig.host.mainComponent.getNumChildComponents(), childrenBefore);
    // Messages queued before the tool went are run now, without it.
    EXPECT_TRUE(dispatchPendingMessages());
}
