#pragma once

#include "SxColourSelectorBase.h"

// The colour selector of the kit's colour chips: preview at the top, sliders
// and the square with its hue strip, no alpha slider until the alpha section
// is switched on, an edge gap of 4, opaque white. Each slider is named "Red",
// "Green", "Blue" or "Alpha" (drawn as "Red:" to its left) and has an
// editable 40 x 20 value box on its left.
class SxColorSelector : public SxColourSelectorBase
{
public:
    SxColorSelector();
};
