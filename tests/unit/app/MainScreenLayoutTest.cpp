/*
 * Checks the main screen's layout as plain data, without building the screen. topBarButtons turns
 * a set of Facts into a list of button descriptions, and the tests look these up by name and
 * compare their flags, texts and positions. Positions are expressions relative to a parent, so the
 * place helper resolves them against a real parent component of a chosen size. The last tests
 * cover the style browser's height and the limits at which panels count as hidden.
 */
#include "MainScreenLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    using MainScreenLayout::Facts;
    using MainScreenLayout::TopBarButton;

    // The result points into the given vector and is valid only while that vector lives; a name
    // that is not in the list gives null.
    const TopBarButton* find(const std::vector<TopBarButton>& buttons, const juce::String& name)
    {
        for (const TopBarButton& button : buttons)
            if (button.name == name)
                return &button;
        return nullptr;
    }

    // Where the expression places a child of a parent of that size.
    juce::Rectangle<int> place(const juce::String& expression, int parentWidth, int parentHeight = 768)
    {
        juce::Component parent, child;
        parent.setSize(parentWidth, parentHeight);
        parent.addChildComponent(child);
        // The expression can refer to the parent's size, so the parent must be sized and the child
        // added to it before this call.
        juce::RelativeRectangle(expression).applyToComponent(child);
        return child.getBounds();
    }
} // namespace

TEST(MainScreenLayout, StandaloneProductTopBar)
{
    const auto buttons = MainScreenLayout::topBarButtons(Facts());
    // This is the order of the list, not the order on screen: undoButton comes before zoomInButton
    // here but is placed to its right.
    const char* const order[] = { "getPhotoButton", "savePhotoButton", "cropButton", "undoButton",
                                  "zoomInButton",   "zoomOutButton",   "redoButton", "originalButton",
                                  "infoButton",     "productsButton",  "newsButton", "randomizeButton" };
    // An assertion, since the loop below indexes the expected names by the size of the actual
    // list.
    ASSERT_EQ(buttons.size(), std::size(order));
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i].name, order[i]);

    EXPECT_EQ(place(find(buttons, "getPhotoButton")->bounds, 1024), juce::Rectangle<int>(16, 1, 50, 30));
    EXPECT_EQ(place(find(buttons, "savePhotoButton")->bounds, 1024), juce::Rectangle<int>(82, 1, 50, 30));
    EXPECT_EQ(find(buttons, "savePhotoButton")->image, "tool_save");
    EXPECT_EQ(find(buttons, "getPhotoButton")->tooltip, "Load a photo from your hard drive. ");

    // The six centre buttons from x = 1024 / 2 - 25 - 320 + 70, 60 apart.
    const char* const centre[] = { "cropButton", "zoomInButton",  "undoButton",
                                   "redoButton", "zoomOutButton", "originalButton" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(place(find(buttons, centre[i])->bounds, 1024), juce::Rectangle<int>(237 + 60 * i, 1, 50, 30))
            << centre[i];
    EXPECT_EQ(place(find(buttons, "infoButton")->bounds, 1024).getX(), 1024 - 180);
    // A second width shows that the button keeps its distance from the right edge: x is 844 at
    // 1024 and 1120 at 1300.
    EXPECT_EQ(place(find(buttons, "infoButton")->bounds, 1300).getX(), 1300 - 180);

    for (const TopBarButton& button : buttons)
    {
        // Being shown and starting hidden are separate flags: these two buttons have both set.
        const bool hidden = button.name == "newsButton" || button.name == "randomizeButton";
        EXPECT_TRUE(button.shown) << button.name;
        EXPECT_EQ(button.startsHidden, hidden) << button.name;
        EXPECT_EQ(button.reportsToCanvas, button.name.startsWith("zoom")) << button.name;
        EXPECT_EQ(button.reportsPress, button.name == "originalButton") << button.name;
    }
}

TEST(MainScreenLayout, WideLayoutWithoutToolRow)
{
    Facts facts;
    facts.usesToolRow = false;
    facts.usesLayers = false;
    const auto buttons = MainScreenLayout::topBarButtons(facts);
    // (1024 - 386) / 2 = 319
    const std::pair<const char*, int> expected[] = {
        { "cropButton", 319 - 188 + 135 },   { "undoButton", 319 - 146 + 155 }, { "zoomInButton", 319 - 104 + 175 },
        { "zoomOutButton", 319 - 20 + 215 }, { "redoButton", 319 + 22 + 235 },  { "originalButton", 319 + 64 + 255 }
    };
    // The positions come to 266, 328, 390, 514, 576 and 638: steps of 62, with one place left free
    // between the two zoom buttons.
    for (const auto& [name, x] : expected)
        EXPECT_EQ(place(find(buttons, name)->bounds, 1024).getX(), x) << name;
    // In this layout the button is there from the start, whereas the default facts keep it hidden
    // at first.
    EXPECT_FALSE(find(buttons, "randomizeButton")->startsHidden);
}

TEST(MainScreenLayout, HostStartsReplaceTheSaveButton)
{
    struct Case
    {
        int hostKind;
        const char* tooltip;
        bool getPhotoAndCrop;
    };
    // Kind 6 is the contrast: it keeps the ordinary save button together with the photo and crop
    // buttons, which the other kinds listed here lose.
    const Case cases[] = {
        { 2, "Apply your image back to Host.", false },     { 9, "Apply your image back to Host.", false },
        { 10, "Apply your image back to Host.", false },    { 4, "Apply your image back to Lightroom.", false },
        { 3, "Apply your image back to Aperture.", false }, { 8, "Apply your image back to Photos.", false },
        { 6, "Save your image to your hard drive.", true },
    };
    for (const Case& c : cases)
    {
        Facts facts;
        facts.hostKind = c.hostKind;
        facts.categoryCount = 2;
        const auto buttons = MainScreenLayout::topBarButtons(facts);
        const TopBarButton* save = find(buttons, "savePhotoButton");
        EXPECT_EQ(save->tooltip, c.tooltip) << c.hostKind;
        EXPECT_EQ(find(buttons, "getPhotoButton")->shown, c.getPhotoAndCrop) << c.hostKind;
        EXPECT_EQ(find(buttons, "cropButton")->shown, c.getPhotoAndCrop) << c.hostKind;
        if (!c.getPhotoAndCrop)
        {
            EXPECT_EQ(save->kind, MainScreenLayout::ButtonKind::applyToHost) << c.hostKind;
            // The apply button is wider than the usual 50 by 30 and starts at x = 15, over the
            // space of getPhotoButton, which is not shown for these kinds.
            EXPECT_EQ(place(save->bounds, 1024), juce::Rectangle<int>(15, 5, 130, 24)) << c.hostKind;
        }
        const bool filterHost = c.hostKind == 2 || c.hostKind == 9 || c.hostKind == 10;
        if (!c.getPhotoAndCrop)
            EXPECT_EQ(save->cornerSize, filterHost ? 0 : 1) << c.hostKind;
        // With two categories, kinds 2, 9 and 10 get the lower browser of 140 and the others 170.
        EXPECT_EQ(MainScreenLayout::styleBrowserHeight(facts), filterHost ? 140 : 170) << c.hostKind;
    }
    Facts noCrop;
    noCrop.offersCrop = false;
    noCrop.offersCompareButton = false;
    const auto buttons = MainScreenLayout::topBarButtons(noCrop);
    // A button that is not offered stays in the list with shown set to false, so looking it up
    // still succeeds.
    EXPECT_FALSE(find(buttons, "cropButton")->shown);
    EXPECT_FALSE(find(buttons, "originalButton")->shown);
    EXPECT_EQ(MainScreenLayout::styleBrowserHeight(noCrop), 140);
}

TEST(MainScreenLayout, PanelsCountAsHiddenOnceOutsideTheParent)
{
    // The limit itself counts as hidden: a panel starting at 768 in a parent of 768 has no pixel
    // inside, while one at 767 still shows a row.
    EXPECT_TRUE(MainScreenLayout::isStyleBrowserHidden(768, 768));
    EXPECT_FALSE(MainScreenLayout::isStyleBrowserHidden(767, 768));
    EXPECT_TRUE(MainScreenLayout::isColumnHidden(1024, 1024));
    EXPECT_FALSE(MainScreenLayout::isColumnHidden(1023, 1024));
    // At a width of 1024 this arrow starts 35 from the right edge and is 41 wide, so its last 6
    // pixels lie outside the parent. The hide arrow sits further left at the same height, 289 from
    // the edge.
    EXPECT_EQ(place(MainScreenLayout::showArrowBounds, 1024), juce::Rectangle<int>(989, 33, 41, 30));
    EXPECT_EQ(place(MainScreenLayout::hideArrowBounds, 1024), juce::Rectangle<int>(735, 33, 41, 30));
}
