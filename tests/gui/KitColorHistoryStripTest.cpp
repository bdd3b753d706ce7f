/*
 * Exercises the components that show a colour history: the labelled picker, the plain strip and
 * the selector variant. StripScene and ViewScene put one of them on a window over a shared
 * ColorHistoryAddon with ten colours, and the tests click its buttons and compare the bound
 * colour, the history, the palette files and the reports to the owner. Saving runs through a
 * naming dialog and, for a name already taken, a question; loading runs through a sliding list.
 * These open and close over time, so helpers pump messages until each has come to rest or is gone.
 */
#include "ColorHistoryAddon.h"
#include "ColorHistoryComponent.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxColorPaletteList.h"
#include "SxColorPickerRows.h"
#include "SxColorSelectorWithColorHistory.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxLabelColorPickerWithColorHistory.h"
#include "SxNamingDialog.h"
#include "SxOkCancelAlert.h"
#include "SxPackedColour.h"
#include "SxPaletteFiles.h"
#include "SxPopoverComboBox.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    struct OwnerRecorder : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };

    // Gives a distinct opaque colour per index: 3 gives red 47, green 182 and blue 69. The
    // channels stay within a byte for the whole strip, as index 26 gives 254, 44 and 138.
    PackedColor historyColor(int i)
    {
        return packColor(255, static_cast<uint8_t>(20 + 9 * i), static_cast<uint8_t>(200 - 6 * i),
                         static_cast<uint8_t>(60 + 3 * i));
    }

    // Waits for the naming dialog "saveDialog", enters `name` and waits until
    // the dialog has handed it over.
    void nameTheSave(FakeHost& host, MouseDriver& mouse, const juce::String& name)
    {
        // A SafePointer turns null when the dialog is deleted, which is how the last wait knows
        // that it has finished.
        juce::Component::SafePointer<SxNamingDialog> dialog;
        // A sliding dialog would move away from under the click, so it has to be at rest and modal
        // first. A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                dialog = dynamic_cast<SxNamingDialog*>(sx::findDescendantByName(host.mainComponent, "saveDialog"));
                return dialog != nullptr && !dialog->isSliding() && dialog->isCurrentlyModal(false);
            }));
        dialog->getEditor()->setText(name, false);
        mouse.click(*dialog->getDoneButton(), { 10, 10 });
        ASSERT_TRUE(pumpUntil([&] { return dialog == nullptr; }));
    }

    juce::Array<PackedColor> tenColours()
    {
        juce::Array<PackedColor> colors;
        // The strip has 27 slots. Indices 10 to 26 hold 0, which is fully transparent and counts
        // as empty.
        for (int i = 0; i < 27; ++i)
            colors.add(i < 10 ? historyColor(i) : 0);
        return colors;
    }

    // A picker on a window over a history of ten colours (the rest transparent).
    struct StripScene
    {
        StripScene()
        {
            // The history is filled before the picker exists, so this does not reach the owner as
            // a change.
            history.setColors(tenColours());
            picker = std::make_unique<SxLabelColorPickerWithColorHistory>("historyPicker", "Colour", &bound, history);
            picker->callback = &owner;
            host.mainComponent.addAndMakeVisible(*picker);
            picker->setTopLeftPosition(100, 100);
        }
        ~StripScene()
        {
            // The picker goes first, while the host, history and bound colour it uses are still
            // alive. Pumping then lets open dialogs end before the host is destroyed.
            picker.reset();
            pumpUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        }

        // The name must belong to a juce::Button somewhere below the picker, since the result is
        // dereferenced without a check.
        juce::Button& button(const juce::String& name) const
        {
            return *dynamic_cast<juce::Button*>(sx::findDescendantByName(*picker, name));
        }

        // Saves under `name` through the naming dialog.
        void enterName(const juce::String& name)
        {
            mouse.click(button("saveButton"), { 10, 10 });
            nameTheSave(host, mouse, name);
        }

        // Answers the open question once it has come to rest.
        void answer(SxOkCancelAlert* question, bool ok)
        {
            ASSERT_NE(question, nullptr);
            juce::Component::SafePointer<SxOkCancelAlert> alert(question);
            ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding() && alert->getY() == -25; }));
            mouse.click(ok ? *alert->getOkButton() : *alert->getCancelButton(), { 40, 15 });
            ASSERT_TRUE(pumpUntil([&] { return alert == nullptr; }));
        }

        FakeHost host;
        ColorHistoryAddon history;
        PackedColor bound = packColor(255, 1, 2, 3);
        OwnerRecorder owner;
        // Declared after the history, the bound colour and the owner, which it points to and which
        // therefore outlive it.
        std::unique_ptr<SxLabelColorPickerWithColorHistory> picker;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };

    juce::MemoryBlock bytesOf(const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        return bytes;
    }
} // namespace

TEST(KitColorHistoryStrip, AHistoryButtonPicksItsColourAndATransparentOneDoesNothing)
{
    StripScene scene;
    auto& third = scene.picker->getStrip().get(3);
    EXPECT_EQ(third.getName(), "colorButton3");
    EXPECT_TRUE(
        pixelNear(snapshotOf(*scene.picker), third.getX() + 12, third.getY() + 12, sx::toColour(historyColor(3))));
    // Nothing is picked yet, so there is no colour that Remove could act on.
    EXPECT_FALSE(scene.picker->getRemoveButton().isEnabled());

    scene.mouse.click(third, { 12, 12 });
    EXPECT_EQ(scene.bound, historyColor(3));
    // The ring sits one pixel up and to the left of the button it surrounds.
    EXPECT_EQ(scene.picker->getSelectionRing().getPosition(), third.getPosition() - juce::Point<int>(1, 1));
    EXPECT_EQ(scene.picker->getSelectionRing().getAlpha(), 1.0f);
    EXPECT_TRUE(scene.picker->getRemoveButton().isEnabled());
    ASSERT_EQ(scene.owner.senders.size(), 1u);
    EXPECT_EQ(scene.owner.senders[0], scene.picker.get());
    EXPECT_EQ(scene.picker->getChip().getChipColour(), sx::toColour(historyColor(3)));

    // Slot 20 is one of the transparent ones: neither the bound colour nor the number of reports
    // may change.
    scene.mouse.click(scene.picker->getStrip().get(20), { 12, 12 });
    EXPECT_EQ(scene.bound, historyColor(3));
    EXPECT_EQ(scene.owner.senders.size(), 1u);
}

TEST(KitColorHistoryStrip, AddAndRemoveChangeTheHistoryAndTheRing)
{
    StripScene scene;
    scene.mouse.click(scene.button("addColorButton"), { 10, 10 });
    // The bound colour (1, 2, 3) is not among the ten, so adding it puts it in front, at slot 0,
    // and the ring follows it there.
    EXPECT_EQ(scene.history.getColors()[0], scene.bound);
    EXPECT_EQ(scene.picker->getSelectionRing().getPosition(),
              scene.picker->getStrip().get(0).getPosition() - juce::Point<int>(1, 1));
    EXPECT_EQ(scene.owner.senders.size(), 1u) << "the history change is reported";

    scene.mouse.click(scene.button("removeColorButton"), { 10, 10 });
    EXPECT_FALSE(scene.history.contains(scene.bound));
    // The ring is hidden by its alpha, and with nothing picked Remove is disabled again. The
    // removal is the second report.
    EXPECT_EQ(scene.picker->getSelectionRing().getAlpha(), 0.0f);
    EXPECT_FALSE(scene.picker->getRemoveButton().isEnabled());
    EXPECT_EQ(scene.owner.senders.size(), 2u);
}

TEST(KitColorHistoryStrip, AHistoryChangeItIsToldBecomesTheHistoryItShows)
{
    StripScene scene;
    juce::Array<PackedColor> told;
    for (int i = 0; i < 27; ++i)
        told.add(i == 0 ? historyColor(12) : 0);
    // Called directly, as a notification would arrive. The picker has to write the list it is told
    // into its history, not merely draw it.
    scene.picker->colorHistoryChanged(told, true);
    EXPECT_EQ(scene.history.getColors(), told);
    const auto& first = scene.picker->getStrip().get(0);
    EXPECT_TRUE(
        pixelNear(snapshotOf(*scene.picker), first.getX() + 12, first.getY() + 12, sx::toColour(historyColor(12))));
    // The label ends after the colon because this list came without a palette name.
    EXPECT_EQ(scene.picker->getPaletteLabel().getText(), "Color Palette : ");
    EXPECT_EQ(scene.owner.senders, std::vector<juce::Component*> { scene.picker.get() });
}

TEST(KitColorHistoryStrip, SavingWritesThePairAndReplacesItOnlyAfterOk)
{
    StripScene scene;
    const auto files = SxPaletteFiles::ofHost();
    scene.enterName("N");
    // A palette is a pair of files, the colours and a preview picture, and saving has to produce
    // both.
    const auto palette = files.fileFor("N");
    ASSERT_TRUE(palette.existsAsFile());
    ASSERT_TRUE(SxPaletteFiles::previewOf(palette).existsAsFile());
    EXPECT_EQ(palette.getFileName(), "N.vxl");
    EXPECT_EQ(SxPaletteFiles::readColors(palette), scene.history.getColors());
    EXPECT_EQ(scene.picker->getPaletteLabel().getText(), "Color Palette : N");
    EXPECT_EQ(scene.owner.senders.size(), 1u);

    // Whole file contents are kept, so that a rewrite with other colours shows up even though the
    // names stay the same.
    const auto oldPalette = bytesOf(palette);
    const auto oldPreview = bytesOf(SxPaletteFiles::previewOf(palette));
    // Changing the history directly does not reach the owner: the count is still 1 after the
    // Cancel below.
    scene.history.setColors({ historyColor(7) });
    scene.enterName("N");
    // By the time the naming dialog is gone, the question about the existing name must be open.
    // Cancel has to leave both files byte for byte as they were.
    scene.answer(scene.picker->getPaletteActions().getQuestion(), false);
    EXPECT_EQ(bytesOf(palette), oldPalette);
    EXPECT_EQ(bytesOf(SxPaletteFiles::previewOf(palette)), oldPreview);
    EXPECT_EQ(scene.owner.senders.size(), 1u) << "Cancel reports nothing";

    scene.enterName("N");
    scene.answer(scene.picker->getPaletteActions().getQuestion(), true);
    // The file holds exactly one colour: the list is stored at its own length and not padded to
    // 27.
    EXPECT_EQ(SxPaletteFiles::readColors(palette), juce::Array<PackedColor>({ historyColor(7) }));
    EXPECT_NE(bytesOf(SxPaletteFiles::previewOf(palette)), oldPreview);
    EXPECT_EQ(scene.owner.senders.size(), 2u);
}

TEST(KitColorHistoryStrip, LoadingAPaletteMakesItTheHistory)
{
    StripScene scene;
    ASSERT_TRUE(SxPaletteFiles::ofHost().save("Sea", { historyColor(5), historyColor(6) }));
    scene.mouse.click(scene.button("loadButton"), { 10, 10 });
    auto* list = scene.picker->getPaletteActions().getOpenList();
    ASSERT_NE(list, nullptr);
    // The list slides in to x 0. Clicking earlier would aim at a moving cell.
    ASSERT_TRUE(pumpUntil([&] { return list->getX() == 0 && !list->isSliding(); }));
    // The point (50, 50) is clear of the delete badge, which covers the top left 23 x 23 px of a
    // cell.
    scene.mouse.click(*list->getPaletteButtons()[0], { 50, 50 });
    EXPECT_EQ(scene.history.getColors(), juce::Array<PackedColor>({ historyColor(5), historyColor(6) }));
    EXPECT_EQ(scene.picker->getPaletteLabel().getText(), "Color Palette : Sea");
    EXPECT_EQ(scene.owner.senders.size(), 1u);
    // The indicator may take time to reach full alpha and the list to go away, so both are awaited
    // instead of read at once.
    EXPECT_TRUE(pumpUntil([&] { return scene.picker->getPaletteIndicator().getAlpha() == 1.0f; }));
    EXPECT_TRUE(pumpUntil([&] { return scene.picker->getPaletteActions().getOpenList() == nullptr; }));
}

TEST(KitColorHistoryStrip, ResetEmptiesTheStripAfterOk)
{
    StripScene scene;
    scene.mouse.click(scene.button("resetToolButton"), { 10, 10 });
    scene.answer(scene.picker->getResetQuestion(), true);
    for (auto color : scene.history.getColors())
        EXPECT_EQ(color, 0u);
    EXPECT_FALSE(scene.picker->getPaletteLabel().isVisible());
    // The slot's fill itself has to be transparent, not just the stored value, or the strip would
    // still show the old colour.
    EXPECT_EQ(scene.picker->getStrip().get(0).fillColour.getAlpha(), 0);
}

TEST(KitColorHistoryStrip, APickerDestroyedWithItsListOrQuestionOpenLeavesNothingBehind)
{
    // These pointers live outside the scene's block and turn null when their component is deleted,
    // so they can be asked after the picker is gone.
    juce::Component::SafePointer<juce::Component> list;
    juce::Component::SafePointer<SxOkCancelAlert> question;
    {
        StripScene scene;
        ASSERT_TRUE(SxPaletteFiles::ofHost().save("Sea", { historyColor(5) }));
        scene.mouse.click(scene.button("loadButton"), { 10, 10 });
        list = scene.picker->getPaletteActions().getOpenList();
        // Asked for directly, as the open list is in the way of the buttons. The name is already
        // taken, so this opens the question and writes nothing yet.
        scene.picker->getPaletteActions().savePalette("Sea");
        question = scene.picker->getPaletteActions().getQuestion();
        ASSERT_NE(question, nullptr);
        scene.picker.reset();
        ASSERT_TRUE(pumpUntil([&] { return list == nullptr; }));
        // The question outlives the picker that opened it and can still be answered with OK, which
        // is the case under test.
        ASSERT_TRUE(pumpUntil([&] { return !question->isSliding() && question->getY() == -25; }));
        question->buttonClicked(question->getOkButton());
        ASSERT_TRUE(pumpUntil([&] { return question == nullptr; }));
        // The saved file has one colour and the scene's history 27 entries, so a size of 1 proves
        // that the OK did not overwrite it.
        EXPECT_EQ(SxPaletteFiles::readColors(SxPaletteFiles::ofHost().fileFor("Sea")).size(), 1)
            << "a late answer writes nothing";
    }
}

namespace
{
    // Writes each call down as text, so one string comparison checks the calls, their order and
    // the colour passed.
    struct HistoryOwner : public ColorHistoryComponentCallback
    {
        void addColorClicked() override { calls.add("add"); }
        void removeColorClicked() override { calls.add("remove"); }
        void historyColorChosen(PackedColor color) override { calls.add("chosen " + juce::String::toHexString(color)); }
        juce::StringArray calls;
    };

    // A history view of type View on the window, over ten colours.
    template <typename View> struct ViewScene
    {
        // The further arguments go to the view after its name and history: an owner pointer for
        // the strip, the bound colour for the selector variant.
        template <typename... Args> explicit ViewScene(Args&&... args)
        {
            history.setColors(tenColours());
            view = std::make_unique<View>("historyView", history, std::forward<Args>(args)...);
            host.mainComponent.addAndMakeVisible(*view);
            view->setTopLeftPosition(100, 100);
        }
        ~ViewScene()
        {
            // As in StripScene, the view goes before what it refers to, and open modal components
            // get time to end.
            view.reset();
            pumpUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        }
        juce::Button& button(const juce::String& name) const
        {
            return *dynamic_cast<juce::Button*>(sx::findDescendantByName(*view, name));
        }
        // Opens the palette pop-over and picks its row.
        void pickFromMenu(int row)
        {
            mouse.click(button("loadColorButton"), { 10, 10 });
            auto* menu = view->getPaletteActions().getPaletteMenu();
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(pumpUntil([&] { return menu->getPopup() != nullptr && menu->getPopup()->isShowing(); }));
            menu->buttonClicked(menu->getItems()[static_cast<size_t>(row)].button);
        }

        FakeHost host;
        ColorHistoryAddon history;
        std::unique_ptr<View> view;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitColorHistoryViews, TheStripHandsItsClicksToTheOwner)
{
    // Declared before the scene, so that it outlives the view that calls it.
    HistoryOwner owner;
    ViewScene<ColorHistoryComponent> scene(&owner);
    scene.mouse.click(scene.view->getStrip().get(2), { 12, 12 });
    // Unlike the labelled picker, the strip also reports a transparent slot, as "chosen 0", and
    // leaves it to the owner what to do with it. Remove stays enabled.
    scene.mouse.click(scene.view->getStrip().get(20), { 12, 12 });
    EXPECT_TRUE(scene.view->getRemoveButton().isEnabled());
    scene.mouse.click(scene.button("removeColorButton"), { 10, 10 });
    EXPECT_FALSE(scene.view->getRemoveButton().isEnabled());
    scene.mouse.click(scene.button("addColorButton"), { 10, 10 });
    EXPECT_EQ(owner.calls.joinIntoString("|"),
              "chosen " + juce::String::toHexString(historyColor(2)) + "|chosen 0|remove|add");
}

TEST(KitColorHistoryViews, TheStripSavesAndLoadsPalettesThroughItsPopover)
{
    // With no owner given, saving and loading still have to work.
    ViewScene<ColorHistoryComponent> scene(nullptr);
    scene.pickFromMenu(1);
    nameTheSave(scene.host, scene.mouse, "Ten");
    const auto files = SxPaletteFiles::ofHost();
    // All 27 entries come back, the transparent ones included.
    EXPECT_EQ(SxPaletteFiles::readColors(files.fileFor("Ten")), tenColours());

    ASSERT_TRUE(files.save("Pair", { historyColor(8), historyColor(9) }));
    scene.pickFromMenu(0);
    auto* list = scene.view->getPaletteActions().getOpenList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return list->getX() == 0 && !list->isSliding(); }));
    // Cells follow name order, so the first is "Pair", ahead of the "Ten" saved before it.
    scene.mouse.click(*list->getPaletteButtons()[0], { 50, 50 });
    EXPECT_EQ(scene.history.getColors(), juce::Array<PackedColor>({ historyColor(8), historyColor(9) }));
    EXPECT_EQ(scene.view->getStrip().get(1).fillColour, sx::toColour(historyColor(9)));
    // Slots beyond the loaded list are emptied: slot 2 held historyColor(2) until now.
    EXPECT_EQ(scene.view->getStrip().get(2).fillColour.getAlpha(), 0);
}

TEST(KitColorHistoryViews, TheSelectorVariantEditsTheBoundColour)
{
    PackedColor bound = packColor(200, 10, 20, 30);
    ViewScene<SxColorSelectorWithColorHistory> scene(&bound);
    OwnerRecorder owner;
    scene.view->callback = &owner;

    scene.mouse.click(scene.view->getStrip().get(4), { 12, 12 });
    // The whole value is taken over, alpha included: 200 becomes 255. Red is 20 + 9 * 4 = 56,
    // which slider 0 shows below.
    EXPECT_EQ(bound, historyColor(4));
    EXPECT_TRUE(scene.view->getRemoveButton().isEnabled());
    EXPECT_EQ(scene.view->getSelector().getCurrentColour(), sx::toColour(historyColor(4)).withAlpha(1.0f));
    EXPECT_EQ(scene.view->getSlider(0).getValue(), redOf(historyColor(4)));
    ASSERT_EQ(owner.senders.size(), 1u);

    auto& green = scene.view->getSlider(1);
    // The press lands on the thumb's present position, so it does not move the value by itself and
    // the change comes from the drag to x 20.
    const auto from = juce::Point<int>(juce::roundToInt(green.getPositionOfValue(green.getValue())), 10);
    scene.mouse.press(green, from);
    scene.mouse.dragTo(green, { 20, 10 });
    EXPECT_LT(greenOf(bound), greenOf(historyColor(4)));
    // A slider changes its own channel and keeps the alpha. The bound colour is then no longer the
    // one picked from the history, so Remove is disabled while the drag is still going on.
    EXPECT_EQ(alphaOf(bound), alphaOf(historyColor(4)));
    EXPECT_FALSE(scene.view->getRemoveButton().isEnabled());
    scene.mouse.release(green, { 20, 10 });
    // Delivers whatever the release has posted, so a late report would show in the count.
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_EQ(owner.senders.size(), 1u) << "a slider reports nothing, not even at the end of its drag";

    auto& square = scene.view->getSelector().getColourSpace();
    scene.mouse.press(square, { 20, 20 });
    scene.mouse.dragTo(square, { 120, 30 });
    scene.mouse.release(square, { 120, 30 });
    // The colour square does report, after its drag and through the message loop, which brings the
    // count from 1 to 2.
    ASSERT_TRUE(pumpUntil([&] { return owner.senders.size() == 2u; }));
    EXPECT_EQ(sx::toColour(bound), scene.view->getSelector().getCurrentColour()) << "alpha as the selector gives it";
    // The square brings the selector's own alpha with it, and the sliders follow the new colour.
    EXPECT_EQ(alphaOf(bound), 255);
    EXPECT_EQ(scene.view->getSlider(2).getValue(), blueOf(bound));
}

TEST(KitColorHistoryViews, ThePickedHistoryColourKeepsRemoveThroughTheSelectorsNextAnnouncementOnly)
{
    PackedColor bound = packColor(200, 10, 20, 30);
    ViewScene<SxColorSelectorWithColorHistory> scene(&bound);
    auto& square = scene.view->getSelector().getColourSpace();
    // Messages are dispatched after each release, so that two releases arrive as two separate
    // announcements and are not merged into one.
    const auto releaseInSquare = [&](juce::Point<int> at)
    {
        scene.mouse.press(square, at);
        scene.mouse.release(square, at);
        ASSERT_TRUE(dispatchPendingMessages());
    };

    scene.mouse.click(scene.view->getStrip().get(4), { 12, 12 });
    // The first announcement after a pick leaves Remove enabled even though it carries another
    // colour. The next one ends that.
    releaseInSquare({ 30, 40 });
    EXPECT_TRUE(scene.view->getRemoveButton().isEnabled());
    releaseInSquare({ 60, 20 });
    EXPECT_FALSE(scene.view->getRemoveButton().isEnabled());
}

TEST(KitColorHistoryStrip, ReturnInTheChipsSelectorClosesItsBox)
{
    StripScene scene;
    scene.mouse.click(scene.picker->getChip(), { 10, 10 });
    juce::Component::SafePointer<juce::Component> box(scene.picker->getChip().getCallOutBox());
    ASSERT_NE(box, nullptr);
    auto& slider = scene.picker->getChip().getSelector().getSlider(0);
    juce::Label* valueBox = nullptr;
    // JUCE's slider keeps its value box as a child Label, with no accessor for it, so it is
    // searched for by type.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            valueBox = label;
    ASSERT_NE(valueBox, nullptr);
    // The label has a text editor only while it is being edited, so editing must start before
    // Return can be sent to it.
    valueBox->showEditor();
    ASSERT_NE(valueBox->getCurrentTextEditor(), nullptr);
    valueBox->getCurrentTextEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(pumpUntil([&] { return box == nullptr; }));
    // Closing without a change of colour is no news for the owner.
    EXPECT_TRUE(scene.owner.senders.empty());
}
