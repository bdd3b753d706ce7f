#pragma once

#include "KitArtwork.h"

// Draws the text tool's pictures, the second set of the embedded UI image
// table, in table order: "align_center", "align_left", "align_right" (48 x 42
// alignment icons), "butn-text-color", "butn-textured-down", "butn-textured",
// "butn-top-down", "butn-top", "butn_calender", "butn_clear-text",
// "butn_keyboard" (buttons, 58 x 50 and pills), "FunStuff-close-over",
// "FunStuff-close", "funStuffrotate" (46 x 46 item handles), "text-bar" (the
// 198 x 68 bar under a text), "text-editor_bkgnd", "text-editor_panel" (the
// editor's ground and panel), "tool_text", "tool_text_wrap" (50 x 27 tool
// icons). The widget kit shows the alignment icons, the calendar button and the
// text bar too. Deterministic.
namespace TextToolArtwork
{
    std::vector<KitArtwork::NamedImage> drawAll(const Artwork& artwork);
} // namespace TextToolArtwork
