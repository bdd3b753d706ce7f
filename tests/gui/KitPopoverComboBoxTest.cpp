/*
 * Opens a popover list on a test window, works it with a simulated mouse and keys, and checks its
 * layout, its two kinds of report and its closing. A PopoverScene fills the combo box, show()
 * opens it at the anchor, and the Owner records either a chosen row or a dismissal. The Owner can
 * also destroy the combo box from inside a report, so the combo box must not touch itself after
 * calling back. Several tests then look for a leftover box in the window or a leftover modal
 * component.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxPopoverComboBox.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace
{
    // Records what the combo box reports; deletes it there when asked to.
    struct Owner : public SxPopoverComboBoxCallback
    {
        void itemSelected(SxPopoverComboBox* sender, int index) override
        {
            // The report is stored before the combo box may be deleted. The sender is kept as a
            // bare pointer to compare with, not to use later.
            selections.push_back({ sender, index });
            if (deleteOnReport)
                combo.reset();
        }
        void popoverControlChanged(juce::Component* sender) override
        {
            dismissals.push_back(sender);
            if (deleteOnReport)
                combo.reset();
        }

        std::unique_ptr<SxPopoverComboBox> combo;
        std::vector<std::pair<SxPopoverComboBox*, int>> selections;
        std::vector<juce::Component*> dismissals;
        bool deleteOnReport = false;
    };

    // A combo box of `count` rows named "item <i>" on the FakeHost's window,
    // pointing at an anchor in the middle of the main component.
    struct PopoverScene
    {
        explicit PopoverScene(int count, int maxHeight = 500)
        {
            // 125 is the width the rows get; maxHeight limits the height of the visible list, not
            // of its content.
            owner.combo = std::make_unique<SxPopoverComboBox>("popoverBox", 125, maxHeight, true);
            owner.combo->callback = &owner;
            for (int i = 0; i < count; ++i)
                owner.combo->addItem("item " + juce::String(i));
            anchor.setBounds(600, 100, 40, 20);
            host.mainComponent.addAndMakeVisible(anchor);
        }

        void show() { owner.combo->showPopover(&anchor); }
        // The index must be below the count the scene was built with; nothing checks it here.
        SxImageButton& row(int index) const { return *owner.combo->getItems()[size_t(index)].button; }
        bool boxLeftInWindow() const
        {
            // The open box is a child of the window, not of the main component. Searching there
            // also works once the combo box is gone and getPopup() can no longer be asked.
            for (auto* child : window.getChildren())
                if (dynamic_cast<SxCallOutBox*>(child) != nullptr)
                    return true;
            return false;
        }

        FakeHost host;
        TestWindow window { host.mainComponent };
        juce::Component anchor { "anchor" };
        // Declared after the host, window and anchor, so a combo box that is still open is
        // destroyed while they exist.
        Owner owner;
        MouseDriver mouse;
    };
} // namespace

TEST(KitPopoverComboBox, ThreeRowsAreShownWholeInRowsOfRowHeightPlusThree)
{
    PopoverScene scene(3);
    scene.show();
    auto* box = scene.owner.combo->getPopup();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_EQ(box->getParentComponent(), &scene.window);

    auto& scroller = scene.owner.combo->getScroller();
    EXPECT_EQ(scroller.getParentComponent(), box);
    // Three rows of 32 + 3 px make 105, well under the limit of 500, so the visible height equals
    // the content height.
    EXPECT_EQ(scroller.getHeight(), 105);
    EXPECT_EQ(scroller.getViewedComponent()->getHeight(), 105);
    // The box is 40 px larger than the list both ways: 105 + 40 = 145 and 125 + 40 = 165.
    EXPECT_EQ(box->getBounds().getHeight(), 145);
    EXPECT_EQ(box->getBounds().getWidth(), 165);
    for (int i = 0; i < 3; ++i)
    {
        // Rows start at 0, 35 and 70. The last ends at 102, which leaves its 3 px of spacing below
        // it inside the 105.
        EXPECT_EQ(scene.row(i).getBounds(), juce::Rectangle<int>(0, 35 * i, 125, 32));
        auto* label = dynamic_cast<juce::Label*>(scene.row(i).getChildComponent(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getName(), "popovercomboBoxLabel" + juce::String(i));
        EXPECT_EQ(label->getText(), "item " + juce::String(i));
        EXPECT_EQ(label->getBounds(), scene.row(i).getLocalBounds());
    }
}

TEST(KitPopoverComboBox, TwentyRowsShowTheMaximumAndScrollByDraggingWithoutChoosing)
{
    PopoverScene scene(20, 150);
    scene.show();
    auto& scroller = scene.owner.combo->getScroller();
    EXPECT_EQ(scroller.getHeight(), 150);
    // 20 rows of 35 px make 700, of which the limit of 150 shows a part.
    EXPECT_EQ(scroller.getViewedComponent()->getHeight(), 700);
    EXPECT_EQ(scroller.getScrollBarThickness(), 10);
    EXPECT_TRUE(scroller.isVerticalScrollBarShown());
    EXPECT_FALSE(scroller.isHorizontalScrollBarShown());

    // Row 3 starts at 3 * 35 = 105, so the pressed point at y 121 is within the visible 150.
    scene.mouse.press(scene.row(3), { 60, 16 });
    // The pointer goes up in steps of 10 px, from y 6 to y -84 as counted from the row, and is
    // released where the last step left it.
    for (int step = 1; step <= 10; ++step)
        scene.mouse.dragTo(scene.row(3), { 60, 16 - 10 * step });
    scene.mouse.release(scene.row(3), { 60, -84 });
    pumpFor(50); // a choice the release made would have been reported by now

    EXPECT_GT(scroller.getViewPositionY(), 0);
    EXPECT_TRUE(scene.owner.selections.empty());
    EXPECT_NE(scene.owner.combo->getPopup(), nullptr);
}

TEST(KitPopoverComboBox, ClickingARowReportsItOnceAfterTheBoxIsGone)
{
    PopoverScene scene(3);
    scene.show();

    scene.mouse.click(scene.row(1), { 60, 16 });
    ASSERT_EQ(scene.owner.selections.size(), 1u);
    EXPECT_EQ(scene.owner.selections[0], std::make_pair(scene.owner.combo.get(), 1));
    // The popup is already gone right after the click, with no wait in between.
    EXPECT_EQ(scene.owner.combo->getPopup(), nullptr);
    EXPECT_FALSE(scene.boxLeftInWindow());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    // A choice closes the box too, but must not be reported as a dismissal as well.
    EXPECT_TRUE(scene.owner.dismissals.empty());
}

TEST(KitPopoverComboBox, AnOwnerMayDeleteTheComboBoxWhenItReports)
{
    {
        PopoverScene scene(3);
        // The first block deletes the combo box from itemSelected, the second from
        // popoverControlChanged, each with a scene of its own.
        scene.owner.deleteOnReport = true;
        scene.show();
        scene.mouse.click(scene.row(2), { 60, 16 });
        // Runs whatever was queued before the combo box died, so a message that still relied on it
        // would show up here.
        EXPECT_TRUE(dispatchPendingMessages());
        EXPECT_EQ(scene.owner.combo, nullptr);
        EXPECT_EQ(scene.owner.selections.size(), 1u);
        EXPECT_FALSE(scene.boxLeftInWindow());
    }
    {
        PopoverScene scene(3);
        scene.owner.deleteOnReport = true;
        scene.show();
        pressKey(*scene.owner.combo->getPopup(), juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_TRUE(dispatchPendingMessages());
        EXPECT_EQ(scene.owner.combo, nullptr);
        EXPECT_EQ(scene.owner.dismissals.size(), 1u);
        EXPECT_FALSE(scene.boxLeftInWindow());
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    }
}

TEST(KitPopoverComboBox, AnOutsideReleaseReportsTheDismissalOnceAndTheBoxGoesAfterIt)
{
    PopoverScene scene(3);
    scene.show();
    // A point far from the anchor at (600, 100), and so outside the box.
    scene.mouse.click(scene.host.mainComponent, { 100, 600 });

    ASSERT_TRUE(pumpUntil([&] { return !scene.owner.dismissals.empty(); }));
    EXPECT_EQ(scene.owner.dismissals, std::vector<juce::Component*> { scene.owner.combo.get() });
    // A wait of its own, because the dismissal is reported while the box may still be open. The
    // count is checked again afterwards, as closing must not report a second time.
    ASSERT_TRUE(pumpUntil([&] { return scene.owner.combo->getPopup() == nullptr; }));
    EXPECT_FALSE(scene.boxLeftInWindow());
    EXPECT_EQ(scene.owner.dismissals.size(), 1u);
    EXPECT_TRUE(scene.owner.selections.empty());
}

TEST(KitPopoverComboBox, ARowClickWithoutCallbackOnlyClosesThePopover)
{
    PopoverScene scene(3);
    // With no callback set, choosing a row must still close the box and end its modal state.
    scene.owner.combo->callback = nullptr;
    scene.show();
    scene.mouse.click(scene.row(0), { 60, 16 });
    EXPECT_EQ(scene.owner.combo->getPopup(), nullptr);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST(KitPopoverComboBox, DestroyingItWhileOpenClosesThePopover)
{
    PopoverScene scene(3);
    scene.show();
    scene.owner.combo.reset();
    EXPECT_FALSE(scene.boxLeftInWindow());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    // The host's toolbar must be usable again even though the popover was closed by destruction
    // and not by a choice.
    EXPECT_TRUE(scene.host.isToolbarEnabled());
}

TEST(KitPopoverComboBox, SetItemEnabledChangesEveryRowOfThatTextAndNoOther)
{
    // Never shown and without a window: enabling works on the row buttons, which exist as soon as
    // the items are added.
    SxPopoverComboBox combo("popoverBox", 150, 150, false);
    combo.addItem("Duplicate");
    combo.addItem("Reset");
    combo.addItem("Duplicate");
    const auto enabled = [&]
    {
        std::vector<bool> states;
        for (const auto& item : combo.getItems())
            states.push_back(item.button->isEnabled());
        return states;
    };

    combo.setItemEnabled("Missing", false);
    // The parentheses keep the commas between the braces from splitting the macro's arguments.
    EXPECT_EQ(enabled(), (std::vector<bool> { true, true, true }));
    // Rows are matched by text, so both the first and the third change while "Reset" between them
    // stays enabled.
    combo.setItemEnabled("Duplicate", false);
    EXPECT_EQ(enabled(), (std::vector<bool> { false, true, false }));
}

TEST(KitPopoverComboBox, WithoutItemsTheListIsEmptyAndZeroHigh)
{
    PopoverScene scene(0);
    scene.show();
    // Zero rows still open a box; its list and content are both 0 px high.
    ASSERT_NE(scene.owner.combo->getPopup(), nullptr);
    EXPECT_EQ(scene.owner.combo->getScroller().getHeight(), 0);
    EXPECT_EQ(scene.owner.combo->getScroller().getViewedComponent()->getHeight(), 0);
}
