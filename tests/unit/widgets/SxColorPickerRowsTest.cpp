/*
 * Checks the rows that let a user edit colours through chips, sliders and buttons bound to
 * variables. A test usually calls colorChanged with a chip as sender, then looks at the variable,
 * at the chip and at the sender the owner received. The controls differ in whom they report, the
 * row itself or the chip or button used, and in whether an equal colour counts as a change. Some
 * owners delete the control during the report, so the control must not touch itself afterwards.
 */
#include "SxColorPickerRows.h"
#include "SxColorChipSliders.h"

#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::FakeHost;

namespace
{
    struct ChangeRecorder : SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override
        {
            senders.push_back(sender);
            // Runs after the sender is stored, so a test can react inside the report, for instance
            // by deleting the control.
            if (onChange)
                onChange();
        }
        std::vector<juce::Component*> senders;
        std::function<void()> onChange;
    };

    constexpr PackedColor skyBlue = 0xFACE87FF;
    constexpr PackedColor red = packColor(255, 255, 0, 0);
} // namespace

TEST(SxLabelColorPicker, PlacesCaptionAndChipFromTheRightEdge)
{
    FakeHost host;
    PackedColor colour = red;
    // Positions count from the right edge: the chip begins 24 pixels before it, and the caption
    // ends 3 pixels before the chip. At a width of 120 the caption starts at 120 - 217 = -97,
    // outside the picker.
    for (const int width : { 120, 300 })
    {
        juce::Component parent;
        parent.setSize(width, 100);
        SxLabelColorPicker picker("backgroundColorChip", "Background Color", &colour);
        parent.addAndMakeVisible(picker);

        EXPECT_EQ(picker.getBounds(), juce::Rectangle<int>(0, 0, width, 35));
        EXPECT_EQ(picker.getChip().getBounds(), juce::Rectangle<int>(width - 24, 0, 23, 23));
        EXPECT_EQ(picker.getLabel().getBounds(), juce::Rectangle<int>(width - 217, 0, 190, 23));
        EXPECT_EQ(picker.getLabel().getJustificationType(), juce::Justification::centredRight);
        EXPECT_EQ(picker.getChip().getName(), "backgroundColorChipColor");
        EXPECT_EQ(picker.getChip().getColor(), red) << "the chip starts with the bound colour";
    }
}

TEST(SxLabelColorPicker, WritesReportsAndRefreshesOnlyForANewColour)
{
    FakeHost host;
    PackedColor colour = red;
    SxLabelColorPicker picker("chip", "Colour", &colour);
    ChangeRecorder owner;
    picker.callback = &owner;

    picker.colorChanged(&picker.getChip(), red);
    EXPECT_TRUE(owner.senders.empty()) << "an equal colour reports nothing";

    picker.colorChanged(&picker.getChip(), skyBlue);
    EXPECT_EQ(colour, skyBlue);
    ASSERT_EQ(owner.senders.size(), 1u);
    EXPECT_EQ(owner.senders[0], &picker);
    EXPECT_EQ(picker.getChip().getColor(), skyBlue);

    // Changing the variable behind the picker's back leaves the chip stale until update() rereads
    // it.
    colour = red;
    picker.update();
    EXPECT_EQ(picker.getChip().getColor(), red);
    EXPECT_EQ(owner.senders.size(), 1u) << "update tells nobody";

    auto* owned = new SxLabelColorPicker("chip", "Colour", &colour);
    // The pointer is cleared before the delete, so the check below shows that the report really
    // ran. The variable is red at this point; sending an equal colour would report nothing and
    // leave the picker alive.
    owner.onChange = [&owned] { delete std::exchange(owned, nullptr); };
    owned->callback = &owner;
    owned->colorChanged(&owned->getChip(), skyBlue);
    EXPECT_EQ(owned, nullptr) << "the owner may delete the picker while it reports";
}

TEST(SxColorChipRows, SpreadTheirChipsOverTheWidth)
{
    FakeHost host;
    std::array<PackedColor, 6> colours {};
    auto five = std::make_unique<SxLabelFiveColorPickers>(
        "five", "Five",
        std::array<PackedColor*, 5> { &colours[0], &colours[1], &colours[2], &colours[3], &colours[4] });
    auto six = std::make_unique<SxLabelSixColorPickers>(
        "six", "Six",
        std::array<PackedColor*, 6> { &colours[0], &colours[1], &colours[2], &colours[3], &colours[4], &colours[5] });
    auto seven = std::make_unique<SxLabelSevenColorButton>("seven", "Seven", std::array<juce::Colour, 7> {});

    // The accessor is passed in because some rows offer getChip and another getButton. Size and
    // height on the page are checked here, and just the x positions are returned.
    const auto xsOf = [](int count, auto itemOf)
    {
        std::vector<int> xs;
        for (int i = 0; i < count; ++i)
        {
            juce::Component& item = itemOf(i);
            EXPECT_EQ(item.getY(), 25);
            EXPECT_EQ(item.getWidth(), 23);
            EXPECT_EQ(item.getHeight(), 23);
            xs.push_back(item.getX());
        }
        return xs;
    };

    // The step is 22 for chips 23 wide, so neighbours overlap by one pixel.
    five->setSize(125, 60);
    EXPECT_EQ(xsOf(5, [&](int i) -> juce::Component& { return five->getChip(i); }),
              (std::vector<int> { 11, 33, 55, 77, 99 }));
    six->setSize(298, 60);
    // The first steps are 53, but the last is 51: the sixth chip sits at 274, not at 223 + 53 =
    // 276.
    EXPECT_EQ(xsOf(6, [&](int i) -> juce::Component& { return six->getChip(i); }),
              (std::vector<int> { 11, 64, 117, 170, 223, 274 }));
    // Six gaps of 10 added to the fixed 171 give a step of 23 + 10 = 33.
    seven->setSize(171 + 6 * 10, 60);
    EXPECT_EQ(xsOf(7, [&](int i) -> juce::Component& { return seven->getButton(i); }),
              (std::vector<int> { 11, 44, 77, 110, 143, 176, 209 }));
}

TEST(SxColorChipRows, ChipsWriteTheirOwnColourAndOtherSendersNothing)
{
    FakeHost host;
    std::array<PackedColor, 5> colours {};
    SxLabelFiveColorPickers five("five", "Five", { &colours[0], &colours[1], &colours[2], &colours[3], &colours[4] });
    ChangeRecorder owner;
    five.callback = &owner;

    five.colorChanged(&five.getChip(2), skyBlue);
    EXPECT_EQ(colours, (std::array<PackedColor, 5> { 0, 0, skyBlue, 0, 0 }));
    EXPECT_EQ(five.getChip(2).getColor(), skyBlue);

    // The row itself is not one of its chips, so no variable changes, yet the owner is still told.
    five.colorChanged(&five, red);
    EXPECT_EQ(colours, (std::array<PackedColor, 5> { 0, 0, skyBlue, 0, 0 }));
    EXPECT_EQ(owner.senders, (std::vector<juce::Component*> { &five, &five })) << "still reported";

    SxLabelSevenColorButton seven("seven", "Seven", {});
    seven.callback = &owner;
    dynamic_cast<juce::Button&>(seven.getButton(4)).triggerClick();
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_EQ(owner.senders.back(), &seven.getButton(4)) << "the seven report the clicked button";
}

TEST(SxColorChipSelectionSlider, StartsSkyBlueAndReportsEvenAnEqualColour)
{
    FakeHost host;
    PackedColor colour = red;
    SxColorChipSelectionSlider row("lightColor", nullptr, "Light", &colour);
    ChangeRecorder owner;
    row.callback = &owner;

    // The chip ignores the bound red at construction; it shows the variable's colour only after a
    // refresh.
    EXPECT_EQ(row.chip->getColor(), skyBlue);
    EXPECT_EQ(row.chip->getName(), "lightColorColor");

    // The variable is already red, and the owner is told even so, unlike with SxLabelColorPicker.
    row.colorChanged(row.chip, red);
    EXPECT_EQ(owner.senders, std::vector<juce::Component*> { &row });
    EXPECT_EQ(row.chip->getColor(), red) << "the report refreshed the chip";

    auto* owned = new SxColorChipSelectionSlider("lightColor", nullptr, "Light", &colour);
    owned->callback = &owner;
    owner.onChange = [&owned] { delete std::exchange(owned, nullptr); };
    owned->colorChanged(owned->chip, skyBlue);
    EXPECT_EQ(owned, nullptr);
    // The new colour was stored before the report that deleted the row.
    EXPECT_EQ(colour, skyBlue);
}

TEST(SxColorChipSliders, RouteReportsToTheirVariables)
{
    FakeHost host;
    PackedColor first = 0, second = 0;
    SxLabelSliderDualColorPickerRoundSlider dual("item", nullptr, "Item", &first, &second);
    ChangeRecorder owner;
    dual.callback = &owner;
    SxColorPicker neither("itemChip", juce::Colours::white, juce::Colours::white);

    struct Case
    {
        juce::Component* sender;
        PackedColor expectedFirst, expectedSecond;
    };
    // The cases build on one another: red goes to the second variable, then sky blue to the first.
    // The last sender belongs to neither, so the second variable must keep its red.
    const Case cases[] = { { dual.secondChip, 0, red }, { dual.firstChip, skyBlue, red }, { &neither, skyBlue, red } };
    PackedColor next = red;
    for (const auto& c : cases)
    {
        dual.colorChanged(c.sender, next);
        EXPECT_EQ(first, c.expectedFirst) << c.sender->getName();
        EXPECT_EQ(second, c.expectedSecond) << c.sender->getName();
        EXPECT_EQ(owner.senders.back(), c.sender) << "the sender is reported";
        next = skyBlue;
    }
    EXPECT_EQ(owner.senders.size(), 3u);

    PackedColor a = 0, b = 0;
    SxTwoColorChipSelectionSlider two("two", nullptr, &a, &b);
    two.callback = &owner;
    two.colorChanged(two.secondChip, red);
    // An unknown sender leaves both variables alone, but this control still reports, and it names
    // itself rather than the chip.
    two.colorChanged(&neither, skyBlue);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, red);
    EXPECT_EQ(owner.senders.back(), &two);
}

TEST(SxColorChipSliders, UpdateRereadsEverySliderAndChip)
{
    FakeHost host;
    // These floats hide the file's packed colour constant of the same name within this test.
    float red = 10.0f, green = 20.0f, blue = 30.0f;
    SxRGBSlider rgb("rgb", nullptr);
    rgb.innerSlider->boundFloat = &red;
    rgb.bindGreen(&green);
    rgb.bindBlue(&blue);
    // The sliders were bound after construction, so their values are read from the variables here.
    // The numbers used in this test are exact in float, which allows plain equality.
    rgb.update();
    EXPECT_EQ(rgb.innerSlider->getValue(), 10.0);
    EXPECT_EQ(rgb.greenSlider->getValue(), 20.0);
    EXPECT_EQ(rgb.blueSlider->getValue(), 30.0);

    PackedColor colour = skyBlue;
    float strength = 0.25f, second = 0.75f;
    SxColorChipDualSelectionSlider dual("dual", nullptr, &colour);
    dual.innerSlider->boundFloat = &strength;
    dual.secondSlider->boundFloat = &second;
    dual.update();
    EXPECT_EQ(dual.innerSlider->getValue(), 0.25);
    EXPECT_EQ(dual.secondSlider->getValue(), 0.75);
    EXPECT_EQ(dual.chip->getColor(), skyBlue);
    dual.setEnabledWithLook(false);
    EXPECT_FALSE(dual.secondSlider->isEnabled());
    EXPECT_FALSE(dual.innerSlider->isEnabled());
}

TEST(SxColorButton, MovesItsChannelsWhenHoveredOrPressedUnlessItsOutlineIsTransparent)
{
    SxColorButton button("history0", juce::Colour(255, 60, 0), juce::Colours::white, true);
    button.setSize(23, 23);
    using testing_support::pixelNear;
    using testing_support::snapshotOf;

    struct Case
    {
        juce::Button::ButtonState state;
        juce::Colour centre;
    };
    // Hovering moves the channels by -40, +50 and +90, so (255, 60, 0) becomes (215, 110, 90).
    // Pressing moves them by -90, +90 and +90, giving (165, 150, 90).
    const Case cases[] = { { juce::Button::buttonNormal, juce::Colour(255, 60, 0) },
                           { juce::Button::buttonOver, juce::Colour(215, 110, 90) },
                           { juce::Button::buttonDown, juce::Colour(165, 150, 90) } };
    for (const auto& c : cases)
    {
        button.setState(c.state);
        const auto image = snapshotOf(button);
        EXPECT_TRUE(pixelNear(image, 11, 11, c.centre)) << c.state;
        // The frame has two rings, the outline colour at the edge and black inside it, and neither
        // changes with the state.
        EXPECT_TRUE(pixelNear(image, 0, 11, juce::Colours::white)) << c.state;
        EXPECT_TRUE(pixelNear(image, 1, 11, juce::Colours::black)) << c.state;
    }

    button.outlineColour = juce::Colours::transparentBlack;
    // The loop left the button pressed, so the idle state has to be set again before the unframed
    // fill is checked.
    button.setState(juce::Button::buttonNormal);
    EXPECT_TRUE(pixelNear(snapshotOf(button), 0, 11, juce::Colour(255, 60, 0))) << "idle: the fill, unframed";
    button.setState(juce::Button::buttonOver);
    EXPECT_TRUE(pixelNear(snapshotOf(button), 11, 11, juce::Colours::transparentBlack)) << "hovered: nothing";
}
