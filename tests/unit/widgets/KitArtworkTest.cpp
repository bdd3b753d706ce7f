/*
 * Checks the pictures that the kit hands out by name. One test walks the whole table and asks that
 * each picture exists, has the listed size and is not blank or flat. The other samples single
 * pixels of a few pictures and compares them with the colours and clear areas they should have.
 * Both get the pictures through SxKitImages::getUIImage(), and the coordinates in the second hold
 * only for the sizes that the first one checks.
 */
#include "GuiHarness.h"
#include "SxKitImages.h"

#include <gtest/gtest.h>

#include <set>

using testing_support::pixelNear;

namespace
{
    struct NamedSize
    {
        const char* name;
        int width;
        int height;
    };

    // Every picture the kit loads by name, at the size it is drawn from (twice
    // its on-screen size).
    const NamedSize kitImages[] = {
        { "Button_Cyan_Left", 12, 54 },
        { "Button_Cyan_Center", 12, 54 },
        { "Button_Cyan_Right", 12, 54 },
        { "Button_Cyan_Left_Active", 12, 54 },
        { "Button_Cyan_Center_Active", 12, 54 },
        { "Button_Cyan_Right_Active", 12, 54 },
        { "seg_small_center", 12, 44 },
        { "seg_small_center_active", 12, 44 },
        { "seg_small_L_left", 12, 44 },
        { "seg_small_L_left-active", 12, 44 },
        { "seg_small_L_right", 12, 44 },
        { "seg_small_L_right-active", 12, 44 },
        { "seg_small_C_left", 12, 44 },
        { "seg_small_C_left_active", 12, 44 },
        { "seg_small_C_right", 12, 44 },
        { "seg_small_C_right_active", 12, 44 },
        { "seg_small_R_left", 12, 44 },
        { "seg_small_R_left_active", 12, 44 },
        { "seg_small_R_right", 12, 44 },
        { "seg_small_R_right_active", 12, 44 },
        { "seg_phone_center", 12, 54 },
        { "seg_phone_center_active", 12, 54 },
        { "seg_phone_L_left", 12, 54 },
        { "seg_phone_L_left-active", 12, 54 },
        { "seg_phone_L_right", 12, 54 },
        { "seg_phone_L_right-active", 12, 54 },
        { "seg_phone_C_left", 12, 54 },
        { "seg_phone_C_left_active", 12, 54 },
        { "seg_phone_C_right", 12, 54 },
        { "seg_phone_C_right_active", 12, 54 },
        { "seg_phone_R_left", 12, 54 },
        { "seg_phone_R_left_active", 12, 54 },
        { "seg_phone_R_right", 12, 54 },
        { "seg_phone_R_right_active", 12, 54 },
        { "ui_rpanel-top-left", 52, 54 },
        { "ui_rpanel-top-center", 118, 54 },
        { "ui_rpanel-top-right", 52, 54 },
        { "ui_bpanel-left", 52, 54 },
        { "ui_bpanel-center", 118, 54 },
        { "ui_bpanel-right", 52, 54 },
        { "ui_rpanel-bottom-left", 52, 54 },
        { "ui_rpanel-bottom-center", 118, 54 },
        { "ui_rpanel-bottom-right", 52, 54 },
        { "ui_inset-rpanel-top", 446, 54 },
        { "ui_inset-rpanel-center", 446, 54 },
        { "ui_inset-rpanel-bottom", 446, 54 },
        { "butn_tool", 102, 60 },
        { "butn_tool-down", 102, 60 },
        { "butn_blu-dialog-r", 194, 62 },
        { "butn_blu-dialog-r-down", 194, 62 },
        { "butn_blk-dialog-r", 194, 62 },
        { "butn_blk-dialog-long", 386, 62 },
        { "butn_blk-dialog-long-down", 386, 62 },
        { "butn_iphone-dialog", 184, 62 },
        { "butn_iphone-dialog-down", 184, 62 },
        { "ShareTableButton_Down", 516, 72 },
        { "text-bar", 198, 68 },
        { "check_box_square_inactive", 32, 32 },
        { "check_box_square_active", 32, 32 },
        { "ui_slider_thumb_phone", 38, 38 },
        { "ui_slider-thumb", 36, 44 },
        { "Notify_Number_Circle", 26, 26 },
        { "Thumbnail_Number-Circle", 40, 40 },
        { "palette_delete_badge", 46, 46 },
        { "swipe_dot_normal", 16, 16 },
        { "swipe_dot_active", 16, 16 },
        { "BlueButton", 18, 18 },
        { "BlueButtonDisabled", 18, 18 },
        { "ui_arrow-left_down", 82, 60 },
        { "ui_arrow-right_down", 82, 60 },
        { "ImageListBorder", 146, 146 },
        { "shadow-image-list", 140, 140 },
        { "shadow-preset", 176, 176 },
        { "palette_shadow", 220, 220 },
        { "box_big_drag_here", 240, 240 },
        { "drag-image-here_smaller", 134, 134 },
        { "activity-window2", 472, 338 },
        { "activity-window_small", 300, 40 },
        { "activity_spinner", 130, 130 },
        { "activity_still", 130, 130 },
        { "bar_top-shadow", 64, 16 },
        { "breaker-bar_share", 294, 2 },
        { "ui_butn-bar_shadowtop", 224, 4 },
        { "ui_butn-bar_shadowbottom", 224, 4 },
        { "ui_butn-bar_preset", 216, 48 },
        { "tab_breaker_bar_gradient", 16, 16 },
        { "tab_breaker_bar_dot", 12, 12 },
        { "tool_divider-line", 4, 38 },
        { "icon_vert_divider", 4, 46 },
        { "tab-app-name-l", 178, 60 },
        { "tab-app-name-l-active", 178, 60 },
        { "tab-app-name-r", 178, 60 },
        { "tab-app-name-r-active", 178, 60 },
        { "tool_arrowL", 60, 54 },
        { "tool_arrowL-hover", 60, 54 },
        { "tool_arrowL-down", 60, 54 },
        { "tool_arrowR", 60, 54 },
        { "tool_arrowR-hover", 60, 54 },
        { "tool_arrowR-down", 60, 54 },
        { "icon_tab_home", 48, 48 },
        { "icon_tab_home_down", 48, 48 },
        { "butn_calender", 58, 50 },
        { "align_left", 48, 42 },
        { "align_center", 48, 42 },
        { "align_right", 48, 42 },
    };

    const juce::Colour imageTurquoise(81, 196, 212);
    // Stands for pixels where nothing may be drawn, such as the inside of an outline or the
    // corners around a round shape.
    const juce::Colour none = juce::Colours::transparentBlack;
} // namespace

// Every picture the kit loads is there at its size and has something drawn:
// a picture left empty or flat would show as a hole or a plain box. The idle
// tool button alone is blank by its recipe.
TEST(KitArtwork, EveryKitPictureIsDrawnAtItsSize)
{
    auto& images = SxKitImages::get();
    for (const auto& expected : kitImages)
    {
        // Adds the picture's name to each failure below, which would otherwise not tell which of
        // the table's rows it belongs to.
        SCOPED_TRACE(expected.name);
        const juce::Image image = images.getUIImage(expected.name);
        // Stops the whole test at the first picture that cannot be loaded, since there would be no
        // pixels to read; a wrong size is only noted and the scan goes on.
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), expected.width);
        EXPECT_EQ(image.getHeight(), expected.height);
        int visible = 0;
        // Holds whole ARGB values, so a clear background counts as a colour of its own. A
        // one-colour shape on a clear ground therefore gives two entries and passes, while a fully
        // painted box gives one and fails.
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                visible += pixel.getAlpha() > 0 ? 1 : 0;
                colours.insert(pixel.getARGB());
            }
        // Skipped only after the size checks, so the idle tool button must still exist at 102 by
        // 60.
        if (juce::String(expected.name) == "butn_tool")
            continue;
        EXPECT_GT(visible, 0) << "blank";
        EXPECT_GT(colours.size(), 1u) << "one flat colour";
    }
}

TEST(KitArtwork, PicturesFollowTheirRecipes)
{
    auto& images = SxKitImages::get();

    const juce::Image tool = images.getUIImage("butn_tool");
    // Scans all the pixels because a stray one anywhere would show on the idle button. The
    // assertion stops at the first hit, which saves up to 6120 failure messages.
    for (int y = 0; y < tool.getHeight(); ++y)
        for (int x = 0; x < tool.getWidth(); ++x)
            ASSERT_EQ(tool.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
    // Point 51, 30 is the middle of the 102 by 60 picture, where the pressed state must be filled.
    EXPECT_TRUE(pixelNear(images.getUIImage("butn_tool-down"), 51, 30, juce::Colour(45, 45, 46)));

    const juce::Image centre = images.getUIImage("seg_small_center");
    // Goes through all 12 columns, so a gap in either line is found. In this 44-row picture the
    // top line covers rows 0 and 1 and the bottom line rows 41 and 42, which leaves row 43 clear
    // beneath it.
    for (int x = 0; x < 12; ++x)
    {
        SCOPED_TRACE(x);
        EXPECT_TRUE(pixelNear(centre, x, 0, imageTurquoise));
        EXPECT_TRUE(pixelNear(centre, x, 1, imageTurquoise));
        EXPECT_TRUE(pixelNear(centre, x, 41, imageTurquoise));
        EXPECT_TRUE(pixelNear(centre, x, 42, imageTurquoise));
        // Rows 2 and 40 lie right against the lines and show that they are two pixels thick and no
        // more; 10 and 22 sample the inside, and 43 is the row below the outline.
        for (const int y : { 2, 10, 22, 40, 43 })
            EXPECT_TRUE(pixelNear(centre, x, y, none, 0)) << y;
    }
    // The active state is filled, so the middle row that is clear in the idle picture must be
    // turquoise here.
    EXPECT_TRUE(pixelNear(images.getUIImage("seg_small_center_active"), 6, 22, imageTurquoise));

    const juce::Image separator = images.getUIImage("seg_small_L_right");
    EXPECT_TRUE(pixelNear(separator, 11, 22, imageTurquoise));
    // The separator is narrower than two full pixels: column 11 is solid, column 10 has an alpha
    // of 196 out of 255, about 77 %, and column 9 is clear. The cast is needed because withAlpha()
    // takes either a juce::uint8 or a float, and a plain int would be ambiguous.
    EXPECT_TRUE(pixelNear(separator, 10, 22, imageTurquoise.withAlpha(static_cast<juce::uint8>(196)), 8));
    EXPECT_TRUE(pixelNear(separator, 9, 22, none, 0));
    // The phone-size separator is a single column wide, so column 10, partly covered in the small
    // picture, must be clear here.
    const juce::Image innerSeparator = images.getUIImage("seg_phone_C_right");
    EXPECT_TRUE(pixelNear(innerSeparator, 11, 27, imageTurquoise));
    EXPECT_TRUE(pixelNear(innerSeparator, 10, 27, none, 0));

    const juce::Image thumb = images.getUIImage("ui_slider_thumb_phone");
    EXPECT_TRUE(pixelNear(thumb, 19, 19, juce::Colour(142, 144, 143)));
    // The thumb is 38 by 38, so 0 and 37 are its outermost pixels. Clear corners around a filled
    // centre tell a round thumb from a square one.
    for (const auto& [x, y] : { std::pair<int, int> { 0, 0 }, { 37, 0 }, { 0, 37 }, { 37, 37 } })
        EXPECT_TRUE(pixelNear(thumb, x, y, none, 0)) << x << ", " << y;

    const juce::Image badge = images.getUIImage("Notify_Number_Circle");
    // Three samples cover the 26 by 26 badge: red in the middle, a white rim at the top edge and
    // nothing in the corner.
    EXPECT_TRUE(pixelNear(badge, 13, 13, juce::Colour(230, 31, 16)));
    EXPECT_TRUE(pixelNear(badge, 13, 1, juce::Colours::white, 8));
    EXPECT_TRUE(pixelNear(badge, 0, 0, none, 0));

    const juce::Image outline = images.getUIImage("Button_Cyan_Center");
    // Column 6 is taken from top to middle: row 0 is on the outline, and row 27, half of 54, is
    // clear when idle and filled when active.
    EXPECT_TRUE(pixelNear(outline, 6, 0, imageTurquoise));
    EXPECT_TRUE(pixelNear(outline, 6, 27, none, 0));
    EXPECT_TRUE(pixelNear(images.getUIImage("Button_Cyan_Center_Active"), 6, 27, imageTurquoise));
    // Point 1, 73 is on the left edge, halfway down the 146-pixel height. The border has a
    // turquoise of its own, slightly darker than the one the buttons share.
    EXPECT_TRUE(pixelNear(images.getUIImage("ImageListBorder"), 1, 73, juce::Colour(78, 191, 208)));
}
