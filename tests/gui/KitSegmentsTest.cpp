#include "GuiHarness.h"
#include "SegmentController.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE(pixelNear(shot, 31, 13, segmentTurquoise, 4));
    EXPECT_TRUE(pixelNear(shot, 93, 13, parentGrey, 4));
    EXPECT_TRUE(pixelNear(shot, 93, 0, segmentTurquoise, 40));
    EXPECT_TRUE(pixelNear(shot, 155, 13, parentGrey, 4));
}

TEST(KitSegments, UnderADisabledParentOnlyASelectedLastSegmentStaysFull)
{
    RowScene scene;
    scene.parent.setEnabled(false);
    scene.row.selectSegment(1);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 93, 13, blend(parentGrey, segmentTurquoise, 0.4f), 4));
    scene.row.selectSegment(2);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 155, 13, segmentTurquoise, 4));

    scene.parent.setEnabled(true);
    scene.row.setEnabled(false);
    scene.row.selectSegment(1);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 93, 13, segmentTurquoise, 4));
}
