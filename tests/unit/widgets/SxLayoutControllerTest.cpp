/*
 * Checks a controller that stacks components in a column: where rows land, who owns them, and how
 * showing and hiding are staged. A row's y is the top margin plus the heights and spacing of the
 * rows before it, adjusted by per-row spaces, and layoutRows() both places the rows and attaches
 * them. setRowVisible() only queues a request; applyPendingVisibility() carries it out, with a
 * chain of timers and an animator when a duration is given. The tests fire the timers by hand and
 * step a clock, so delays are read rather than waited for.
 */
#include "SxLayoutController.h"
#include "SxClock.h"
#include "SxComponentTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
    class TestController : public SxLayoutController
    {
    public:
        using SxLayoutController::animator;
        using SxLayoutController::SxLayoutController;
    };

    // A 300-px-wide controller (spacing 10, top margin 10) and rows it owns
    // once laid out.
    class SxLayoutControllerTest : public testing::Test
    {
    protected:
        SxLayoutControllerTest()
        {
            controller.topMargin = 10;
            controller.setSize(300, 1000);
        }

        juce::Component* row(int height, const juce::String& name = {})
        {
            auto* c = new juce::Component(name);
            // 120 differs from the controller's 300, so a stretched row can be told from one that
            // kept its size.
            c->setSize(120, height);
            created.emplace_back(c);
            return c;
        }

        // Rows never laid out are not the controller's.
        ~SxLayoutControllerTest() override
        {
            // This body runs before the members are destroyed, so laid-out rows still have their
            // parent and are left to the controller. Rows that were deleted earlier read as null
            // here.
            for (auto& c : created)
                if (c != nullptr && c->getParentComponent() == nullptr)
                    delete c.getComponent();
        }

        std::vector<juce::Component::SafePointer<juce::Component>> created;
        TestController controller { 10 };
    };

    using TimerStep = std::pair<int, int>; // timer id, delay in ms

    // Fires the controller's visibility timers by hand, one at a time, as they
    // come due; the steps in the order they ran.
    std::vector<TimerStep> runVisibilityTimers(SxLayoutController& controller)
    {
        std::vector<TimerStep> steps;
        // Relies on the callback stopping its own timer; otherwise the same step would repeat, and
        // the guard ends the loop after ten.
        for (int guard = 0; guard < 10; ++guard)
        {
            int due = 0;
            for (int id : { SxLayoutController::makeRoomTimer, SxLayoutController::fadeInTimer,
                            SxLayoutController::closeGapsTimer, SxLayoutController::clearTimer })
                if (controller.isTimerRunning(id))
                {
                    EXPECT_EQ(due, 0) << "two steps at once";
                    due = id;
                }
            if (due == 0)
                break;
            // The delay is read before the callback, which may stop this timer and start the next
            // one.
            steps.emplace_back(due, controller.getTimerInterval(due));
            controller.timerCallback(due);
        }
        return steps;
    }
} // namespace

TEST_F(SxLayoutControllerTest, StacksRowsWithMarginSpacingAndSpacesAndGivesEmptyOrTransparentRowsTheirRule)
{
    auto* empty = row(0);
    auto* second = row(30);
    auto* third = row(30);
    for (auto* r : { empty, second, third })
        controller.appendRow(r, false);
    controller.layoutRows();
    // A row of height 0 gets 45. The next y is 10 + 45 + 10 = 65, then 65 + 30 + 10 = 105, and the
    // content height is 145 because the spacing after the last row counts too.
    EXPECT_EQ(empty->getBounds(), juce::Rectangle<int>(0, 10, 300, 45));
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(0, 65, 300, 30));
    EXPECT_EQ(third->getBounds(), juce::Rectangle<int>(0, 105, 300, 30));
    EXPECT_EQ(controller.getContentHeight(), 145);
    controller.setSize(200, 1000); // rows follow the controller's width
    EXPECT_EQ(third->getWidth(), 200);

    // A row at alpha 0 takes no space, not even its space above, and stays hidden.
    controller.clearRows();
    auto* transparent = row(30);
    auto* after = row(30);
    sx::setAlphaAndShow(*transparent, 0.0f);
    controller.addRow(second);
    controller.addRow(transparent);
    controller.addRow(after);
    // Neither space may show up below: `after` sits 30 + 10 px under the top of `second`, as if
    // this row were not there.
    controller.setRowSpaceAbove(transparent, 20);
    controller.setRowSpaceBelow(transparent, 7);
    controller.layoutRows();
    EXPECT_EQ(after->getY(), second->getY() + 40);
    EXPECT_FALSE(transparent->isVisible());
    EXPECT_TRUE(after->isVisible());
}

TEST_F(SxLayoutControllerTest, NegativeSpacingAndSpaceAboveMakeRowsOverlap)
{
    // This local controller deletes its laid-out rows at the end of the test, before the fixture's
    // destructor looks at them.
    TestController overlapping(-3);
    overlapping.topMargin = 3;
    overlapping.setSize(300, 500);
    auto* first = row(30);
    auto* second = row(30);
    auto* third = row(30);
    for (auto* r : { first, second, third })
        overlapping.addRow(r);
    overlapping.setRowSpaceAbove(first, -10);
    overlapping.layoutRows();
    // 3 - 10 = -7. The first row then ends at 23, the second starts at 20 and ends at 50, and the
    // third starts at 47.
    EXPECT_EQ(first->getY(), -7);
    EXPECT_EQ(second->getY(), first->getBottom() - 3);
    EXPECT_EQ(third->getY(), second->getBottom() - 3);
}

TEST_F(SxLayoutControllerTest, KeptRowsGetTheSlotYInAFourPartExpressionOnly)
{
    auto* top = row(30);
    auto* fourParts = row(20);
    auto* threeParts = row(25);
    // The parts are left, top, right and bottom, so a kept row is moved by replacing its top; `top
    // + 20` then carries the bottom along.
    sx::setBounds(*fourParts, "12, 5, left + 100, top + 20");
    sx::setBounds(*threeParts, "7, -25, left + 80"); // the bottom reads as 0
    ASSERT_EQ(threeParts->getBounds(), juce::Rectangle<int>(7, -25, 80, 25));
    controller.addRow(top);
    controller.appendRow(fourParts, true);
    controller.appendRow(threeParts, true);
    controller.layoutRows();

    const auto parts = juce::StringArray::fromTokens(sx::boundsExpression(*fourParts), ",", "");
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], "12");
    EXPECT_EQ(parts[1].trim(), "50");
    EXPECT_EQ(parts[2].trim(), "left + 100");
    // The plain row fills 10 to 40, so this one starts at 50 and ends at 70, and the next starts
    // at 80. The three-part row keeps its size of 80 by 25 but loses its x of 7.
    EXPECT_EQ(fourParts->getBounds(), juce::Rectangle<int>(12, 50, 100, 20));
    EXPECT_EQ(threeParts->getBounds(), juce::Rectangle<int>(0, 80, 80, 25));
}

TEST_F(SxLayoutControllerTest, InsertedRowsLandAroundTheExistingRowOrAtTheEnd)
{
    std::vector<juce::Component*> rows;
    for (int i = 0; i < 5; ++i)
    {
        rows.push_back(row(10, juce::String(i)));
        controller.addRow(rows.back());
    }
    // "Before" lands one row higher than the existing row's place: above the row preceding it.
    auto* before = row(10, "before");
    // Place 3 minus one gives 2, which pushes rows[2] to 3 and rows[3] to 4.
    controller.insertRowBefore(before, rows[3], false);
    EXPECT_EQ(controller.getRows().indexOf(before), 2);
    EXPECT_EQ(controller.getRows().indexOf(rows[2]), 3);
    EXPECT_EQ(controller.getRows().indexOf(rows[3]), 4);
    // Place 0 minus one stops at 0, so both of these put the new row in front.
    for (int existing : { 0, 1 })
    {
        auto* atFront = row(10, "atFront" + juce::String(existing));
        controller.insertRowBefore(atFront, rows[static_cast<size_t>(existing)], false);
        EXPECT_EQ(controller.getRows().indexOf(atFront), 0) << existing;
        controller.removeRow(atFront);
    }

    auto* after = row(10, "after");
    controller.insertRowAfter(after, rows[1], false);
    EXPECT_EQ(controller.getRows().indexOf(after), controller.getRows().indexOf(rows[1]) + 1);

    // Never added as a row, so inserting next to it falls back to appending.
    juce::Component stranger;
    auto* appendedBefore = row(10, "appendedBefore");
    auto* appendedAfter = row(10, "appendedAfter");
    controller.insertRowBefore(appendedBefore, &stranger, false);
    controller.insertRowAfter(appendedAfter, &stranger, false);
    EXPECT_EQ(controller.getRows().getLast(), appendedAfter);
    EXPECT_EQ(controller.getRows()[controller.getRows().size() - 2], appendedBefore);

    auto* top = row(10, "top");
    controller.insertRowAtTop(top, false);
    EXPECT_EQ(controller.getRows().getFirst(), top);
    EXPECT_EQ(controller.findRowByName("after"), after);
    EXPECT_EQ(controller.findRowByName(""), top);
    EXPECT_EQ(controller.findRowByName("missing"), nullptr);
    EXPECT_EQ(controller.findSliderByName(""), nullptr);
}

TEST_F(SxLayoutControllerTest, AKeepMarkSurvivesClearRowsButSpacesDoNot)
{
    auto* kept = row(20);
    sx::setBounds(*kept, "12, 0, left + 100, top + 20");
    controller.appendRow(kept, true);
    controller.setRowSpaceAbove(kept, 30);
    controller.clearRows();
    controller.appendRow(kept, false);
    controller.layoutRows();
    // x 12 and width 100 show that the keep mark survived, although the row came back with false;
    // y 10 rather than 40 shows that the space of 30 is gone.
    EXPECT_EQ(kept->getBounds(), juce::Rectangle<int>(12, 10, 100, 20));
}

TEST_F(SxLayoutControllerTest, ADeletedRowIsForgottenWithItsMarksAndSpaces)
{
    auto* first = row(20);
    auto* doomed = row(30);
    sx::setBounds(*doomed, "12, 0, left + 100, top + 30");
    controller.addRow(first);
    controller.appendRow(doomed, true);
    controller.setRowSpaceAbove(doomed, 40);
    controller.setRowVisible(doomed, false);
    controller.layoutRows();
    const auto* oldAddress = doomed;
    delete doomed;
    EXPECT_EQ(controller.getRows().size(), 1);
    EXPECT_EQ(controller.getPendingCount(), 0);

    // A new component at the freed address (when the allocator reuses it) has
    // no mark and no space of its own.
    auto fresh = std::make_unique<juce::Component>();
    fresh->setSize(120, 30);
    controller.addRow(fresh.get());
    controller.layoutRows();
    if (fresh.get() == oldAddress)
    {
        // y is 10 + 20 + 10 = 40, without the old space of 40 above; x 0 and width 300 show that
        // no keep mark is left.
        EXPECT_EQ(fresh->getBounds(), juce::Rectangle<int>(0, 40, 300, 30));
    }
    controller.removeRow(fresh.get());
    // Detaches the row, so the unique_ptr is its only owner when it goes out of scope.
    controller.layoutRows();
}

TEST_F(SxLayoutControllerTest, CombinedRowsHoldTheirControlsSideBySide)
{
    auto* left = row(24);
    auto* right = row(30);
    controller.addTwoColumnRow(left, right, false);
    auto* a = row(10);
    auto* b = row(10);
    auto* c = row(10);
    controller.addThreeColumnRow(a, b, c, false);
    controller.layoutRows();

    auto* two = left->getParentComponent();
    ASSERT_NE(dynamic_cast<SxLayoutControllerCombinedComponent*>(two), nullptr);
    EXPECT_EQ(two->getBounds(), juce::Rectangle<int>(0, 10, 300, 30));
    // Each column gets (300 - 10) / 2 = 145, so the right one starts at 155. The controls keep
    // their own heights and the row takes the larger, 30.
    EXPECT_EQ(left->getBounds(), juce::Rectangle<int>(0, 0, 145, 24));
    EXPECT_EQ(right->getBounds(), juce::Rectangle<int>(155, 0, 145, 30));
    // The three columns leave no gap, 105 + 95 + 100 = 300, and the controls are stretched from 10
    // to 34 px high.
    EXPECT_EQ(a->getBounds(), juce::Rectangle<int>(0, 10, 105, 34));
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(105, 10, 95, 34));
    EXPECT_EQ(c->getBounds(), juce::Rectangle<int>(200, 10, 100, 34));
}

TEST(SxLayoutControllerCombinedRows, ACombinedRowNeverLaidOutGoesWithTheController)
{
    juce::Component::SafePointer<juce::Component> left = new juce::Component();
    {
        SxLayoutController controller(10);
        // Unlike a plain row, the combined row and its controls belong to the controller even
        // before a layout.
        controller.addTwoColumnRow(left, new juce::Component(), false);
    }
    EXPECT_EQ(left, nullptr);
}

// Three rows of 30 at y 10, 50 and 90 on a stepped clock; the animator's
// 10-ms ticks and the controller's timers are fired by hand.
class SxLayoutControllerVisibilityTest : public SxLayoutControllerTest
{
protected:
    SxLayoutControllerVisibilityTest()
    {
        for (auto* r : { first, middle, last })
            controller.addRow(r);
        controller.layoutRows();
    }

    void finishAnimations()
    {
        for (int ms = 0; ms < 2000; ms += 10)
        {
            // The clock goes first: the animator takes its progress from the time, so a tick
            // without an advance would move nothing.
            clock.advance(10);
            controller.animator.timerCallback();
        }
    }

    void hideMiddleAtOnce()
    {
        controller.setRowVisible(middle, false);
        controller.applyPendingVisibility(0, false);
        // A zero duration keeps the requests queued, so they are dropped here before a test queues
        // its own.
        controller.clearPendingVisibility();
    }

    sx::ScopedSteppedClock clock { 1000 };
    juce::Component* first = row(30);
    juce::Component* middle = row(30);
    juce::Component* last = row(30);
};

TEST_F(SxLayoutControllerVisibilityTest, HidingFadesAtOnceThenClosesTheGapFrom155AndClearsAt305)
{
    controller.setRowVisible(middle, false);
    controller.applyPendingVisibility(400, false);
    EXPECT_FALSE(sx::isVisible(*middle));
    EXPECT_EQ(last->getY(), 90);

    controller.setRowVisible(middle, false); // hiding it again queues nothing
    EXPECT_EQ(controller.getPendingCount(), 1);

    // The delays are relative: closing the gap starts at 155 ms and clearing follows 150 later, at
    // 305.
    EXPECT_EQ(runVisibilityTimers(controller), (std::vector<TimerStep> { { SxLayoutController::closeGapsTimer, 155 },
                                                                         { SxLayoutController::clearTimer, 150 } }));
    EXPECT_EQ(controller.getPendingCount(), 0);
    finishAnimations();
    EXPECT_EQ(last->getY(), 50);
}

TEST_F(SxLayoutControllerVisibilityTest, ShowingMakesRoomFrom1FadesInFrom151AndClearsAt301)
{
    hideMiddleAtOnce();
    ASSERT_EQ(last->getY(), 50);

    controller.setRowVisible(middle, true);
    controller.applyPendingVisibility(400, false);
    EXPECT_EQ(middle->getAlpha(), 0.0f);
    EXPECT_EQ(runVisibilityTimers(controller), (std::vector<TimerStep> { { SxLayoutController::makeRoomTimer, 1 },
                                                                         { SxLayoutController::fadeInTimer, 150 },
                                                                         { SxLayoutController::clearTimer, 150 } }));
    finishAnimations();
    EXPECT_EQ(last->getY(), 90);
    EXPECT_EQ(middle->getY(), 50);
    EXPECT_TRUE(sx::isVisible(*middle));
    EXPECT_EQ(middle->getAlpha(), 1.0f);
}

TEST_F(SxLayoutControllerVisibilityTest, HidingAndShowingTogetherMoveFrom350FadeInFrom500AndClearAt650)
{
    hideMiddleAtOnce();
    controller.setRowVisible(first, false);
    controller.setRowVisible(middle, true);
    controller.applyPendingVisibility(400, false);
    EXPECT_FALSE(sx::isVisible(*first));
    // 350, then 350 + 150 = 500, then 650 ms: with a row to hide in the same batch, making room
    // waits 350 ms instead of 1.
    EXPECT_EQ(runVisibilityTimers(controller), (std::vector<TimerStep> { { SxLayoutController::makeRoomTimer, 350 },
                                                                         { SxLayoutController::fadeInTimer, 150 },
                                                                         { SxLayoutController::clearTimer, 150 } }));
    finishAnimations();
    EXPECT_EQ(middle->getY(), 10);
    EXPECT_EQ(last->getY(), 50);
}

TEST_F(SxLayoutControllerVisibilityTest, DurationZeroHidesAndClosesTheGapAtOnceAndKeepsTheRequests)
{
    controller.setRowVisible(middle, false);
    controller.applyPendingVisibility(0, false);
    EXPECT_EQ(middle->getAlpha(), 0.0f);
    EXPECT_FALSE(sx::isVisible(*middle));
    EXPECT_EQ(last->getY(), 50);
    EXPECT_EQ(runVisibilityTimers(controller), std::vector<TimerStep> {});
    // No clear step runs for a zero duration, so the request is still queued here.
    EXPECT_EQ(controller.getPendingCount(), 1);
    controller.measureRows(true);
    // Two rows count: 10 + 2 * 40 = 90.
    EXPECT_EQ(controller.getContentHeight(), 90);

    // A full layout keeps the transparent row hidden and without space.
    controller.layoutRows();
    EXPECT_FALSE(sx::isVisible(*middle));
    EXPECT_EQ(last->getY(), 50);
}

TEST_F(SxLayoutControllerVisibilityTest, WithNothingQueuedTheRowsCloseUpOnlyWhenAsked)
{
    // The flag decides what an empty queue does: false starts no timer, while true closes the gaps
    // after 150 ms, not the 155 used after hiding.
    controller.applyPendingVisibility(400, false);
    EXPECT_EQ(runVisibilityTimers(controller), std::vector<TimerStep> {});
    controller.applyPendingVisibility(400, true);
    EXPECT_EQ(runVisibilityTimers(controller), (std::vector<TimerStep> { { SxLayoutController::closeGapsTimer, 150 },
                                                                         { SxLayoutController::clearTimer, 150 } }));
}
