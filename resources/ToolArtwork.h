#pragma once

#include "KitArtwork.h"

// Draws the canvas tools' pictures for the embedded UI image table: the six
// 46 x 46 action-handle badges, a grey disc with a white glyph: "butn_edit"
// (pencil), "butn_close" (cross), "butn_clone" (two overlapping squares),
// "butn_lock" (closed padlock), "butn_unlock" (open padlock) and "butn_reset"
// (a turning arrow);
// the light tool's 220 x 232 bulbs "tool_light-bulb", "tool_M_light-bulb"
// (large) and their selected "_active" forms; the crop panel's 40 x 40 corner
// handles "crop-circle-l.r" (top left), "crop-circle-l.l" (top right),
// "crop-circle-u.r" (bottom left) and "crop-circle-u.l" (bottom right); the
// eyedropper tool's 48 x 48 cursor "eyedropper_cursor", its tip at the bottom
// left.
// The tools draw them at half their size. Deterministic.
namespace ToolArtwork
{
    std::vector<KitArtwork::NamedImage> drawAll(const Artwork& artwork);
} // namespace ToolArtwork
