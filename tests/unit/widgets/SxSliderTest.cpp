/*
 * Drives the slider widgets through their public members and checks the text they show, the
 * variables they write, their layout and their painted pixels. A bound variable works in two
 * directions: setValue() with a notification stores into it, and update() loads the slider from it
 * without storing. Most composite rows are allocated with new and added to a local panel that
 * gives their bounds a size; deleteChildrenLastFirst ends those tests because a JUCE parent does
 * not own its children. Button clicks travel through the message loop, so click checks pump it
 * first.
 */
#include "SxSlider.h"
#include "GuiHarness.h"
#include "SxComponentTree.h"
#include "SxLabelSliderPro.h"
#include "SxSliderComposites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using testing_support::pixelNear;
using testing_support::snapshotOf;

namespace
{
    // Counts notifications so that a test can prove none were sent, which comparing the slider's
    // value alone would not show.
    struct ValueChangeCounter : juce::Slider::Listener
    {
        void sliderValueChanged(juce::Slider* slider) override
        {
            ++changes;
            lastSlider = slider;
        }
        int changes = 0;
        juce::Slider* lastSlider = nullptr;
    };

    struct ClickRecorder : SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override { names.add(sender->getName()); }
        juce::StringArray names;
    };
} // namespace

TEST(SxSliderBase, ShowsAndReadsValueText)
{
    SxSliderBase slider("strength");
    slider.setRange(0.0, 1.0);

    // With the range 0 to 1 the text is the value times 100 as a whole number, halves going to the
    // even one: 0.125 is 12.5 and shows 12, while 0.135 is about 13.5 and shows 14.
    const std::pair<double, const char*> shown[] = { { 0.5, "50" }, { 0.125, "12" }, { 0.135, "14" }, { 1.0, "100" } };
    for (const auto& [value, text] : shown)
        EXPECT_EQ(slider.getTextFromValue(value), text) << value;

    // Reading skips leading blanks and plus signs, takes digits up to the first other character
    // and divides by 100, so 12abc gives 0.12. Text with no number in front gives 0.
    const std::pair<const char*, double> typed[] = { { "75", 0.75 }, { "+ 40", 0.4 },   { "12abc", 0.12 },
                                                     { "abc", 0.0 }, { "  ++5", 0.05 }, { "", 0.0 } };
    for (const auto& [text, value] : typed)
        EXPECT_DOUBLE_EQ(slider.getValueFromText(text), value) << text;

    slider.setTextValueSuffix("%");
    EXPECT_EQ(slider.getTextFromValue(0.3), "30%");
    EXPECT_DOUBLE_EQ(slider.getValueFromText("30%"), 0.3);

    // The percent form depends on the range: with an end of 2.99 the value 1.5 shows as 150, but
    // at 3.0 it becomes a plain whole number, and typed text is no longer divided by 100.
    slider.setRange(0.0, 2.99);
    EXPECT_EQ(slider.getTextFromValue(1.5), "150%");
    slider.setRange(0.0, 3.0);
    EXPECT_EQ(slider.getTextFromValue(1.5), "2%") << "halves go to the even neighbour";
    EXPECT_DOUBLE_EQ(slider.getValueFromText("2"), 2.0);
}

TEST(SxSliderBase, WritesAndRereadsBoundVariables)
{
    SxSliderBase slider("level");
    // The range has to reach past both ends of a byte; otherwise the slider itself would limit 300
    // and -1 and the byte's own clamping would go untested.
    slider.setRange(-10.0, 400.0);
    std::uint8_t byte = 7;
    float value = 0.0f;
    slider.boundByte = &byte;
    slider.boundFloat = &value;

    // The byte loses the fraction and is held to 0 to 255, while the float bound to the same
    // slider keeps the full value, 200.9 or -1.
    const std::pair<double, int> cases[] = { { 200.9, 200 }, { 300.0, 255 }, { -1.0, 0 }, { 12.0, 12 } };
    for (const auto& [set, stored] : cases)
    {
        slider.setValue(set, juce::sendNotificationSync);
        EXPECT_EQ(byte, stored) << set;
        EXPECT_FLOAT_EQ(value, static_cast<float>(set));
    }

    // Two different values show which variable update() prefers. The float staying at 3.5 also
    // proves that loading does not run the storing path, which would have written 9 into it.
    value = 3.5f;
    byte = 9;
    slider.update();
    EXPECT_DOUBLE_EQ(slider.getValue(), 9.0) << "the byte wins";
    EXPECT_FLOAT_EQ(value, 3.5f) << "update writes nothing back";
}

TEST(SxSliderBase, UpdateWithNothingBoundLeavesTheSliderAlone)
{
    SxSliderBase slider("unbound");
    slider.setRange(0.0, 1.0);
    slider.setValue(0.3, juce::dontSendNotification);
    ValueChangeCounter counter;
    slider.addListener(&counter);
    slider.update();
    // A change sent asynchronously would reach the listener only through the message loop, so a
    // count of 0 means something only after pumping.
    testing_support::pumpFor(50);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.3);
    EXPECT_EQ(counter.changes, 0);
}

TEST(SxSliderLookAndFeel, DrawsTheTrackAndTheThumb)
{
    juce::Component parent;
    parent.setSize(200, 20);
    SxSliderBase slider("drawn");
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange(0.0, 1.0);
    slider.setValue(0.5, juce::dontSendNotification);
    slider.setBounds(0, 0, 200, 20);
    parent.addAndMakeVisible(slider);

    // The track is 2 pixels high at mid-height - 2; the thumb (19 x 19) is
    // centred at x 100 (9 pixels of indent either side), y 10.
    const int trackY = 8;
    const juce::Colour grey(142, 144, 143);
    const juce::Image enabled = snapshotOf(slider);
    for (const int y : { trackY, trackY + 1 })
    {
        EXPECT_TRUE(pixelNear(enabled, 30, y, juce::Colour(79, 195, 212)));
        EXPECT_TRUE(pixelNear(enabled, 170, y, juce::Colour(168, 173, 176)));
    }
    EXPECT_TRUE(pixelNear(enabled, 30, trackY - 1, juce::Colours::transparentBlack, 0));
    EXPECT_TRUE(pixelNear(enabled, 30, trackY + 2, juce::Colours::transparentBlack, 0));
    // Row 12 lies below the two track rows but inside the thumb, so this pixel shows the thumb
    // alone.
    EXPECT_TRUE(pixelNear(enabled, 99, 12, grey));

    parent.setEnabled(false);
    const juce::Image disabled = snapshotOf(slider);
    EXPECT_TRUE(pixelNear(disabled, 30, trackY, juce::Colour(28, 112, 131)));
    EXPECT_TRUE(pixelNear(disabled, 170, trackY, juce::Colour(115, 120, 122)));
    // Disabling darkens the track but draws the thumb at half opacity, alpha 128 of 255. JUCE
    // returns the pixel's colour with the alpha divided out, so red and green still compare with
    // the opaque grey.
    const juce::Colour half = disabled.getPixelAt(99, 12);
    EXPECT_NEAR(half.getAlpha(), 128, 2);
    EXPECT_NEAR(half.getRed(), grey.getRed(), 3);
    EXPECT_NEAR(half.getGreen(), grey.getGreen(), 3);
}

TEST(SxSlider, StartsAtHalfWithoutWritingAndReportsTheInnerSlider)
{
    SxSlider row("tileSize", nullptr);
    float bound = 0.9f;
    row.innerSlider->boundFloat = &bound;
    EXPECT_DOUBLE_EQ(row.innerSlider->getValue(), 0.5);
    EXPECT_FLOAT_EQ(bound, 0.9f);
    EXPECT_EQ(row.innerSlider->getName(), "tileSize");
    EXPECT_DOUBLE_EQ(row.innerSlider->getInterval(), 0.01);

    row.update();
    EXPECT_NEAR(row.innerSlider->getValue(), 0.9, 1e-6);
}

TEST(SxLabelSlider, LayoutLabelPutsTheSliderAfterTheCaptionText)
{
    // The empty caption is the lower limit: its text is 0 wide, so layoutLabel() leaves the slider
    // at x 5, where it started.
    for (const juce::String caption : { "Strength", "" })
    {
        juce::Component panel;
        panel.setSize(300, 44);
        auto* row = new SxLabelSlider("strengthSlider", nullptr, caption);
        panel.addAndMakeVisible(row);
        EXPECT_EQ(row->getWidth(), 300);
        EXPECT_EQ(row->innerSlider->getBounds(), juce::Rectangle<int>(5, 10, 295, 34));

        row->layoutLabel();
        const int textWidth = static_cast<int>(juce::Font(12.0f).getStringWidthFloat(caption));
        EXPECT_EQ(row->innerSlider->getX(), textWidth + 5) << caption;
        EXPECT_EQ(row->innerSlider->getRight(), 300);
        EXPECT_EQ(row->label->getPosition(), juce::Point<int>(0, 5));
        deleteChildrenLastFirst(panel);
    }
}

TEST(SxLabelSliderButton, ReportsTheButtonOnlyWithACallbackAndNeverOnSliderMoves)
{
    juce::Component panel;
    panel.setSize(300, 23);
    auto* row = new SxLabelSliderButton("tileRotationSlider", "Rotation Shift", "Apply");
    panel.addAndMakeVisible(row);
    EXPECT_EQ(row->button->getName(), "tileRotationSliderButton");
    EXPECT_EQ(row->button->getBounds(), juce::Rectangle<int>(245, 2, 50, 21));
    EXPECT_EQ(row->innerSlider->getX(), 80);

    ClickRecorder recorder;
    // triggerClick() only posts the click. Pumping uses it up while no callback is set; a click
    // still waiting would reach the recorder attached below and spoil the later counts.
    row->button->triggerClick();
    testing_support::pumpFor(50);
    EXPECT_TRUE(recorder.names.isEmpty()) << "no callback set";

    row->controlChangedCallback = &recorder;
    float bound = 0.0f;
    row->innerSlider->boundFloat = &bound;
    row->innerSlider->setValue(0.8, juce::sendNotificationSync);
    testing_support::pumpFor(50);
    EXPECT_TRUE(recorder.names.isEmpty());
    EXPECT_FLOAT_EQ(bound, 0.8f);

    row->button->triggerClick();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return recorder.names.size() == 1; }));
    EXPECT_EQ(recorder.names[0], "tileRotationSliderButton");
    deleteChildrenLastFirst(panel);
}

TEST(SxLabelThreeSliders, LaysOutThreeSlidersAndActsOnAll)
{
    juce::Component panel;
    panel.setSize(300, 44);
    auto* row = new SxLabelThreeSliders("crease", &panel, "Width", "Depth", "Angle");
    panel.addAndMakeVisible(row);

    EXPECT_TRUE(sx::boundsExpression(*row->secondSlider).contains("\t"));
    // The three share the 300 pixels as 5 to 105, 105 to 200 and 200 to 300, so the middle one is
    // 95 wide.
    EXPECT_EQ(row->secondSlider->getBounds(), juce::Rectangle<int>(105, 10, 95, 34));
    EXPECT_EQ(row->innerSlider->getBounds(), juce::Rectangle<int>(5, 10, 100, 34));
    EXPECT_EQ(row->thirdSlider->getBounds(), juce::Rectangle<int>(200, 10, 100, 34));
    EXPECT_EQ(row->secondLabel->getX(), 100);

    float first = 0.1f, second = 0.2f, third = 0.3f;
    row->innerSlider->boundFloat = &first;
    row->secondSlider->boundFloat = &second;
    row->thirdSlider->boundFloat = &third;
    row->update();
    EXPECT_NEAR(row->innerSlider->getValue(), 0.1, 1e-6);
    EXPECT_NEAR(row->secondSlider->getValue(), 0.2, 1e-6);
    EXPECT_NEAR(row->thirdSlider->getValue(), 0.3, 1e-6);

    row->setEnabledWithLook(false);
    EXPECT_FALSE(row->innerSlider->isEnabled());
    EXPECT_FALSE(row->secondSlider->isEnabled());
    EXPECT_FALSE(row->thirdSlider->isEnabled());
    deleteChildrenLastFirst(panel);
}

TEST(SxLabelSliderPro, NumberRangeFollowsTheSliderRange)
{
    SxLabelSliderPro row("textureStrengthSlider", nullptr, "Texture");
    EXPECT_EQ(row.getNumberBox()->getNumberLabel()->getText(), "+0");

    row.setRange(0.0, 1.0, 0.01);
    EXPECT_EQ(row.getNumberBox()->getMinimum(), 0);
    EXPECT_EQ(row.getNumberBox()->getMaximum(), 100);
    // The step of 0.01 given to setRange() does not reach the inner slider, which reports 0 and so
    // does not snap 0.125 to a step.
    EXPECT_DOUBLE_EQ(row.innerSlider->getInterval(), 0.0);
    row.setValue(0.125, juce::dontSendNotification);
    // Half a percent goes up here, 12.5 to 13, whereas SxSliderBase shows the same value as 12.
    EXPECT_EQ(row.getNumberBox()->getNumberLabel()->getText(), "13");

    row.setRange(0.0, 0.5, 0.01);
    EXPECT_EQ(row.getNumberBox()->getMaximum(), 50);

    row.setRange(-20.0, 40.0, 1.0);
    EXPECT_FALSE(row.isPercentMode());
    EXPECT_EQ(row.getNumberBox()->getMinimum(), -20);
    EXPECT_EQ(row.getNumberBox()->getMaximum(), 40);
    row.setValue(12.7, juce::dontSendNotification);
    EXPECT_EQ(row.getNumberBox()->getNumberLabel()->getText(), "12");

    // Ends beyond what an int holds are held at its ends, never wrapped.
    row.setNumberRange(-1e12, 1e12, false);
    EXPECT_EQ(row.getNumberBox()->getMinimum(), std::numeric_limits<int>::min());
    EXPECT_EQ(row.getNumberBox()->getMaximum(), std::numeric_limits<int>::max());
    // The third argument turns on the scaling by 100. 1e8 alone fits an int but 1e10 does not, so
    // the limit has to be applied to the scaled number.
    row.setNumberRange(0.0, 1e8, true);
    EXPECT_EQ(row.getNumberBox()->getMaximum(), std::numeric_limits<int>::max());
    row.setValue(5e9, juce::dontSendNotification);
    EXPECT_EQ(row.getNumberBox()->getNumberLabel()->getText(), juce::String(std::numeric_limits<int>::max()));
}

TEST(EditableNumber, ReadsTypedTextAsStrtolAndClamps)
{
    EditableNumber box("+0", nullptr);
    box.setLimits(0.0, 100.9);
    // Parsing comes first and limiting second: -5 is read as negative and then raised to 0, and
    // 500 drops to 100 because the limit of 100.9 loses its fraction. Reading stops at the first
    // character that is not a digit, so 7- gives 7.
    const std::pair<const char*, int> cases[] = { { "-5", 0 }, { "75", 75 }, { "500", 100 }, { "+42", 42 },
                                                  { "", 0 },   { "+-3", 0 }, { "7-", 7 } };
    for (const auto& [text, value] : cases)
    {
        box.getEditor()->setText(text, false);
        EXPECT_EQ(box.getClampedValue(), value) << text;
    }
}

TEST(SxSliderComposites, UnusedRowsKeepTheLabelledLayoutAndReportTheirButtons)
{
    juce::Component panel;
    panel.setSize(300, 80);
    auto* round = new SxLabelRoundSlider("round", &panel);
    auto* negative = new SxNegativeToOneLabelSlider("negative", &panel);
    auto* blackAndWhite = new SxBlackAndWhiteButtonSlider("blackAndWhite", &panel);
    auto* two = new SxLabelTwoSliders("two", &panel, "Two");
    for (auto* row : std::initializer_list<SxSlider*> { round, negative, blackAndWhite, two })
        panel.addAndMakeVisible(row);

    for (auto* row : { static_cast<SxSlider*>(round), static_cast<SxSlider*>(negative) })
    {
        EXPECT_EQ(row->getHeight(), 44);
        EXPECT_EQ(row->innerSlider->getBounds(), juce::Rectangle<int>(5, 10, 295, 34));
    }
    EXPECT_EQ(blackAndWhite->button->getName(), "blackAndWhiteButton");
    EXPECT_LE(blackAndWhite->innerSlider->getRight(), blackAndWhite->button->getX());

    ClickRecorder recorder;
    // This click has to be used up before the recorder is attached, or it would be counted with
    // the second one.
    blackAndWhite->button->triggerClick();
    testing_support::pumpFor(50);
    EXPECT_TRUE(recorder.names.isEmpty());
    blackAndWhite->controlChangedCallback = &recorder;
    blackAndWhite->button->triggerClick();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return recorder.names.size() == 1; }));
    EXPECT_EQ(recorder.names[0], "blackAndWhiteButton");

    float first = 0.25f, second = 0.75f;
    two->innerSlider->boundFloat = &first;
    two->secondSlider->boundFloat = &second;
    two->update();
    EXPECT_NEAR(two->innerSlider->getValue(), 0.25, 1e-6);
    EXPECT_NEAR(two->secondSlider->getValue(), 0.75, 1e-6);
    two->setEnabledWithLook(false);
    EXPECT_FALSE(two->innerSlider->isEnabled());
    EXPECT_FALSE(two->secondSlider->isEnabled());
    deleteChildrenLastFirst(panel);
}
