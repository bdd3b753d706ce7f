/*
 * Renders a row of three segments over a grey parent and samples pixels to check the fill, the
 * outline and the dimming, then clicks it to check that a disabled row refuses input. Dimming and
 * refusing are separate matters: a disabled parent dims a selected segment other than the last,
 * while disabling the row itself blocks clicks and leaves its colours alone.
 */
#include "GuiHarness.h"
#include "SegmentController.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace testing_support;

namespace
{
    const juce::Colour parentGrey(39, 39, 39);
    const juce::Colour segmentTurquoise(81, 196, 212);

    struct GreyParent : public juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(parentGrey); }
    };

    // Three captionless segments, 62 px each, 26 px high, over a grey parent.
    struct RowScene
    {
        RowScene()
        {
            parent.setSize(186, 26);
            parent.addAndMakeVisible(row);
            row.setBounds(0, 0, 186, 26);
            // A blank caption keeps glyphs off the sampled pixels. The segments are added first
            // and turned into buttons by one call afterwards.
            for (int i = 0; i < 3; ++i)
                row.addSegment(" ");
            row.buildButtons();
        }
        GreyParent parent;
        SegmentController row;
    };

    juce::Colour blend(juce::Colour under, juce::Colour over, float alpha)
    {
        return under.interpolatedWith(over, alpha);
    }
} // namespace

TEST(KitSegments, TheSelectedSegmentIsFilledAndTheOthersAreOutlined)
{
    RowScene scene;
    const juce::Image shot = snapshotOf(scene.parent);
    // The first segment is selected without any call. The segment centres are at x 31, 93 and 155,
    // half a width of 62 into each.
    EXPECT_TRUE(pixelNear(shot, 31, 13, segmentTurquoise, 4));
    EXPECT_TRUE(pixelNear(shot, 93, 13, parentGrey, 4));
    // The top edge need only be roughly turquoise, hence a tolerance of 40 and not 4.
    EXPECT_TRUE(pixelNear(shot, 93, 0, segmentTurquoise, 40));
    EXPECT_TRUE(pixelNear(shot, 155, 13, parentGrey, 4));
}

TEST(KitSegments, UnderADisabledParentOnlyASelectedLastSegmentStaysFull)
{
    RowScene scene;
    scene.parent.setEnabled(false);
    scene.row.selectSegment(1);
    // 40 % turquoise over the grey gives about (56, 102, 108); for red that is 39 + 0.4 * (81 -
    // 39) = 55.8.
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 93, 13, blend(parentGrey, segmentTurquoise, 0.4f), 4));
    scene.row.selectSegment(2);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 155, 13, segmentTurquoise, 4));

    // The same middle segment now shows in full colour: the row is disabled but its parent is not.
    scene.parent.setEnabled(true);
    scene.row.setEnabled(false);
    scene.row.selectSegment(1);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 93, 13, segmentTurquoise, 4));
}

namespace
{
    struct SegmentRecorder : public SegmentControllerCallback
    {
        void segmentChanged(int index, juce::Component*) override { indices.push_back(index); }
        std::vector<int> indices;
    };
} // namespace

TEST(KitSegments, ADisabledRowRefusesClicksUndimmedWhicheverWayItWasDisabled)
{
    struct Way
    {
        const char* name;
        std::function<void(SegmentController&, bool)> setEnabled;
    };
    const Way ways[] = {
        { "the row's own setEnabled", [](SegmentController& row, bool on) { row.setEnabled(on); } },
        { "through a juce::Component pointer",
          [](SegmentController& row, bool on) { static_cast<juce::Component&>(row).setEnabled(on); } },
    };
    for (const Way& way : ways)
    {
        // A new scene for each way, so the selection starts at segment 0 again.
        RowScene scene;
        SegmentRecorder recorder;
        scene.row.callback = &recorder;
        TestWindow window(scene.parent);
        MouseDriver mouse;

        way.setEnabled(scene.row, false);
        EXPECT_FALSE(scene.row.isAcceptingClicks()) << way.name;
        mouse.click(scene.parent, { 93, 13 });
        EXPECT_TRUE(recorder.indices.empty()) << way.name;
        EXPECT_EQ(scene.row.getSelectedIndex(), 0) << way.name;
        EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 31, 13, segmentTurquoise, 4)) << way.name << ": not dimmed";

        way.setEnabled(scene.row, true);
        EXPECT_TRUE(scene.row.isAcceptingClicks()) << way.name;
        mouse.click(scene.parent, { 93, 13 });
        // Exactly one entry: the click made while the row was disabled was dropped and not
        // delivered late.
        EXPECT_EQ(recorder.indices, std::vector<int> { 1 }) << way.name;
    }
}
