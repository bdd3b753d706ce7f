/*
 * Checks that a label combo box gives its whole area to the inner box and tells its callback of a
 * changed selection once the message loop runs.
 */
#include "MessagePump.h"
#include "SxComboBox.h"

#include <gtest/gtest.h>

namespace
{
    struct Owner : SxUIComponentCallback
    {
        void controlChanged(juce::Component* control) override { senders.push_back(control); }
        std::vector<juce::Component*> senders;
    };
} // namespace

TEST(SxLabelComboBox, FillsItselfWithTheBoxAndReportsEachChangeWithTheBoxAsSender)
{
    Owner owner;
    SxLabelComboBox row("fontRow");
    row.callback = &owner;
    row.setSize(180, 24);
    EXPECT_EQ(row.getComboBox().getBounds(), row.getLocalBounds());

    row.addItem("One", 1);
    row.addItem("Two", 2);
    row.selectItem(2);
    EXPECT_EQ(row.getSelectedId(), 2);
    EXPECT_TRUE(owner.senders.empty()); // told later, from the message loop
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    ASSERT_EQ(owner.senders.size(), 1u);
    EXPECT_EQ(owner.senders[0], &row.getComboBox());

    // Choosing the id that is already selected is no change, so the count stays at 1 after the
    // messages are dispatched.
    row.selectItem(2);
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_EQ(owner.senders.size(), 1u);
}
