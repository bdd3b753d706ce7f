/*
 * Exercises SxCallOutBox, a bubble that hangs a content component on a target rectangle. The
 * geometry tests build boxes straight on an 800 x 600 parent and compare bounds, while the
 * dismissal tests use OpenBox, which makes one box modal through FakeHost, sends it mouse and key
 * input and records what its callback hears. Dismissals by input are awaited by pumping the
 * message loop, and a test that expects silence pumps for a fixed time before it checks.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxCallOutBox.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace
{
    class Content : public juce::Component
    {
    public:
        Content() : juce::Component("calloutContent") { setSize(300, 300); }
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::red); }
    };

    struct DismissalCounter : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };

    // JUCE's stock reaction to input outside a modal component is an alert sound from the look and
    // feel, so a count of 0 shows that this reaction did not run.
    class BeepCounter : public juce::LookAndFeel_V4
    {
    public:
        void playAlertSound() override { ++beeps; }
        int beeps = 0;
    };

    // An 800 x 600 parent on a window, with a box around a 300 x 300 content
    // made modal through the host.
    struct OpenBox
    {
        explicit OpenBox(juce::Rectangle<int> target = { 375, 20, 50, 20 })
        {
            host.mainComponent.setSize(800, 600);
            box = std::make_unique<SxCallOutBox>(content, target, &host.mainComponent, true);
            box->callback = &dismissals;
            box->setLookAndFeel(&beepCounter);
            host.beginModalPanel(box.get(), false);
        }
        ~OpenBox()
        {
            host.endModalPanel(box.get());
            box->setLookAndFeel(nullptr);
        }

        // Both halves matter, since a hidden box could still be modal. Passing false accepts
        // modality anywhere in the modal stack, not just on top.
        bool isOpen() const { return box->isVisible() && box->isCurrentlyModal(false); }

        // Members are destroyed in reverse order, so the box goes before the look and feel, the
        // callback and the content it refers to, and the window before the host whose component it
        // was given.
        FakeHost host;
        TestWindow window { host.mainComponent };
        Content content;
        DismissalCounter dismissals;
        BeepCounter beepCounter;
        std::unique_ptr<SxCallOutBox> box;
        MouseDriver mouse;
    };

    // Content bounds are relative to the box, so adding the box position gives parent coordinates:
    // content at x 20 in a box at x 230 starts at x 250.
    juce::Rectangle<int> contentArea(const SxCallOutBox& box, const juce::Component& content)
    {
        return content.getBounds() + box.getPosition();
    }
} // namespace

TEST(KitCallOutBox, PlacesItselfAsTheStockSearchDoesOrOnlyAboveAndBelowWhenAsked)
{
    // Room: whether a 340-px box fits above or below the target in the parent.
    struct Case
    {
        const char* where;
        juce::Rectangle<int> target;
        bool room;
    };
    // The top middle target ends at y 40 and leaves 560 px below it, enough for 340. The centre
    // target spans y 280 to 320 and leaves 280 px on either side, which is too little.
    const Case cases[] = {
        { "top middle", { 375, 20, 50, 20 }, true },   { "bottom middle", { 375, 560, 50, 20 }, true },
        { "top left corner", { 0, 0, 30, 30 }, true }, { "bottom right corner", { 770, 570, 30, 30 }, true },
        { "left middle", { 10, 290, 40, 20 }, false }, { "right middle", { 750, 290, 40, 20 }, false },
        { "centre", { 350, 280, 100, 40 }, false },
    };

    juce::Component parent;
    parent.setSize(800, 600);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        // A box makes its content a child, and a component has one parent, so the three boxes need
        // three contents.
        Content stockContent, anyContent, verticalContent;
        juce::CallOutBox stock(stockContent, c.target, &parent);
        SxCallOutBox anySide(anyContent, c.target, &parent, false);
        SxCallOutBox vertical(verticalContent, c.target, &parent, true);

        // The stock JUCE box is the reference here, so no expected position has to be written out
        // for each target.
        EXPECT_EQ(anySide.getBounds(), stock.getBounds());
        // 300 px of content plus a border of 20 px on both sides.
        EXPECT_EQ(anySide.getWidth(), 340);
        EXPECT_EQ(anySide.getHeight(), 340);
        EXPECT_EQ(contentArea(anySide, anyContent), anySide.getBounds().reduced(20));

        // Never beside the target: the box spans the target's centre line.
        const auto box = vertical.getBounds();
        EXPECT_TRUE(box.getX() <= c.target.getCentreX() && c.target.getCentreX() <= box.getRight())
            << box.toString() << " against " << c.target.toString();
        // Measured on the content because the box's transparent border may reach over the target.
        // In the resize test below, the content starts at y 56, so the box itself starts at y 36,
        // above the target's bottom at 40.
        const auto inner = contentArea(vertical, verticalContent);
        if (c.room)
        {
            EXPECT_TRUE(inner.getBottom() <= c.target.getY() || inner.getY() >= c.target.getBottom())
                << inner.toString() << " against " << c.target.toString();
        }
    }

    Content content;
    // The target ends at x 10 + 40 = 50. With all sides allowed, the content has to lie wholly to
    // its right.
    SxCallOutBox leftMiddle(content, { 10, 290, 40, 20 }, &parent, false);
    EXPECT_GE(contentArea(leftMiddle, content).getX(), 50);
}

TEST(KitCallOutBox, FollowsItsContentWhenTheContentIsResized)
{
    juce::Component parent;
    parent.setSize(800, 600);
    Content content;
    SxCallOutBox box(content, { 375, 20, 50, 20 }, &parent, true);

    // Nothing is called on the box: the content's own resize has to make it lay itself out again.
    content.setSize(200, 100);
    EXPECT_EQ(box.getWidth(), 240);
    EXPECT_EQ(box.getHeight(), 140);
    // The target's bottom is 20 + 20 = 40 and the content starts 16 px below it. The box stays
    // centred on 375 + 25 = 400.
    EXPECT_EQ(contentArea(box, content).getY(), 40 + 16);
    EXPECT_EQ(box.getBounds().getCentreX(), 400);
}

TEST(KitCallOutBox, PaintsADarkBubbleBetweenContentAndOutline)
{
    OpenBox open;
    const auto image = snapshotOf(*open.box);
    const int middle = open.box->getHeight() / 2;
    // The content covers x 20 to 319, so x 18 and x 321 fall in the bubble just beside it, while x
    // 2 lies outside the outline.
    EXPECT_TRUE(pixelNear(image, 20 - 2, middle, juce::Colour(58, 58, 58)));
    EXPECT_TRUE(pixelNear(image, 20 + 300 + 1, middle, juce::Colour(58, 58, 58)));
    EXPECT_TRUE(pixelNear(image, 20 + 150, middle, juce::Colours::red));
    EXPECT_TRUE(pixelNear(image, 2, middle, juce::Colours::transparentBlack));
}

TEST(KitCallOutBox, AnOutsidePressDoesNothingAndItsReleaseDismissesOnce)
{
    OpenBox open;
    // The box is 340 px wide and centred on x 400, so it covers x 230 to 570 and this point misses
    // it.
    const juce::Point<int> outside(700, 500);

    open.mouse.press(open.host.mainComponent, outside);
    pumpFor(50); // a dismissal by the press would have come by now
    EXPECT_TRUE(open.isOpen());
    EXPECT_TRUE(open.dismissals.senders.empty());
    EXPECT_EQ(open.beepCounter.beeps, 0);

    open.mouse.release(open.host.mainComponent, outside);
    ASSERT_TRUE(pumpUntil([&] { return !open.dismissals.senders.empty(); }));
    EXPECT_FALSE(open.box->isVisible());
    EXPECT_FALSE(open.box->isCurrentlyModal(false));
    EXPECT_EQ(open.dismissals.senders, std::vector<juce::Component*> { open.box.get() });
    // The callback is cleared along with the report, so later hides have nobody to tell.
    EXPECT_EQ(open.box->callback, nullptr);

    // Its own hiding and further input tell nobody again.
    open.mouse.click(open.host.mainComponent, outside);
    pumpFor(50); // a second report would have come by now
    EXPECT_EQ(open.dismissals.senders.size(), 1u);
    // Dismissal hides the box but does not let go of the content.
    EXPECT_EQ(open.content.getParentComponent(), open.box.get());
}

TEST(KitCallOutBox, EscapeDismissesAndAClickInsideDoesNot)
{
    OpenBox open;
    open.mouse.click(open.content, { 150, 150 });
    pumpFor(50); // a dismissal by the click would have come by now
    EXPECT_TRUE(open.isOpen());

    pressKey(*open.box, juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil([&] { return !open.dismissals.senders.empty(); }));
    EXPECT_FALSE(open.box->isVisible());
    EXPECT_EQ(open.dismissals.senders.size(), 1u);
}

TEST(KitCallOutBox, StaysOpenWhileTheHostIsQuitting)
{
    OpenBox open;
    open.host.quitting = true;

    pressKey(*open.box, juce::KeyPress(juce::KeyPress::escapeKey));
    open.mouse.click(open.host.mainComponent, { 700, 500 });
    pumpFor(100); // a dismissal would have come by now
    EXPECT_TRUE(open.isOpen());
    EXPECT_TRUE(open.dismissals.senders.empty());
}

TEST(KitCallOutBox, HidingItFromOutsideDismissesOnce)
{
    OpenBox open;
    // This report comes within the setVisible call itself: the checks run without pumping.
    open.box->setVisible(false);
    EXPECT_FALSE(open.box->isCurrentlyModal(false));
    EXPECT_EQ(open.dismissals.senders.size(), 1u);

    open.box->setVisible(true);
    open.box->setVisible(false);
    EXPECT_EQ(open.dismissals.senders.size(), 1u);
}

TEST(KitCallOutBox, WithoutAParentItOpensOnTheDesktopInsideTheDisplay)
{
    Content content;
    SxCallOutBox box(content, { 100, 100, 20, 20 }, nullptr, true);
    EXPECT_TRUE(box.isOnDesktop());
    EXPECT_EQ(box.getWidth(), 340);
    // The user area leaves out system bars, so the box must keep clear of those as well as of the
    // screen edges.
    const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect({ 100, 100, 20, 20 })->userArea;
    EXPECT_TRUE(display.contains(box.getBounds())) << box.getBounds().toString();
}
