#pragma once

#include "SxImageAlphaByte.h"

// What a cut template is made from: the puzzle style (0 to 5), the piece-size
// setting (0 to 1), the layer's inset and the size of the preview image.
struct CutTemplateSettings
{
    int style = 0;
    float tileSize = 0.0f;
    float tileInset = 0.0f;
    int previewWidth = 0;
    int previewHeight = 0;
};

// The name of the style's cut sheet in the resource-pack group "Puzzle_Shapes";
// a style outside 0 to 5 is taken as the nearest of them.
const char* getCutSheetName(int style);

// The cut template: an alpha map whose bright areas (100 or more) are piece
// interiors and whose dark lines are the cuts, 5000 pixels on its longer side
// with the preview's aspect ratio. Copies of the style's sheet, scaled by the
// piece size, are laid over it (the round style's sheet once, centred), and the
// whole is shrunk towards the centre when the inset asks for an empty border.
//
// Takes over the caller's reference to the sheet. A missing or too small sheet
// gives an all-zero template (no pieces); a preview without pixels gives null.
// A style outside 0 to 5 and a piece size outside 0 to 1 (or not a number) are
// clamped. The caller owns the result's single reference.
SxImageAlphaByte* buildCutTemplate(const CutTemplateSettings& settings, SxImageAlphaByte* sheet);

// The same with the style's sheet read from the program's resource pack
// (group "Puzzle_Shapes").
SxImageAlphaByte* buildCutTemplate(const CutTemplateSettings& settings);
