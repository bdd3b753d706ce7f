#include "TextToolArtwork.h"

namespace
{
    const juce::Colour grey39(39, 39, 39);
    const juce::Colour grey52(52, 52, 52);
    const juce::Colour outlineGrey(120, 120, 120);
    const juce::Colour imageTurquoise(81, 196, 212);
    const juce::Colour editorGround(28, 28, 28);
    const juce::Colour editorPanel(44, 44, 44);

    constexpr juce::juce_wchar alignLeftGlyph = 0xf036;
    constexpr juce::juce_wchar alignCentreGlyph = 0xf037;
    constexpr juce::juce_wchar alignRightGlyph = 0xf038;
    constexpr juce::juce_wchar fontGlyph = 0xf031;
    constexpr juce::juce_wchar textWidthGlyph = 0xf035;
    constexpr juce::juce_wchar calendarGlyph = 0xf073;
    constexpr juce::juce_wchar eraserGlyph = 0xf12d;
    constexpr juce::juce_wchar keyboardGlyph = 0xf11c;
    constexpr juce::juce_wchar closeGlyph = 0xf00d;
    constexpr juce::juce_wchar rotateGlyph = 0xf01e;
} // namespace

std::vector<KitArtwork::NamedImage> TextToolArtwork::drawAll(const Artwork& artwork)
{
    using KitArtwork::drawPill;
    using KitArtwork::drawRoundedPlate;

    std::vector<KitArtwork::NamedImage> out;
    out.emplace_back("align_center", artwork.drawUIImage(alignCentreGlyph, 48, 42, false));
    out.emplace_back("align_left", artwork.drawUIImage(alignLeftGlyph, 48, 42, false));
    out.emplace_back("align_right", artwork.drawUIImage(alignRightGlyph, 48, 42, false));
    out.emplace_back("butn-text-color", artwork.drawUIImage(fontGlyph, 58, 50, false));
    out.emplace_back("butn-textured-down", drawPill(120, 50, grey52, imageTurquoise));
    out.emplace_back("butn-textured", drawPill(120, 50, grey39, outlineGrey));
    out.emplace_back("butn-top-down", drawRoundedPlate(120, 50, 8.0f, imageTurquoise));
    out.emplace_back("butn-top", drawRoundedPlate(120, 50, 8.0f, grey52));
    out.emplace_back("butn_calender", artwork.drawUIImage(calendarGlyph, 58, 50, false));
    out.emplace_back("butn_clear-text", artwork.drawUIImage(eraserGlyph, 58, 50, false));
    out.emplace_back("butn_keyboard", artwork.drawUIImage(keyboardGlyph, 58, 50, false));
    out.emplace_back("FunStuff-close-over", artwork.drawUIImage(closeGlyph, 46, 46, true));
    out.emplace_back("FunStuff-close", artwork.drawUIImage(closeGlyph, 46, 46, false));
    out.emplace_back("funStuffrotate", artwork.drawUIImage(rotateGlyph, 46, 46, false));
    out.emplace_back("text-bar", drawPill(198, 68, grey52, outlineGrey));
    out.emplace_back("text-editor_bkgnd", drawRoundedPlate(320, 240, 12.0f, editorGround));
    out.emplace_back("text-editor_panel", drawRoundedPlate(300, 180, 10.0f, editorPanel));
    out.emplace_back("tool_text", artwork.drawUIImage(fontGlyph, 50, 27, false));
    out.emplace_back("tool_text_wrap", artwork.drawUIImage(textWidthGlyph, 50, 27, false));
    return out;
}
