/*
 * Checks page dots, picture cards, a tool layout and an offset pad by what they paint, where they
 * place their parts and how they answer the mouse. Painting is read from snapshots at chosen
 * pixels, placement from exact bounds. The cards and the pad's bubble delete themselves, so
 * SafePointers watch them, while the layout and the pad belong to their tests and are taken off
 * the main component at the end. Recorded callbacks show what is told and at which moment.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxCircleTabsComponent.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxOffsetControl.h"
#include "SxToolLayoutController.h"
#include "SxWizardControllers.h"
#include "TabTestLayer.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace testing_support;

namespace
{
    const juce::Colour normalDot(90, 90, 90), activeDot(240, 120, 20);

    // The main component painted white, as a screen behind a card.
    class WhiteMain : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
    };

    // Which dots of a 20-px high row show the active picture, read from the
    // pixels at each dot's centre.
    std::vector<bool> activeDots(SxCircleTabsComponent& row)
    {
        const juce::Image shot = snapshotOf(row);
        std::vector<bool> active;
        for (size_t i = 0; i < row.getDots().size(); ++i)
        {
            // Dots are 7 px wide and 12 px apart, so each centre is 3 px in: with the holder at x
            // 32 the second lies at 32 + 12 + 3 = 47. The height of 8 used below is the holder's y
            // of 5 plus 3. The holder must exist.
            const int x = row.getHolder()->getX() + 12 * static_cast<int>(i) + 3;
            if (pixelNear(shot, x, 8, activeDot))
                active.push_back(true);
            else
            {
                // A dot that shows neither picture fails here, so it cannot pass as merely
                // inactive.
                EXPECT_TRUE(pixelNear(shot, x, 8, normalDot)) << i;
                active.push_back(false);
            }
        }
        return active;
    }
} // namespace

TEST(KitSmallControls, PageDotsAreBuiltOnceSizedAndOnlyAValidIndexMovesTheActiveDot)
{
    TestImageStore store;
    // The row is handed no pictures; its dots show what the store holds under these names, so both
    // are stored before the first build.
    store.putUIImage("swipe_dot_normal", solidImage(15, 15, normalDot));
    store.putUIImage("swipe_dot_active", solidImage(15, 15, activeDot));

    SxCircleTabsComponent row("pageDots");
    // Without a size nothing is built. The same count does build after setSize, so this first call
    // must not leave the count marked as done.
    row.setDotCount(3);
    EXPECT_EQ(row.getHolder(), nullptr);
    EXPECT_TRUE(row.getDots().empty());
    EXPECT_EQ(row.getNumChildComponents(), 0);

    row.setSize(100, 20);
    row.setDotCount(3);
    ASSERT_NE(row.getHolder(), nullptr);
    EXPECT_EQ(row.getHolder()->getName(), "circleTabHolderComponent");
    // The holder takes 12 px for each dot and is centred: 3 dots give 36, and (100 - 36) / 2 = 32.
    // Two dots give 24, and so 38.
    EXPECT_EQ(row.getHolder()->getBounds(), juce::Rectangle<int>(32, 5, 36, 10));
    ASSERT_EQ(row.getDots().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row.getDots()[static_cast<size_t>(i)]->getBounds(), juce::Rectangle<int>(12 * i, 0, 7, 7)) << i;
    EXPECT_EQ(activeDots(row), (std::vector<bool> { true, false, false }));

    row.setActiveDot(2);
    EXPECT_EQ(activeDots(row), (std::vector<bool> { false, false, true }));
    // With three dots the last valid index is 2. One out of range leaves the active dot alone
    // instead of clearing or clamping it.
    for (const int outside : { 5, 3, -1 })
    {
        row.setActiveDot(outside);
        EXPECT_EQ(activeDots(row), (std::vector<bool> { false, false, true })) << outside;
    }

    // A new count replaces the holder and its dots.
    row.setDotCount(2);
    EXPECT_EQ(row.getNumChildComponents(), 1);
    EXPECT_EQ(row.getHolder()->getBounds(), juce::Rectangle<int>(38, 5, 24, 10));
    EXPECT_EQ(activeDots(row), (std::vector<bool> { true, false }));
}

namespace
{
    // A picture card over the screen: how it is made and placed, the colours it
    // paints there and the mouse action that makes it go.
    struct CardCase
    {
        const char* what;
        // Returns a new card that the test does not delete; it has to go by itself when dismissed.
        std::function<juce::Component*()> make;
        juce::Rectangle<int> bounds;
        std::vector<std::pair<juce::Point<int>, juce::Colour>> probes;
        std::function<void(MouseDriver&, juce::Component& card, juce::Component& screen)> dismiss;
    };
} // namespace

TEST(KitSmallControls, PictureCardsPaintTheirPictureAndGoAtTheirClick)
{
    const juce::Colour veil(60, 60, 60), frame(150, 150, 150), red(200, 40, 40), green(20, 160, 60);
    // The halved picture covers x 100 to 199 and y 70 to 129, so the frame probes at 199 and 129
    // sit on its last pixels, and those at y 60 and 140 lie above and below it.
    const CardCase cases[] = {
        { "modal card",
          [red] { return new SxWizardController("pictureCard", solidImage(200, 120, red)); },
          { 0, 0, 300, 200 },
          // 255 x (1 - 195 / 255) over white; the picture at half size, 100 x 60,
          // from (100, 70); its frame is 5 px wide on the edges.
          { { { 1, 1 }, veil },
            { { 150, 100 }, red },
            { { 100, 100 }, frame },
            { { 199, 100 }, frame },
            { { 150, 70 }, frame },
            { { 150, 129 }, frame },
            { { 150, 60 }, veil },
            { { 150, 140 }, veil } },
          // The card goes at the press.
          [](MouseDriver& mouse, juce::Component& card, juce::Component& screen)
          {
              // The press may already have deleted the card, so the release goes to the screen,
              // which stays.
              mouse.press(card, { 20, 20 });
              mouse.release(screen, { 20, 20 });
          } },
        { "full-size card",
          [green] { return new SxSingleWizardController(solidImage(40, 20, green)); },
          { 0, 0, 100, 50 },
          // Scaled into the whole component.
          { { { 1, 1 }, green }, { { 98, 48 }, green }, { { 150, 100 }, juce::Colours::white } },
          // A mouse-up outside it while it is modal.
          [](MouseDriver& mouse, juce::Component&, juce::Component& screen)
          {
              // This point lies outside the 100 x 50 card, so the card learns of the click only
              // through being modal.
              mouse.click(screen, { 200, 150 });
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestImageStore store;
        FakeHost host;
        WhiteMain screen;
        screen.setSize(300, 200);
        TestWindow window(screen);
        MouseDriver mouse;

        juce::Component::SafePointer<juce::Component> card = c.make();
        screen.addAndMakeVisible(card.getComponent());
        card->setBounds(c.bounds);
        host.beginModalPanel(card.getComponent(), false);

        // The whole screen is captured, not the card alone, because the veil's colour comes from
        // blending with the white behind it.
        const juce::Image shot = snapshotOf(screen);
        for (const auto& [at, colour] : c.probes)
            EXPECT_TRUE(pixelNear(shot, at.x, at.y, colour)) << at.toString();

        EXPECT_FALSE(host.isToolbarEnabled());
        c.dismiss(mouse, *card, screen);
        EXPECT_TRUE(pumpUntil([&] { return card == nullptr; }));
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_TRUE(host.isToolbarEnabled());
    }
}

namespace
{
    // A tool whose toolbar button carries 48-px pictures and a tooltip.
    class PictureTool : public SxToolItem
    {
    public:
        explicit PictureTool(const juce::String& name) : button(name)
        {
            const juce::Image picture = solidImage(48, 48, juce::Colours::grey);
            button.setImages(false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
            button.setTooltip(name + " tip");
        }
        juce::Button& getToolButton() override { return button; }
        juce::Component* getOptionPanel() override { return nullptr; }

        juce::ImageButton button;
    };

    // The canvas as the shell keeps it: the current tool is the selected one.
    class CanvasHost : public FakeHost
    {
    public:
        void currentObjectChanged(SxToolItem* tool) override
        {
            // The old tool is deselected before the base class hears of the new one, while
            // currentTool still names it. Null means no tool: the old one is deselected and
            // nothing takes its place.
            if (currentTool != nullptr)
                currentTool->setSelected(false);
            FakeHost::currentObjectChanged(tool);
            if (tool != nullptr)
                tool->setSelected(true);
            told.push_back(tool);
        }

        std::vector<SxToolItem*> told;
    };

    std::unique_ptr<juce::Component> optionPanel(int width)
    {
        auto panel = std::make_unique<juce::Component>();
        panel->setSize(width, 40);
        return panel;
    }
} // namespace

TEST(KitSmallControls, AToolLayoutCentresItsToolsDividerAndPanelAndSwitchesToolsOnClicks)
{
    TestImageStore store;
    CanvasHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    // The tools are declared before the layout, which keeps pointers to them, so they outlive it.
    PictureTool brush("brush"), light("light");

    {
        SxToolLayoutController empty("noTools");
        empty.setSize(400, 50);
        empty.buildLayout();
        EXPECT_EQ(empty.getNumChildComponents(), 0);
        EXPECT_EQ(empty.getSelectedEntry(), nullptr);
    }

    SxToolLayoutController layout("toolLayout");
    host.mainComponent.addAndMakeVisible(layout);
    layout.setBounds(0, 0, 400, 50);
    layout.addTool("brush", optionPanel(100), brush);
    layout.addTool("light", optionPanel(60), light);
    juce::Component::SafePointer<juce::Component> brushPanel, lightPanel;
    layout.buildLayout();
    ASSERT_NE(layout.getSelectedEntry(), nullptr);
    brushPanel = layout.getSelectedEntry()->uiComponent.get();

    auto* inside = layout.getInsideComponent();
    ASSERT_NE(inside, nullptr);
    // The width is the sum of the parts checked below: a strip of 58 (two tools at 29 px, each a
    // 24 px button and a gap of 5), 5 px up to the divider, its own 2 px, a gap of 8 and the brush
    // panel's 100, which makes 173.
    EXPECT_EQ(inside->getBounds(), juce::Rectangle<int>(121, 0, 173, 50));
    const auto* strip = sx::findDescendantByName(*inside, "mainToolsComponent");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getWidth(), 58);
    ASSERT_EQ(layout.getButtons().size(), 2u);
    EXPECT_EQ(layout.getButtons()[1]->getBounds(), juce::Rectangle<int>(29, 0, 24, 24));
    EXPECT_EQ(layout.getButtons()[1]->getTooltip(), "light tip");
    // The divider is found by its place among the children, so this test depends on the order in
    // which the layout adds them.
    const auto* divider = dynamic_cast<SxImageComponent*>(inside->getChildComponent(1));
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->getBounds(), juce::Rectangle<int>(63, 4, 2, 19));
    auto* holder = layout.getCurrentToolComponent();
    EXPECT_EQ(holder->getBounds(), juce::Rectangle<int>(73, 0, 100, 50));
    EXPECT_EQ(brushPanel->getParentComponent(), holder);

    // The shell made the first tool the canvas tool.
    host.currentObjectChanged(&brush);
    host.told.clear();
    auto& brushButton = *layout.getButtons()[0];
    // A click on the selected tool switches it off: the holder is hidden and the host is told
    // null. The next click brings both back.
    mouse.click(brushButton, { 12, 12 });
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(host.told, (std::vector<SxToolItem*> { nullptr }));
    mouse.click(brushButton, { 12, 12 });
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(host.told, (std::vector<SxToolItem*> { nullptr, &brush }));

    // Another tool's button swaps the panels in the same holder. The brush panel loses its parent
    // but is not deleted.
    mouse.click(*layout.getButtons()[1], { 12, 12 });
    EXPECT_EQ(host.told.back(), &light);
    EXPECT_EQ(layout.getSelectedEntry()->tool, &light);
    lightPanel = layout.getSelectedEntry()->uiComponent.get();
    ASSERT_EQ(holder->getNumChildComponents(), 1);
    EXPECT_EQ(holder->getChildComponent(0), lightPanel.getComponent());
    EXPECT_EQ(brushPanel->getParentComponent(), nullptr);
    EXPECT_TRUE(holder->isVisible());

    // Building again keeps the selection; the entries' panels survive it and
    // go with the controller, each once.
    layout.buildLayout();
    // The holder is asked for again, because a rebuild may have replaced the one held above.
    EXPECT_EQ(layout.getCurrentToolComponent()->getChildComponent(0), lightPanel.getComponent());
    host.mainComponent.removeChildComponent(&layout);
}

namespace
{
    class ChangeCounter : public SxControlChangedCallback
    {
    public:
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };

    // A 100 x 100 offset pad without a knob picture at (100, 100) in a shown
    // main component, reporting to `owner`.
    class KitOffsetPad : public testing::Test
    {
    protected:
        KitOffsetPad()
        {
            host.mainComponent.addAndMakeVisible(pad);
            pad.setBounds(100, 100, 100, 100);
            pad.callback = &owner;
        }
        // The pad is a member of the fixture, so it is only taken off the main component here, not
        // deleted.
        ~KitOffsetPad() override { host.mainComponent.removeChildComponent(&pad); }

        FakeHost host;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
        SxOffsetControl pad { "offsetPad", {}, 1.0f };
        ChangeCounter owner;
    };
} // namespace

TEST_F(KitOffsetPad, WritesDirectionAndReachAndShowsDegreesWhileDragging)
{
    float angle = 0.5f, ratio = 0.5f;
    pad.angle = &angle;
    pad.distanceRatio = &ratio;

    // The circle spans the whole pad (no knob): 0.7 grey at its top.
    EXPECT_TRUE(pixelNear(snapshotOf(pad), 50, 0, juce::Colour(179, 179, 179)));

    // Free reach: a drag beyond the circle stays on it.
    mouse.press(pad, { 50, 50 });
    // The middle is (50, 50) and the radius 50. This point is 130 px out, cut to a ratio of 1, and
    // straight to the right, which is angle 0.
    mouse.dragTo(pad, { 180, 50 });
    EXPECT_NEAR(ratio, 1.0f, 1e-5f);
    EXPECT_NEAR(angle, 0.0f, 1e-5f);
    EXPECT_TRUE(owner.senders.empty());
    mouse.release(pad, { 180, 50 });
    EXPECT_EQ(owner.senders, std::vector<juce::Component*> { &pad });
    // 25 px is half the radius, so the ratio is 0.5. The y axis runs downwards, so a quarter turn
    // points down.
    mouse.press(pad, { 50, 75 });
    EXPECT_NEAR(ratio, 0.5f, 1e-5f);
    EXPECT_NEAR(angle, juce::MathConstants<float>::halfPi, 1e-5f);
    mouse.release(pad, { 50, 75 });

    // With a fixed radius the ratio is 1 however near the middle the mouse is, and only the
    // direction counts.
    pad.fixedRadius = true;
    pad.showPopup = true;
    pad.popupParent = &host.mainComponent;
    struct Case
    {
        juce::Point<int> towards;
        const char* degrees;
    };
    // The bubble counts degrees clockwise from the top, while the angle is 0 to the right. In the
    // last case the mouse is 5 px right of the middle and 30 above it: atan(5 / 30) is about 9.46
    // degrees, shown as 9.
    const Case cases[] = { { { 50, 20 }, "0" },   { { 80, 50 }, "90" },  { { 50, 80 }, "180" },
                           { { 20, 50 }, "270" }, { { 20, 20 }, "315" }, { { 55, 20 }, "9" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        owner.senders.clear();
        // The press is 5 px off the middle, so it already has a direction.
        mouse.press(pad, { 50, 45 });
        ASSERT_NE(pad.getPopup(), nullptr);
        EXPECT_EQ(pad.getPopup()->getParentComponent(), &host.mainComponent);
        mouse.dragTo(pad, c.towards);
        EXPECT_EQ(pad.getPopup()->getText(), c.degrees);
        EXPECT_NEAR(ratio, 1.0f, 1e-5f);
        EXPECT_TRUE(owner.senders.empty());
        mouse.release(pad, c.towards);
        EXPECT_EQ(owner.senders.size(), 1u);
        EXPECT_EQ(pad.getPopup(), nullptr);
    }

    // Exactly on the middle there is no direction: the knob stays where it was.
    const auto before = pad.getKnobCentre();
    mouse.press(pad, { 50, 50 });
    mouse.release(pad, { 50, 50 });
    // Dividing by a distance of zero would give values that are not finite.
    EXPECT_TRUE(std::isfinite(angle) && std::isfinite(ratio));
    EXPECT_EQ(pad.getKnobCentre(), before);
    EXPECT_NEAR(ratio, 1.0f, 1e-5f);
}

TEST_F(KitOffsetPad, TheBubbleDeletesItselfWhenItsTimerFires)
{
    pad.fixedRadius = true;
    pad.showPopup = true;
    pad.popupParent = &host.mainComponent;

    mouse.press(pad, { 50, 20 });
    ASSERT_NE(pad.getPopup(), nullptr);
    juce::Component::SafePointer<juce::Component> bubble(pad.getPopup());
    // Starting the timer again with 10 ms shortens the wait for the bubble to go.
    pad.getPopup()->startTimer(10);
    // The pad's own pointer has to turn null with the bubble, or the release below would work on a
    // deleted component.
    EXPECT_TRUE(pumpUntil([&] { return pad.getPopup() == nullptr; }));
    EXPECT_EQ(bubble, nullptr);

    // The release still reports, with no bubble left to delete.
    mouse.release(pad, { 50, 20 });
    EXPECT_EQ(owner.senders, std::vector<juce::Component*> { &pad });
}
