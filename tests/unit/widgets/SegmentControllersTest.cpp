/*
 * Checks three kinds of segment row: a plain one that splits its width, a scrolling one with
 * fixed-width segments and arrows, and a captioned control that ties a row to an int. The tests
 * size a row, add names and build the buttons, then call buttonClicked directly, so no message
 * loop has to run. Recorders act as the callbacks and keep what was reported and by whom. The
 * plain row is silent on a repeated click and moves an out-of-range selection to its last segment,
 * while the scrolling row reports repeats and ignores such a selection.
 */
#include "SegmentController.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxScrollingSegmentController.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    struct SegmentRecorder : public SegmentControllerCallback
    {
        void segmentChanged(int index, juce::Component* sender) override { reports.push_back({ index, sender }); }
        std::vector<std::pair<int, juce::Component*>> reports;
    };

    // Copies the bound int at the moment of the callback, so a test can tell whether the control
    // had already written its value by then. With nothing bound it notes -1, which keeps valueSeen
    // as long as senders.
    struct ControlRecorder : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override
        {
            senders.push_back(sender);
            valueSeen.push_back(bound != nullptr ? *bound : -1);
        }
        const int* bound = nullptr;
        std::vector<juce::Component*> senders;
        std::vector<int> valueSeen;
    };

    juce::String captionOf(const juce::Component& button)
    {
        auto* label = dynamic_cast<juce::Label*>(sx::findDescendantByName(button, "SxSegmentButtonsLabel"));
        return label != nullptr ? label->getText() : juce::String("<none>");
    }

    std::vector<int> widthsOf(const std::vector<SxSegmentButton*>& buttons)
    {
        std::vector<int> widths;
        for (auto* button : buttons)
            widths.push_back(button->getWidth());
        return widths;
    }

    // The size is set before buildButtons because the tests read button widths straight after
    // building, with no further layout call.
    void buildRow(SegmentController& row, int width, const juce::StringArray& names)
    {
        row.setSize(width, 26);
        for (const auto& name : names)
            row.addSegment(name);
        row.buildButtons();
    }
} // namespace

// With fillWidth, 187 / 3 gives 62 for the first two segments and leaves 187 - 124 = 63 for the
// last. Without it the equal share is smaller: at 190 the first two get 60 rather than 63, and the
// last takes 190 - 120 = 70.
TEST(SegmentController, SplitsTheWidthAndTheLastSegmentTakesTheRemainder)
{
    const struct
    {
        int width;
        bool fillWidth;
        std::vector<int> widths;
    } cases[] = {
        { 186, true, { 62, 62, 62 } },
        { 187, true, { 62, 62, 63 } },
        { 190, false, { 60, 60, 70 } },
    };
    for (const auto& c : cases)
    {
        SegmentController row;
        row.fillWidth = c.fillWidth;
        buildRow(row, c.width, { "Image", "Color", "Paper" });
        EXPECT_EQ(widthsOf(row.getButtons()), c.widths) << c.width;
        ASSERT_EQ(row.getButtons().size(), 3u);
        EXPECT_NE(dynamic_cast<SxSegmentLeftButton*>(row.getButtons()[0]), nullptr);
        EXPECT_NE(dynamic_cast<SxSegmentCenterButton*>(row.getButtons()[1]), nullptr);
        EXPECT_NE(dynamic_cast<SxSegmentRightButton*>(row.getButtons()[2]), nullptr);
        // The last segment starts where the two equal ones end, for example at 124 when they are
        // 62 wide, so there is neither gap nor overlap.
        EXPECT_EQ(row.getButtons()[2]->getX(), 2 * c.widths[0]);
        // The component name is the zero-based index as text; the visible caption is held
        // separately in the label.
        EXPECT_EQ(row.getButtons()[1]->getName(), "1");
        EXPECT_EQ(captionOf(*row.getButtons()[1]), "Color");
        EXPECT_EQ(row.getSelectedIndex(), 0);
    }
}

TEST(SegmentController, OneSegmentIsALeftButtonAcrossTheRowAndEmptyNamesAreNumbered)
{
    SegmentController single;
    buildRow(single, 120, { "Only" });
    ASSERT_EQ(single.getButtons().size(), 1u);
    EXPECT_NE(dynamic_cast<SxSegmentLeftButton*>(single.getButtons()[0]), nullptr);
    EXPECT_EQ(single.getButtons()[0]->getBounds(), juce::Rectangle<int>(0, 0, 120, 26));

    SegmentController numbered;
    buildRow(numbered, 120, { "First", "" });
    EXPECT_EQ(captionOf(*numbered.getButtons()[1]), "2");
}

TEST(SegmentController, ClicksReportOnlyNewSegmentsAndSelectingNeverReports)
{
    // Declared before the row, so it is destroyed after it and the row's callback pointer stays
    // valid for the row's whole life.
    SegmentRecorder recorder;
    SegmentController row;
    row.callback = &recorder;
    buildRow(row, 186, { "A", "B", "C" });

    // The selection starts at 0, so a result of 2 shows that a negative index moves it to the last
    // segment rather than being ignored. An index past the end finishes on the last segment too.
    row.selectSegment(-1);
    EXPECT_EQ(row.getSelectedIndex(), 2);
    row.selectSegment(9);
    EXPECT_EQ(row.getSelectedIndex(), 2);
    EXPECT_TRUE(recorder.reports.empty());

    // Segment 2 is already selected from the calls above, so this click changes nothing and must
    // stay silent.
    row.buttonClicked(row.getButtons()[2]);
    EXPECT_TRUE(recorder.reports.empty());

    row.buttonClicked(row.getButtons()[1]);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].first, 1);
    EXPECT_EQ(recorder.reports[0].second, &row);
    EXPECT_TRUE(row.getButtons()[1]->selected);
    EXPECT_FALSE(row.getButtons()[2]->selected);

    // A disabled row drops the click before either selection or report: index 1 stays selected and
    // the count stays at one.
    row.setEnabled(false);
    row.buttonClicked(row.getButtons()[0]);
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(row.getSelectedIndex(), 1);
    EXPECT_FALSE(row.isAcceptingClicks());
}

TEST(SegmentController, WithoutSegmentsOrCallbackNothingBreaks)
{
    SegmentController empty;
    buildRow(empty, 100, {});
    EXPECT_TRUE(empty.getButtons().empty());
    EXPECT_EQ(empty.getNumChildComponents(), 0);
    // With no segments there is nothing to move to, so the index remains at -1, the value that
    // means no selection.
    empty.selectSegment(0);
    EXPECT_EQ(empty.getSelectedIndex(), -1);

    SegmentController silent;
    buildRow(silent, 100, { "A", "B" });
    silent.buttonClicked(silent.getButtons()[1]);
    EXPECT_EQ(silent.getSelectedIndex(), 1);
}

TEST(SegmentController, BuildingAgainReplacesTheButtons)
{
    SegmentController row;
    buildRow(row, 100, { "A", "B" });
    // Selecting 1 first makes the reset visible: after the rebuild the selection is back at 0 and
    // the new button 1 is not marked.
    row.selectSegment(1);
    row.addSegment("C");
    row.buildButtons();
    ASSERT_EQ(row.getButtons().size(), 3u);
    // The buttons sit in one holder component, not directly in the row. A holder or button left
    // over from the first build would raise one of these two counts.
    EXPECT_EQ(row.getNumChildComponents(), 1);
    EXPECT_EQ(row.getChildComponent(0)->getNumChildComponents(), 3);
    EXPECT_EQ(row.getSelectedIndex(), 0);
    EXPECT_FALSE(row.getButtons()[1]->selected);
}

namespace
{
    // Owns a scrolling row of 100-pixel segments together with its recorder. The recorder is
    // declared first so that it outlives the row, which keeps a raw pointer to it. Building does
    // not apply the arrow layout, so the tests call resized() themselves.
    struct ScrollingRow
    {
        ScrollingRow(int width, int segments)
        {
            row.segmentWidth = 100;
            row.callback = &recorder;
            row.setSize(width, 27);
            for (int i = 0; i < segments; ++i)
                row.addSegment(i == 0 ? "Custom" : "Square");
            row.buildButtons();
        }
        juce::Rectangle<int> scrollerBounds() const { return row.getScroller()->getBounds(); }
        bool leftShown() const { return row.getLeftArrow()->isVisible(); }
        bool rightShown() const { return row.getRightArrow()->isVisible(); }

        SegmentRecorder recorder;
        SxScrollingSegmentController row;
    };
} // namespace

TEST(SxScrollingSegmentController, ANarrowRowStaysCentredWithoutArrows)
{
    ScrollingRow scene(300, 2);
    // The scroller's place is a relative expression: half of 300 minus half of the 200 pixels of
    // segments gives x = 50, and the right edge follows at left + 200.
    EXPECT_EQ(sx::boundsExpression(*scene.row.getScroller()),
              "(parent.width / 2) - 100.000000, 0, left + 200.000000, top + parent.height");
    EXPECT_EQ(scene.scrollerBounds(), juce::Rectangle<int>(50, 0, 200, 27));
    // The 200 pixels also fit between the arrow margins (300 - 2 * 30 = 240), so a layout pass
    // keeps the centred bounds and both arrows stay hidden.
    scene.row.resized();
    EXPECT_FALSE(scene.leftShown());
    EXPECT_FALSE(scene.rightShown());
    EXPECT_EQ(scene.scrollerBounds(), juce::Rectangle<int>(50, 0, 200, 27));
    EXPECT_NE(dynamic_cast<SxSegmentLeftButton*>(scene.row.getButtons()[0]), nullptr);
    EXPECT_NE(dynamic_cast<SxSegmentRightButton*>(scene.row.getButtons()[1]), nullptr);
}

// Two segments need 200 pixels, which fit in 250 but not in the 190 left between two 30-pixel
// margins. The first resized() narrows the view but judges the arrows by the view as it was
// before, so nothing shows yet. The second pass sees 200 pixels of content in a 190-pixel view and
// shows the right arrow. The left one stays hidden because the view is still at its start.
TEST(SxScrollingSegmentController, AWideRowShowsItsArrowsFromTheViewLaidOutBefore)
{
    ScrollingRow two(250, 2);
    two.row.resized();
    EXPECT_EQ(two.scrollerBounds(), juce::Rectangle<int>(30, 0, 190, 27));
    EXPECT_FALSE(two.leftShown());
    EXPECT_FALSE(two.rightShown());
    two.row.resized();
    EXPECT_FALSE(two.leftShown());
    EXPECT_TRUE(two.rightShown());

    ScrollingRow five(250, 5);
    // Straight after building, the scroller is as wide as its content, 5 * 100, even though that
    // exceeds the row.
    EXPECT_EQ(five.scrollerBounds().getWidth(), 500);
    five.row.resized();
    EXPECT_EQ(five.scrollerBounds(), juce::Rectangle<int>(30, 0, 190, 27));
    EXPECT_FALSE(five.leftShown());
    EXPECT_FALSE(five.rightShown());
    five.row.resized();
    EXPECT_FALSE(five.leftShown());
    EXPECT_TRUE(five.rightShown());
}

TEST(SxScrollingSegmentController, EveryClickReportsAndArrowsAndSelectionDoNot)
{
    ScrollingRow scene(250, 5);
    auto& row = scene.row;
    // Out of range leaves the selection at 0 here; this row does not move to its last segment as
    // the plain one does.
    row.selectSegment(7);
    EXPECT_EQ(row.getSelectedIndex(), 0);
    row.selectSegment(3);
    EXPECT_EQ(row.getSelectedIndex(), 3);

    // Segment 3 is already selected, yet both clicks count. An owner of this row must therefore
    // cope with repeated reports of the same index.
    row.buttonClicked(row.getButtons()[3]);
    row.buttonClicked(row.getButtons()[3]);
    ASSERT_EQ(scene.recorder.reports.size(), 2u);
    EXPECT_EQ(scene.recorder.reports[1].first, 3);
    EXPECT_EQ(scene.recorder.reports[1].second, &row);

    // Two passes are needed before the right arrow is shown. Arrow clicks then arrive through the
    // same buttonClicked as segment clicks, and must be told apart so that they neither report nor
    // select.
    row.resized();
    row.resized();
    row.buttonClicked(row.getRightArrow());
    row.buttonClicked(row.getLeftArrow());
    EXPECT_EQ(scene.recorder.reports.size(), 2u);
    EXPECT_EQ(row.getSelectedIndex(), 3);

    row.setEnabled(false);
    row.buttonClicked(row.getButtons()[1]);
    EXPECT_EQ(scene.recorder.reports.size(), 2u);
}

TEST(SxScrollingSegmentController, BuildingAgainEmptiesTheRowAndItsSelection)
{
    ScrollingRow scene(250, 2);
    scene.row.selectSegment(1);
    scene.row.addSegment("Wide");
    scene.row.buildButtons();
    ASSERT_EQ(scene.row.getButtons().size(), 3u);
    EXPECT_EQ(scene.row.getSelectedIndex(), 0);
    EXPECT_EQ(scene.row.getNumChildComponents(), 1);

    SxScrollingSegmentController empty;
    empty.setSize(200, 27);
    empty.buildButtons();
    EXPECT_EQ(empty.getSelectedIndex(), -1);
    // No expectation follows: the layout just has to get through a row that has no segments.
    empty.resized();
}

TEST(SxLabelSegmentController, AClickWritesTheIndexThenReportsOnce)
{
    int style = 0;
    ControlRecorder recorder;
    // Binding the recorder to the same int the control writes is what exposes the order of write
    // and report.
    recorder.bound = &style;
    SxLabelSegmentController control("backgroundStyle", "Choose a Background Style", nullptr, false);
    control.setSize(186, 51);
    control.callback = &recorder;
    for (const char* name : { "Image", "Color", "Paper" })
        control.addSegment(name);
    control.buildButtons();
    control.value = &style;

    auto& segments = control.getSegments();
    EXPECT_EQ(segments.getBounds(), juce::Rectangle<int>(8, 20, 178, 27));
    segments.buttonClicked(segments.getButtons()[2]);
    EXPECT_EQ(style, 2);
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], &control);
    // Seeing 2 inside the callback proves that the value was stored first, so an owner may read
    // its variable while handling the report.
    EXPECT_EQ(recorder.valueSeen[0], 2);

    segments.buttonClicked(segments.getButtons()[2]);
    EXPECT_EQ(recorder.senders.size(), 1u);

    style = 1;
    control.update();
    EXPECT_EQ(segments.getSelectedIndex(), 1);
    // A value beyond the last segment selects segment 2 for display, while getLastIndex keeps the
    // raw 7 and the update stays silent.
    style = 7;
    control.update();
    EXPECT_EQ(segments.getSelectedIndex(), 2);
    EXPECT_EQ(control.getLastIndex(), 7);
    EXPECT_EQ(recorder.senders.size(), 1u);
}

TEST(SxLabelSegmentController, WithoutValueOrCallbackItDoesWhatItCan)
{
    ControlRecorder recorder;
    SxLabelSegmentController unbound("style", "Style", nullptr, false);
    unbound.setSize(186, 51);
    unbound.addSegment("A");
    unbound.addSegment("B");
    unbound.buildButtons();
    // Neither a value nor a callback is set at this point, so update() has to manage without both.
    // The later click has a callback but still no int to write to, and is reported all the same.
    unbound.update();
    unbound.callback = &recorder;
    unbound.getSegments().buttonClicked(unbound.getSegments().getButtons()[1]);
    EXPECT_EQ(recorder.senders.size(), 1u);

    int value = 0;
    SxLabelSegmentController silent("style", "Style", &value, false);
    silent.setSize(186, 51);
    silent.addSegment("A");
    silent.addSegment("B");
    silent.buildButtons();
    silent.getSegments().buttonClicked(silent.getSegments().getButtons()[1]);
    EXPECT_EQ(value, 1);
}

TEST(SxLabelSegmentController, BesideItsCaptionTheRowStartsFivePixelsAfterTheText)
{
    SxLabelSegmentController control("style", "Style", nullptr, true);
    control.setSize(240, 27);
    // The caption width depends on the font, so it is measured here rather than fixed. The row
    // takes what remains: 240 less the caption and the gap of 5.
    const int captionWidth = control.getLabel().getRequiredWidth();
    EXPECT_EQ(control.getLabel().getPosition(), juce::Point<int>(0, 3));
    EXPECT_EQ(control.getSegments().getBounds(), juce::Rectangle<int>(captionWidth + 5, 0, 240 - captionWidth - 5, 27));
}
