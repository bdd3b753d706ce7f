/*
 * Checks the font combo box: its painting, the label that takes on the face of the selected font,
 * the list it opens, and a stock combo box drawn by SxMainLookAndFeel. BoxScene lays out a box of
 * three font names on a window for the tests that paint, select or pick. A selection made with a
 * synchronous notification can be checked at once, while the list opens and closes through the
 * message loop and has to be waited for.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComboBox.h"
#include "SxInstalledFonts.h"
#include "SxMainLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace
{
    struct ChangeCounter : juce::ComboBox::Listener
    {
        void comboBoxChanged(juce::ComboBox*) override { ++changes; }
        int changes = 0;
    };

    // Relies on the label being the box's first child, in the kit box and the stock one alike.
    juce::Label& labelOf(juce::ComboBox& box)
    {
        auto* label = dynamic_cast<juce::Label*>(box.getChildComponent(0));
        EXPECT_NE(label, nullptr);
        return *label;
    }

    // The open list of a kit combo box: the one child of its area.
    juce::Component* openList(SxComboBox& box)
    {
        // Null also while the area is still empty or its list hidden, so callers can poll until
        // the list is ready.
        auto* area = box.getPopupArea();
        return area != nullptr && area->getNumChildComponents() > 0 && area->getChildComponent(0)->isShowing()
                   ? area->getChildComponent(0)
                   : nullptr;
    }

    const juce::StringArray& threeNames()
    {
        // Built at the first call and kept from then on, so the returned reference stays valid.
        static const juce::StringArray names { "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono" };
        return names;
    }

    // A 200 x 26 box of three installed names on a window.
    struct BoxScene
    {
        // The window takes the parent's size, so the parent is laid out first.
        bool prepare()
        {
            parent.setSize(400, 600);
            parent.addAndMakeVisible(box);
            box.setBounds(100, 150, 200, 26);
            // Ids start at 1 because 0 means no selection in a combo box; id 3 is therefore DejaVu
            // Sans Mono.
            for (int i = 0; i < threeNames().size(); ++i)
                box.addItem(threeNames()[i], i + 1);
            box.addListener(&counter);
            return true;
        }

        FakeHost host;
        juce::Component parent;
        SxComboBox box { "textFontComboBox" };
        ChangeCounter counter;
        // An initialiser used for its side effect: members are built in declaration order, so
        // prepare runs once parent, box and counter exist and before window does. Moving this line
        // would break that; the value itself is not read.
        const bool prepared = prepare();
        TestWindow window { parent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitFontComboBox, PaintsDarkWithGreyArrowsOnlyWhileEnabled)
{
    // The scenes here use these faces, so a machine that lacks one fails with its name.
    for (const auto& name : threeNames())
        ASSERT_NE(sx::findInstalledFont(name), nullptr) << name;

    BoxScene scene;
    auto image = snapshotOf(scene.box);
    EXPECT_TRUE(pixelNear(image, 3, 3, juce::Colour(65, 65, 65), 0));
    // One sample in each arrow, above and below the middle of the 26-pixel box. Disabled, the same
    // pixels show the background grey 65: the arrows are left out, not dimmed.
    EXPECT_TRUE(pixelNear(image, 189, 10, juce::Colour(180, 180, 180), 0));
    EXPECT_TRUE(pixelNear(image, 189, 17, juce::Colour(180, 180, 180), 0));

    scene.box.setEnabled(false);
    image = snapshotOf(scene.box);
    EXPECT_TRUE(pixelNear(image, 189, 10, juce::Colour(65, 65, 65), 0));
    EXPECT_TRUE(pixelNear(image, 189, 17, juce::Colour(65, 65, 65), 0));
}

TEST(KitFontComboBox, TheSelectedNameShowsInItsFaceAndRepeatsReportNothing)
{
    BoxScene scene;
    auto& label = labelOf(scene.box);

    scene.box.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(label.getText(), "DejaVu Sans Mono");
    EXPECT_EQ(label.getFont().getTypefaceName(), "DejaVu Sans Mono");
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 17.0f);
    EXPECT_EQ(scene.counter.changes, 1);

    scene.box.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(scene.counter.changes, 1);

    // A resize lays the label out again, and that must not reset its font.
    scene.box.setSize(220, 26);
    EXPECT_EQ(label.getFont().getTypefaceName(), "DejaVu Sans Mono");

    // Id 0 clears the selection. This counts as a change, and the label falls back from the last
    // face to the default one.
    scene.box.setSelectedId(0, juce::sendNotificationSync);
    EXPECT_EQ(label.getText(), "");
    EXPECT_EQ(label.getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ(scene.counter.changes, 2);

    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colours::white);
}

TEST(KitFontComboBox, APickInTheListChangesTheFaceToo)
{
    BoxScene scene;
    // Starts from another face, so that picking id 3 is a real change.
    scene.box.setSelectedId(1, juce::sendNotificationSync);

    scene.mouse.click(scene.box, { 50, 13 });
    ASSERT_TRUE(pumpUntil([&] { return openList(scene.box) != nullptr; }));
    // A user's click comes a moment after the list opened: the list takes no
    // release in its first 250 ms, which belongs to the click that opened it.
    pumpFor(400);
    // The list is asked for after each wait: a window of another program taking the
    // focus closes it.
    const auto thirdItem = [&]() -> juce::Component*
    {
        // Child 2 is the item with id 3. Null when the list has closed or is too short, so the
        // caller can stop at an assertion instead of using a stale pointer.
        auto* list = openList(scene.box);
        return list != nullptr && list->getNumChildComponents() >= 3 ? list->getChildComponent(2) : nullptr;
    };
    auto* third = thirdItem();
    ASSERT_NE(third, nullptr);
    // Moving first lets the list see the pointer over the item before the press. The list may
    // close while those messages are handled, hence the second lookup.
    scene.mouse.moveTo(*third, third->getLocalBounds().getCentre());
    ASSERT_TRUE(dispatchPendingMessages());
    third = thirdItem();
    ASSERT_NE(third, nullptr);
    scene.mouse.click(*third, third->getLocalBounds().getCentre());

    ASSERT_TRUE(pumpUntil([&] { return scene.box.getSelectedId() == 3; }));
    auto& label = labelOf(scene.box);
    EXPECT_EQ(label.getFont().getTypefaceName(), "DejaVu Sans Mono");
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 17.0f);
    EXPECT_TRUE(pumpUntil([&] { return scene.box.getPopupArea() == nullptr; }));
}

TEST(KitFontComboBox, ALongListShowsAtMost250PixelsOfItemsAndScrolls)
{
    FakeHost host;
    juce::Component parent;
    parent.setSize(400, 900);
    SxComboBox box("textFontComboBox");
    parent.addAndMakeVisible(box);
    // Below the box there are 900 - 422 = 478 pixels, more than 250, so it is the list's own limit
    // that cuts it: 40 items of 20 pixels would need 800.
    box.setBounds(100, 400, 200, 22);
    for (int i = 1; i <= 40; ++i)
        box.addItem("Font " + juce::String(i), i);
    TestWindow window(parent);
    MouseDriver mouse;

    mouse.click(box, { 50, 11 });
    ASSERT_TRUE(pumpUntil([&] { return openList(box) != nullptr; }));
    auto* list = openList(box);
    const int border = box.getLookAndFeel().getPopupMenuBorderSize();
    // The list's height includes a border at top and bottom, which does not count towards the
    // limit.
    EXPECT_LE(list->getHeight() - 2 * border, SxComboBox::maximumPopupHeight);
    EXPECT_GT(list->getHeight(), 100);

    // The items keep their 20 pixels, so the last ones lie beyond the list.
    auto* first = list->getChildComponent(0);
    EXPECT_EQ(first->getHeight(), 20);
    int itemsBottom = 0;
    for (auto* item : list->getChildren())
        itemsBottom = juce::jmax(itemsBottom, item->getBottom());
    EXPECT_GT(itemsBottom, list->getHeight());

    // Closes the list without a choice; the wait lets it go before the box and the window are
    // destroyed.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(pumpUntil([&] { return box.getPopupArea() == nullptr; }));
}

TEST(KitFontComboBox, AStockComboBoxUnderTheMainLookShowsItsTextInBlackWhateverItsTextColour)
{
    // Declared before the box, so it outlives it; the box also lets go of it at the end.
    SxMainLookAndFeel lookAndFeel;
    juce::Component parent;
    parent.setSize(300, 60);
    juce::ComboBox box("stock");
    box.setLookAndFeel(&lookAndFeel);
    parent.addAndMakeVisible(box);
    box.setBounds(10, 10, 200, 30);
    box.addItem("MMMMMMMM", 1);
    box.setColour(juce::ComboBox::textColourId, juce::Colours::red);
    box.setSelectedId(1, juce::dontSendNotification);

    const auto image = snapshotOf(box);
    // The label's bounds are relative to the box, as are the snapshot's pixels. Counting only here
    // keeps what is drawn outside the text out of both totals.
    const auto text = labelOf(box).getBounds();
    int red = 0, black = 0;
    for (int y = text.getY(); y < text.getBottom(); ++y)
        for (int x = text.getX(); x < text.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // Blended edge pixels fall into neither class, so only solid strokes count; eight Ms
            // give enough of them to pass 20.
            if (c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60)
                ++red;
            else if (c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() < 60)
                ++black;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(black, 20);
    box.setLookAndFeel(nullptr);
}
