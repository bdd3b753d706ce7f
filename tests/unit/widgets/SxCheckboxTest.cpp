/*
 * Checks a check box made of an image button and a label. A click flips the state and tells the
 * owner, while setChecked changes it silently. The button's normal image shows the current state
 * and its down image the opposite one, so both must be swapped whenever the state changes.
 */
#include "SxCheckbox.h"

#include "MessagePump.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

namespace
{
    struct ChangeRecorder : SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };
} // namespace

TEST(SxCheckbox, FlipsOnAClickAndReportsButSetCheckedIsSilent)
{
    testing_support::TestImageStore images;
    // Both pictures have the same size and blank content. They can still be told apart, because
    // juce::Image compares the shared pixel data it refers to, not the pixels.
    const juce::Image unchecked(juce::Image::ARGB, 32, 32, true), checked(juce::Image::ARGB, 32, 32, true);
    images.putUIImage("check_box_square_inactive", unchecked);
    images.putUIImage("check_box_square_active", checked);
    ChangeRecorder owner;
    SxCheckbox box("showTooltips", "Show Tooltips", &owner);

    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(0, 0, 190, 31));
    EXPECT_EQ(box.getButton().getBounds(), box.getLocalBounds());
    EXPECT_EQ(box.getButton().getName(), "showTooltips");
    EXPECT_EQ(box.getLabel().getX(), 32) << "one pixel right of a square as high as the box";
    EXPECT_EQ(box.getLabel().getText(), "Show Tooltips");
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.getButton().getNormalImage(), unchecked);
    EXPECT_EQ(box.getButton().getDownImage(), checked);

    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.getButton().getNormalImage(), checked);
    EXPECT_EQ(box.getButton().getDownImage(), unchecked);
    EXPECT_TRUE(owner.senders.empty());

    // triggerClick posts a message rather than clicking at once, so the queue has to be run before
    // the result is checked.
    box.getButton().triggerClick();
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(owner.senders, std::vector<juce::Component*> { &box });

    // With no owner the click must still flip the state.
    box.setCallback(nullptr);
    box.getButton().triggerClick();
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(owner.senders.size(), 1u);

    // The owner's pictures take over and keep the state; they swap as the squares did.
    const juce::Image locked(juce::Image::ARGB, 24, 24, true), unlocked(juce::Image::ARGB, 24, 24, true);
    // The unchecked picture comes first. The box is checked at this point, so the second one has
    // to appear immediately.
    box.setImages(unlocked, locked);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.getButton().getNormalImage(), locked);
    EXPECT_EQ(box.getButton().getDownImage(), unlocked);
    box.setChecked(false);
    EXPECT_EQ(box.getButton().getNormalImage(), unlocked);
    EXPECT_EQ(owner.senders.size(), 1u) << "still silent";
}
