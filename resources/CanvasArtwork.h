#pragma once

#include "KitArtwork.h"

// Draws the canvas's pictures for the embedded UI image table: the 544 x 544
// placeholder of the empty canvas ("canvas_placeholder", a grey rounded square
// with an inner frame and the words Drag Image Here) and the eight 44 x 44
// pieces of the soft shadow under the picture ("canvas_shadow_<corner or
// edge>"), which the canvas draws at half their size. Deterministic.
namespace CanvasArtwork
{
    std::vector<KitArtwork::NamedImage> drawAll();
} // namespace CanvasArtwork
