/*
 * Paints the picture buttons and the round rectangle button into images and compares single pixels
 * with the colour and alpha expected for each state. The slice tests fill a TestImageStore with
 * six solid pictures before they build a button, so a sampled pixel tells which slice was drawn
 * there and how opaque it was. States are forced with setState instead of mouse events. A snapshot
 * does not follow later changes, so a new one is taken after each change of state. The label tests
 * read the child component directly.
 */
#include "GuiHarness.h"
#include "SxRightArrowThreeImageButton.h"
#include "SxRoundRectangleButton.h"
#include "SxThreeImageButton.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;

namespace
{
    // Solid slices: each of the six in its own colour.
    const juce::Colour outlineLeft(200, 40, 40), outlineCentre(40, 200, 40), outlineRight(40, 40, 200);
    // Outline colours have one strong channel and filled colours two, so a slice drawn in the
    // wrong place or from the wrong set cannot pass for another.
    const juce::Colour filledLeft(220, 220, 40), filledCentre(220, 40, 220), filledRight(40, 220, 220);

    // The picture is 12 wide and the tests expect caps 6 wide on the button, half the picture's
    // width.
    juce::Image slice(juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 12, 54, true);
        // The temporary Graphics ends with this statement, so the drawing is finished before the
        // image is returned.
        juce::Graphics(image).fillAll(colour);
        return image;
    }

    void putSlices(testing_support::TestImageStore& store)
    {
        store.putUIImage("Button_Cyan_Left", slice(outlineLeft));
        store.putUIImage("Button_Cyan_Center", slice(outlineCentre));
        store.putUIImage("Button_Cyan_Right", slice(outlineRight));
        store.putUIImage("Button_Cyan_Left_Active", slice(filledLeft));
        store.putUIImage("Button_Cyan_Center_Active", slice(filledCentre));
        store.putUIImage("Button_Cyan_Right_Active", slice(filledRight));
    }

    // Left cap, centre and right cap of a 100 x 23 button in these colours at this alpha.
    testing::AssertionResult showsSlices(juce::Component& button, juce::Colour left, juce::Colour centre,
                                         juce::Colour right, juce::uint8 alpha)
    {
        // One snapshot serves all three samples, so they describe the same painting.
        const juce::Image shot = snapshotOf(button);
        // On a button 100 wide the caps cover columns 0 to 5 and 94 to 99, so 2 and 97 lie well
        // inside them and 50 lies in the centre.
        for (const auto& [x, colour] : { std::pair<int, juce::Colour> { 2, left }, { 50, centre }, { 97, right } })
        {
            auto result = pixelNear(shot, x, 2, colour.withAlpha(alpha)); // above the caption
            // Stops at the first wrong slice and adds its x, since three slices share one
            // assertion at the call site.
            if (!result)
                return result << " at x " << x;
        }
        return testing::AssertionSuccess();
    }

    // The product is 229.5 and the fraction is dropped.
    constexpr juce::uint8 idleAlpha = 229; // 0.9 of 255
} // namespace

// Unselected, hovering keeps the outline slices and only makes them opaque, while pressing swaps
// in the filled slices at the idle alpha. Once selected, the button is filled and opaque in all
// three states.
TEST(SxThreeImageButton, ShowsTheSlicesOfEachState)
{
    testing_support::TestImageStore store;
    putSlices(store);
    SxThreeImageButton button("doneButton", "Done");
    button.setSize(100, 23);

    EXPECT_TRUE(showsSlices(button, outlineLeft, outlineCentre, outlineRight, idleAlpha));
    button.setState(juce::Button::buttonDown);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, idleAlpha));
    button.setState(juce::Button::buttonOver);
    EXPECT_TRUE(showsSlices(button, outlineLeft, outlineCentre, outlineRight, 255));

    button.setSelected(true);
    button.setState(juce::Button::buttonNormal);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, 255));
    button.setState(juce::Button::buttonOver);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, 255));
    button.setState(juce::Button::buttonDown);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, 255));
    // Selection is taken off first, because a selected button shows the filled slices. The last
    // state forced was down, which would also show them on an enabled button, so the outline look
    // below can only come from disabling.
    button.setSelected(false);

    button.setEnabled(false); // a disabled button shows the idle look whatever its state
    EXPECT_TRUE(showsSlices(button, outlineLeft, outlineCentre, outlineRight, idleAlpha));
}

// Enablement can change on the button itself or through a parent, and the look has to follow both
// ways.
TEST(SxThreeImageButton, ActiveLookFollowsEnablementHoweverItIsChanged)
{
    testing_support::TestImageStore store;
    putSlices(store);
    juce::Component parent;
    SxThreeImageButton button("applyButton", "Apply");
    parent.addAndMakeVisible(button);
    button.setSize(100, 23);
    // The active look differs from selection: the idle button shows the filled slices, but at
    // alpha 229 and not at 255.
    button.setUsesActiveLook(true);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, idleAlpha));

    // Component::setEnabled is not virtual, so a call through the base pointer bypasses a function
    // of that name in the button class. The look must therefore depend on the enablement itself
    // and not on that call.
    juce::Component* asComponent = &button;
    asComponent->setEnabled(false);
    EXPECT_TRUE(showsSlices(button, outlineLeft, outlineCentre, outlineRight, idleAlpha));
    asComponent->setEnabled(true);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, idleAlpha));

    // The button's own enabled flag stays set here. JUCE counts a component as disabled while a
    // parent is, and tells the children when that changes.
    parent.setEnabled(false);
    EXPECT_TRUE(showsSlices(button, outlineLeft, outlineCentre, outlineRight, idleAlpha));
    parent.setEnabled(true);
    EXPECT_TRUE(showsSlices(button, filledLeft, filledCentre, filledRight, idleAlpha));
    parent.removeChildComponent(&button);
}

TEST(SxThreeImageButton, SliceGeometryAndMissingSlices)
{
    testing_support::TestImageStore store;
    putSlices(store);
    {
        SxThreeImageButton button("doneButton", "Done");
        button.setSize(100, 23);
        // The columns sampled below come in pairs on both sides of each seam, 5 and 6, then 93 and
        // 94, so a cap one pixel too wide or too narrow fails. Rows 0 and 22 are the first and
        // last of the 23.
        const juce::Image shot = snapshotOf(button);
        // Caps 0..6 and 94..100, the centre 6..94, all 23 high.
        for (const auto& [x, colour] : { std::pair<int, juce::Colour> { 0, outlineLeft },
                                         { 5, outlineLeft },
                                         { 6, outlineCentre },
                                         { 93, outlineCentre },
                                         { 94, outlineRight },
                                         { 99, outlineRight } })
        {
            EXPECT_TRUE(pixelNear(shot, x, 0, colour.withAlpha(idleAlpha))) << x;
            EXPECT_TRUE(pixelNear(shot, x, 22, colour.withAlpha(idleAlpha))) << x;
        }
    }

    // A default juce::Image is invalid and takes the place of the slice stored before. The button
    // below is built afterwards, with no text, so the samples at mid height meet no letters.
    store.putUIImage("Button_Cyan_Center", {});
    store.putUIImage("Button_Cyan_Left", {});
    SxThreeImageButton button("closeButton", "");
    button.setSize(100, 23);
    const juce::Image shot = snapshotOf(button);
    EXPECT_TRUE(pixelNear(shot, 2, 11, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(shot, 50, 11, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(shot, 97, 11, outlineRight.withAlpha(idleAlpha)));
    // The geometry comes from the outline slices: without an outline left cap
    // the pressed centre starts at 0 and covers the pressed left cap.
    button.setState(juce::Button::buttonDown);
    EXPECT_TRUE(pixelNear(snapshotOf(button), 2, 11, filledCentre.withAlpha(idleAlpha)));
}

TEST(SxThreeImageButton, LabelOnlyWithText)
{
    testing_support::TestImageStore store;
    SxThreeImageButton untitled("closeButton", "");
    EXPECT_EQ(untitled.getLabel(), nullptr);
    EXPECT_EQ(untitled.getNumChildComponents(), 0);

    SxThreeImageButton titled("doneButton", "Done");
    titled.setSize(92, 23);
    juce::Label* label = titled.getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParentComponent(), &titled);
    EXPECT_EQ(label->getName(), "doneButtonlabel");
    EXPECT_EQ(label->getText(), "Done");
    EXPECT_EQ(label->getBounds(), titled.getLocalBounds());
    EXPECT_EQ(label->findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));
    // Both start as true, so the checks pass only if the call writes false. The label covers the
    // whole button and would otherwise take the clicks meant for it.
    bool takesClicks = true, childrenTakeClicks = true;
    label->getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_FALSE(takesClicks);
    EXPECT_FALSE(childrenTakeClicks);
    // A second size shows that the label is laid out again on each resize and not just placed
    // once.
    titled.setSize(120, 30);
    EXPECT_EQ(label->getBounds(), titled.getLocalBounds());
}

// The store gets no slices here, so everything around the arrow stays transparent and the arrow's
// edges can be sampled.
TEST(SxRightArrowThreeImageButton, ArrowAtHalfSizeNearTheRightEdge)
{
    testing_support::TestImageStore store;
    const juce::Colour arrow(250, 250, 250), pressedArrow(10, 10, 10);
    SxRightArrowThreeImageButton button("nextButton", "");
    button.setSize(100, 24);
    button.arrowImage = juce::Image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics(button.arrowImage).fillAll(arrow);
    button.pressedArrowImage = juce::Image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics(button.pressedArrowImage).fillAll(pressedArrow);

    // 10 x 10 at (100 - 10 - 5, (24 - 10) / 2) = (85, 7).
    juce::Image shot = snapshotOf(button);
    // The arrow covers columns 85 to 94 and rows 7 to 16. The samples are one pixel in from the
    // top left corner and the very last pixel at the bottom right; columns 83 and 97 lie just
    // outside.
    EXPECT_TRUE(pixelNear(shot, 86, 8, arrow));
    EXPECT_TRUE(pixelNear(shot, 94, 16, arrow));
    EXPECT_TRUE(pixelNear(shot, 83, 12, juce::Colours::transparentBlack));
    EXPECT_TRUE(pixelNear(shot, 97, 12, juce::Colours::transparentBlack));
    button.setState(juce::Button::buttonDown);
    EXPECT_TRUE(pixelNear(snapshotOf(button), 90, 12, pressedArrow));
    button.setState(juce::Button::buttonNormal);
    button.setEnabled(false);
    // A disabled arrow keeps its normal colour at about half alpha, and the tolerance of 3 leaves
    // room for rounding while blending.
    EXPECT_TRUE(pixelNear(snapshotOf(button), 90, 12, arrow.withAlpha(static_cast<juce::uint8>(128)), 3));
}

namespace
{
    // The top bar's "Apply to Photo" button.
    std::unique_ptr<SxRoundRectangleButton> savePhotoButton(const juce::String& text)
    {
        // The four colours are, in order, the border, the pressed border, the fill and the pressed
        // fill. packColor takes alpha first, so 255, 79, 195, 212 is the opaque border that the
        // tests compare with.
        auto button = std::make_unique<SxRoundRectangleButton>(
            "savePhotoButton", text, "Apply the style to the photo", 0, packColor(255, 79, 195, 212),
            packColor(255, 129, 129, 129), packColor(255, 39, 39, 39), packColor(255, 49, 49, 49));
        button->setSize(130, 24);
        return button;
    }

    // Coverage 0 gives the fill and 1 the line. Half of border (79, 195, 212) over fill 39 gives
    // about (59, 117, 125).
    juce::Colour mix(juce::Colour fill, juce::Colour line, float coverage)
    {
        return fill.interpolatedWith(line, coverage);
    }
} // namespace

TEST(SxRoundRectangleButton, FillAndOutlineOfEachState)
{
    const juce::Colour border(79, 195, 212), pressedBorder(129, 129, 129);
    const juce::Colour fill(39, 39, 39), pressedFill(49, 49, 49);
    // Without text no label lies over the centre pixel, which then shows the bare fill.
    auto button = savePhotoButton("");
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 12, fill));
    // A line centred on the edge has half its width inside the button: 1.0 covers 0.5 of the
    // outermost pixel, and the pressed line of 1.5 covers 0.75 of it.
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 0, mix(fill, border, 0.5f), 3)); // a 1.0 line on the edge
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 0, 12, mix(fill, border, 0.5f), 3));

    button->setState(juce::Button::buttonOver); // hovering shows nothing new
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 12, fill));
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 0, mix(fill, border, 0.5f), 3));

    button->setState(juce::Button::buttonDown);
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 12, pressedFill));
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 0, mix(pressedFill, pressedBorder, 0.75f), 3)); // 1.5 line

    button->setState(juce::Button::buttonNormal);
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 65, 0, mix(fill, border, 0.5f), 3));
}

TEST(SxRoundRectangleButton, NamedByIdWithALabelOnlyForText)
{
    auto untitled = savePhotoButton("");
    EXPECT_EQ(untitled->getComponentID(), "savePhotoButton");
    EXPECT_EQ(untitled->getLabel(), nullptr);
    EXPECT_EQ(untitled->getNumChildComponents(), 0);

    auto titled = savePhotoButton("Apply to Photo");
    EXPECT_EQ(titled->getComponentID(), "savePhotoButton");
    EXPECT_EQ(titled->getTooltip(), "Apply the style to the photo");
    ASSERT_NE(titled->getLabel(), nullptr);
    EXPECT_EQ(titled->getLabel()->getName(), "savePhotoButtonlabel");
    EXPECT_EQ(titled->getLabel()->getText(), "Apply to Photo");
    EXPECT_EQ(titled->getLabel()->getBounds(), titled->getLocalBounds());
    EXPECT_TRUE(pixelNear(snapshotOf(*titled), 3, 12, juce::Colour(39, 39, 39))); // beside the text

    // hitTest is virtual, so the base reference still reaches an override in the button. The
    // result must turn false on disabling, which lets a click go to whatever lies beneath.
    juce::Component& asComponent = *titled;
    EXPECT_TRUE(asComponent.hitTest(5, 5));
    titled->setEnabled(false);
    EXPECT_FALSE(asComponent.hitTest(5, 5));
}
