/*
 * Drives a colour chip with simulated mouse and keys and checks what it paints, what it opens and
 * when it tells its owner. ChipScene puts one chip on a window and binds it to a variable and to a
 * ChipOwner, which logs each report. A click on the chip opens a selector, in a call-out box or in
 * a panel; ending a drag there writes the variable and then reports. Reports and closings can
 * arrive through the message loop, so the tests pump messages before they look. That a report is
 * absent is shown by pumping for a fixed time and finding the log unchanged.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxCallOutBox.h"
#include "SxColorPicker.h"
#include "SxPackedColour.h"
#include "SxPanelComponent.h"
#include "SxTransparentColorPicker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testing_support;

namespace
{
    // Blue sits in the highest byte: 0xFA is blue 250, 0xCE green 206, 0x87 red 135 and 0xFF alpha
    // 255. packColor takes its arguments in another order: alpha, red, green, blue.
    constexpr PackedColor skyBlue = 0xFACE87FF;

    // The owner of a chip: records each report with the bound variable as it
    // was at that moment, and may run something (delete the chip) meanwhile.
    struct ChipOwner : SxColorPickerCallback
    {
        void colorChanged(juce::Component* sender, PackedColor color) override
        {
            // The bound variable is copied while the call runs, because reading it later could not
            // tell whether it was written before or after the report. Without a bound variable 0
            // is stored.
            reports.push_back({ sender, color, bound != nullptr ? *bound : 0u });
            // The entry is stored before the hook runs, so the log holds the report even when the
            // hook deletes the sender.
            if (onReport)
                onReport();
        }

        struct Report
        {
            // Only good for comparing addresses once a hook has deleted the chip.
            juce::Component* sender;
            PackedColor color;
            PackedColor variableThen;
        };
        std::vector<Report> reports;
        const PackedColor* bound = nullptr;
        std::function<void()> onReport;
    };

    // A 24 x 24 chip at (200, 68) of the main component, on a window.
    struct ChipScene
    {
        // The members are complete before the body runs, so the window already holds the main
        // component when the chip joins it. An empty picker argument gives a plain chip.
        explicit ChipScene(std::unique_ptr<SxColorPicker> picker = {})
            : chip(picker != nullptr
                       ? std::move(picker)
                       : std::make_unique<SxColorPicker>("backgroundColor", juce::Colours::white, juce::Colours::white))
        {
            chip->setBounds(200, 68, 24, 24);
            host.mainComponent.addAndMakeVisible(*chip);
            chip->boundColor = &variable;
            chip->callback = &owner;
            owner.bound = &variable;
            chip->setColor(variable);
        }

        // Given in window coordinates because the call-out box is a child of the window, which
        // makes the two areas comparable.
        juce::Rectangle<int> chipAreaInWindow() const
        {
            return window.getLocalArea(chip.get(), chip->getLocalBounds());
        }

        FakeHost host;
        PackedColor variable = skyBlue;
        ChipOwner owner;
        // Declared after the variable and the owner, so it is destroyed before them and its
        // pointers to them stay valid for its whole life.
        std::unique_ptr<SxColorPicker> chip;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };

    // The modal manager is one object for the whole process, so a box left modal by one test would
    // still be there in the next.
    bool noModalComponentLeft()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
    }
} // namespace

TEST(KitColourChip, PaintsItsColourFramedWhiteOutsideAndBlackInside)
{
    ChipScene scene;
    auto& chip = *scene.chip;

    auto image = snapshotOf(chip);
    EXPECT_TRUE(pixelNear(image, 12, 12, juce::Colour(135, 206, 250)));
    // Columns run from 0 to 23 in a 24-pixel chip: 0 and 23 belong to the white frame, 1 and 22 to
    // the black one inside it.
    EXPECT_TRUE(pixelNear(image, 0, 12, juce::Colours::white));
    EXPECT_TRUE(pixelNear(image, 23, 23, juce::Colours::white));
    EXPECT_TRUE(pixelNear(image, 1, 12, juce::Colours::black));
    EXPECT_TRUE(pixelNear(image, 22, 5, juce::Colours::black));

    chip.setColor(packColor(0, 10, 20, 30));
    EXPECT_TRUE(pixelNear(snapshotOf(chip), 12, 12, juce::Colour(10, 20, 30)))
        << "without alpha shown it paints opaque";

    chip.setAlphaShown(true);
    chip.setColor(packColor(0, 10, 20, 30));
    image = snapshotOf(chip);
    // Alpha 0 lets the backing through: samples two pixels apart alternate white, black, white,
    // where the opaque chip showed (10, 20, 30).
    EXPECT_TRUE(pixelNear(image, 2, 2, juce::Colours::white));
    EXPECT_TRUE(pixelNear(image, 4, 2, juce::Colours::black));
    EXPECT_TRUE(pixelNear(image, 6, 2, juce::Colours::white));

    chip.setColor(skyBlue);
    // An inactive chip paints grey 105 whatever colour it holds. It is made active again before
    // getColor, to show that the refused value was not kept for later.
    chip.active = false;
    chip.setColor(packColor(255, 1, 2, 3));
    EXPECT_TRUE(pixelNear(snapshotOf(chip), 12, 12, juce::Colour(105, 105, 105)));
    chip.active = true;
    EXPECT_EQ(chip.getColor(), skyBlue) << "setColor is ignored while inactive";

    // This kind shows the chequers for alpha 0 without a call to setAlphaShown. Its last argument
    // is the border colour, black here.
    SxTransparentColorPicker transparent("transparent", juce::Colours::white, juce::Colours::black);
    transparent.setBounds(0, 0, 24, 24);
    transparent.setColor(packColor(0, 1, 2, 3));
    image = snapshotOf(transparent);
    EXPECT_TRUE(pixelNear(image, 2, 2, juce::Colours::white));
    EXPECT_TRUE(pixelNear(image, 4, 2, juce::Colours::black));
    EXPECT_TRUE(pixelNear(image, 0, 12, juce::Colours::black)) << "its border colour";
    EXPECT_TRUE(scene.owner.reports.empty()) << "setting colours tells nobody";
}

TEST(KitColourChip, AClickOpensTheSelectorBesideTheChipAndOnlyTheReleaseReports)
{
    ChipScene scene;
    scene.mouse.click(*scene.chip, { 12, 12 });

    auto* box = scene.chip->getCallOutBox();
    ASSERT_NE(box, nullptr) << "the click returned with the box open";
    EXPECT_TRUE(box->isShowing());
    EXPECT_TRUE(box->isCurrentlyModal());
    EXPECT_EQ(box->getParentComponent(), &scene.window);
    EXPECT_EQ(box->getWidth(), 340);
    EXPECT_EQ(box->getHeight(), 340);
    const auto chipArea = scene.chipAreaInWindow();
    const auto selectorArea =
        scene.window.getLocalArea(&scene.chip->getSelector(), scene.chip->getSelector().getLocalBounds());
    EXPECT_EQ(selectorArea.getWidth(), 300);
    EXPECT_FALSE(selectorArea.intersects(chipArea)) << box->getBounds().toString() << " / " << chipArea.toString();
    // Growing the selector by 24 pixels must reach the chip, so the gap is under 24 pixels, while
    // the check above rules out an overlap.
    EXPECT_TRUE(selectorArea.expanded(24).intersects(chipArea)) << "beside the chip";

    auto& square = scene.chip->getSelector().getColourSpace();
    scene.mouse.press(square, { 30, 30 });
    scene.mouse.dragTo(square, { 120, 40 });
    pumpFor(100); // a report during the drag would have come by now
    EXPECT_EQ(scene.variable, skyBlue) << "a drag writes nothing";
    EXPECT_TRUE(scene.owner.reports.empty());

    scene.mouse.release(square, { 120, 40 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.owner.reports.empty(); }));
    pumpFor(100); // a second report would have come by now
    ASSERT_EQ(scene.owner.reports.size(), 1u);
    const auto& report = scene.owner.reports[0];
    EXPECT_EQ(report.sender, scene.chip.get());
    EXPECT_NE(report.color, skyBlue);
    // This chip does not show alpha, so what it reports is opaque.
    EXPECT_EQ(alphaOf(report.color), 255);
    EXPECT_EQ(report.variableThen, report.color) << "the variable was written before the report";
    EXPECT_EQ(scene.variable, report.color);
    EXPECT_EQ(scene.chip->getChipColour(), sx::toColour(report.color));

    // A SafePointer turns null when its component is deleted, so it proves deletion and not just
    // hiding. The plain box pointer must not be used after the release outside.
    juce::Component::SafePointer<juce::Component> watched(box);
    scene.mouse.press(scene.host.mainComponent, { 700, 700 });
    EXPECT_TRUE(box->isShowing()) << "a press outside does not close it";
    scene.mouse.release(scene.host.mainComponent, { 700, 700 });
    ASSERT_TRUE(pumpUntil([&] { return watched == nullptr; })) << "dismissed and deleted";
    EXPECT_EQ(scene.chip->getCallOutBox(), nullptr);
    EXPECT_TRUE(noModalComponentLeft());
    EXPECT_EQ(scene.owner.reports.size(), 1u) << "no report on close by default";
}

TEST(KitColourChip, AChipDeletedWhileOpenOrInsideItsReportClosesEverything)
{
    {
        // First case: the owner drops the chip while its box is open. The box has to follow, but
        // its deletion may come through the message loop, hence the wait.
        ChipScene scene;
        scene.mouse.click(*scene.chip, { 12, 12 });
        juce::Component::SafePointer<juce::Component> box(scene.chip->getCallOutBox());
        ASSERT_NE(box, nullptr);
        scene.chip.reset();
        ASSERT_TRUE(pumpUntil([&] { return box == nullptr; }));
        EXPECT_TRUE(noModalComponentLeft());
        EXPECT_TRUE(scene.owner.reports.empty());
    }
    {
        ChipScene scene;
        // Second case: the chip is deleted from within its own colorChanged call, so nothing that
        // runs in the chip after that call may touch its members. The owner and its hook belong to
        // the scene and survive.
        scene.owner.onReport = [&scene] { scene.chip.reset(); };
        scene.mouse.click(*scene.chip, { 12, 12 });
        juce::Component::SafePointer<juce::Component> box(scene.chip->getCallOutBox());
        // Belongs to the chip's selector, so it is not used past the release: the report that
        // follows deletes the chip.
        auto& hue = scene.chip->getSelector().getHueStrip();
        scene.mouse.press(hue, { 20, 60 });
        scene.mouse.release(hue, { 20, 60 });
        ASSERT_TRUE(pumpUntil([&] { return box == nullptr; }));
        EXPECT_EQ(scene.chip, nullptr);
        EXPECT_EQ(scene.owner.reports.size(), 1u);
        EXPECT_TRUE(noModalComponentLeft());
    }
}

TEST(KitColourChip, ReportsOnCloseWhenAskedAndWithAlphaWhenShown)
{
    ChipScene scene;
    scene.chip->reportOnClose = true;
    scene.chip->setAlphaShown(true);
    // Writing the variable cannot by itself tell the chip; update makes it read the variable
    // again, and the report below carries this value.
    scene.variable = packColor(0, 1, 2, 3);
    scene.chip->update();
    EXPECT_TRUE(scene.chip->getSelector().getSlider(3).isVisible());

    scene.mouse.click(*scene.chip, { 12, 12 });
    ASSERT_NE(scene.chip->getCallOutBox(), nullptr);
    // No colour is touched before Escape, so the one report comes from the closing alone.
    pressKey(*scene.chip->getCallOutBox(), juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil([&] { return scene.chip->getCallOutBox() == nullptr; }));
    ASSERT_EQ(scene.owner.reports.size(), 1u);
    EXPECT_EQ(scene.owner.reports[0].color, packColor(0, 1, 2, 3)) << "the chip's colour with its alpha";
    EXPECT_TRUE(noModalComponentLeft());
}

TEST(KitColourChip, PanelModeSitsInABoxOnAWideApplicationAndOverANarrowOne)
{
    ChipScene scene;
    scene.chip->panelMode = true;
    scene.chip->reportOnClose = true;

    scene.mouse.click(*scene.chip, { 12, 12 });
    auto* panel = scene.chip->getPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(scene.chip->getCallOutBox(), nullptr);
    // At the host's starting width the panel goes into the call-out box. A click outside closes it
    // there, and the Done button exists but is hidden.
    EXPECT_EQ(panel->getParentComponent(), scene.chip->getCallOutBox());
    EXPECT_EQ(panel->getBounds().getWidth(), 320);
    EXPECT_EQ(panel->getHeight(), 405);
    EXPECT_FALSE(scene.chip->getDoneButton()->isVisible());
    // In the 320 x 405 panel this leaves 15 pixels on either side (15 + 290 + 15 = 320), 45 above
    // and 40 below (45 + 320 + 40 = 405).
    EXPECT_EQ(scene.chip->getSelector().getBounds(), juce::Rectangle<int>(15, 45, 290, 320));

    scene.mouse.click(scene.host.mainComponent, { 900, 700 });
    ASSERT_TRUE(pumpUntil([&] { return scene.chip->getPanel() == nullptr; }));
    EXPECT_EQ(scene.owner.reports.size(), 1u) << "the dismissed box reports on close";
    // The selector outlives the panel. It must be detached when the panel goes, so that the next
    // opening can place it again.
    EXPECT_EQ(scene.chip->getSelector().getParentComponent(), nullptr);

    // When narrow, the same click lays the panel over the whole main component, with no box. The
    // chip ends at 200 + 24 = 224, still within 320, so it can be clicked. The first panel is
    // gone, so the pointer is fetched anew.
    scene.host.mainComponent.setSize(320, 500);
    scene.mouse.click(*scene.chip, { 12, 12 });
    panel = scene.chip->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(scene.chip->getCallOutBox(), nullptr);
    EXPECT_EQ(panel->getParentComponent(), &scene.host.mainComponent);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 320, 500));
    auto* done = scene.chip->getDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getName(), "sxAlertDoneButton");

    pressKey(*panel, juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_NE(scene.chip->getPanel(), nullptr) << "shift+Escape is not handled";
    pressKey(*panel, juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil([&] { return scene.chip->getPanel() == nullptr; }));
    EXPECT_EQ(scene.owner.reports.size(), 2u) << "Escape acts as Done, which reports";
}

TEST(KitColourChip, TheTransparentChipReportsAlphaAndItsPanelLeavesTheModalStateAlone)
{
    ChipScene scene(
        std::make_unique<SxTransparentColorPicker>("paperTint", juce::Colours::white, juce::Colours::white));
    auto& chip = *scene.chip;
    chip.panelMode = true;
    // Set on the chip alone: the variable keeps skyBlue, so the checks below can tell a report
    // from a write.
    chip.setColor(packColor(40, 1, 2, 3));

    scene.mouse.click(chip, { 12, 12 });
    auto* panel = chip.getPanel();
    ASSERT_NE(panel, nullptr);
    // This kind covers the application even at the width where the plain chip's panel went into a
    // box.
    EXPECT_EQ(panel->getBounds(), scene.host.mainComponent.getLocalBounds());
    // The selector takes the full width down to y 700. The Done button is centred under it at 1280
    // / 2 = 640, 20 pixels below that edge.
    EXPECT_EQ(chip.getSelector().getBounds(), juce::Rectangle<int>(0, 0, 1280, 700));
    auto* done = chip.getDoneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->getBounds().getCentre(), juce::Point<int>(640, 720));
    EXPECT_TRUE(noModalComponentLeft());

    scene.mouse.click(*done, { done->getWidth() / 2, done->getHeight() / 2 });
    // Checked without pumping: the panel is gone as soon as the click returns, so panel and done
    // are not used again.
    EXPECT_EQ(chip.getPanel(), nullptr);
    ASSERT_EQ(scene.owner.reports.size(), 1u);
    EXPECT_EQ(scene.owner.reports[0].color, packColor(40, 1, 2, 3)) << "the selector's own alpha";
    EXPECT_EQ(scene.variable, skyBlue) << "no bound variable is written";

    // Back in box mode, with reportOnClose left at its default, closing adds nothing to the one
    // report that came from Done.
    chip.panelMode = false;
    chip.grabKeyboardFocus();
    pressKey(chip, juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_NE(chip.getCallOutBox(), nullptr) << "Escape on the chip without a panel acts as a click";
    pressKey(*chip.getCallOutBox(), juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil([&] { return chip.getCallOutBox() == nullptr; }));
    EXPECT_EQ(scene.owner.reports.size(), 1u) << "its box closes without a report";
}

TEST(KitColourChip, ASliderDragReportsOnceWhenItEnds)
{
    ChipScene scene;
    scene.mouse.click(*scene.chip, { 12, 12 });
    ASSERT_NE(scene.chip->getCallOutBox(), nullptr);

    auto& red = scene.chip->getSelector().getSlider(0);
    const int y = red.getHeight() / 2;
    // The drag runs from near the right end through the middle to 50 pixels from the left, so a
    // chip that did not wait for the release would have several chances to report early.
    scene.mouse.press(red, { red.getWidth() - 30, y });
    scene.mouse.dragTo(red, { red.getWidth() / 2, y });
    scene.mouse.dragTo(red, { 50, y });
    pumpFor(100); // a report during the drag would have come by now
    EXPECT_TRUE(scene.owner.reports.empty()) << "nothing while dragging";
    scene.mouse.release(red, { 50, y });

    ASSERT_TRUE(pumpUntil([&] { return !scene.owner.reports.empty(); }));
    pumpFor(100); // a second report would have come by now
    ASSERT_EQ(scene.owner.reports.size(), 1u);
    // Red started at 135 and only has to fall, which leaves the test free of the slider's exact
    // scale. Green 206 and blue 250 must come through untouched.
    EXPECT_LT(redOf(scene.variable), 135) << "dragged to the left";
    EXPECT_EQ(greenOf(scene.variable), 206);
    EXPECT_EQ(blueOf(scene.variable), 250);
}
