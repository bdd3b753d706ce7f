#pragma once

class SxImageAlphaByte;

// Cleans a user's shape mask in place and says whether it holds between 1 and 30 regions.
// The mask is made black and white; a shape that touches all four borders is taken as dark on a
// light ground and inverted; when there are more than 30 regions the mask is despeckled with a
// median filter whose radius grows with the mask's size, and counted again. When the result is
// false the mask is left as it was.
bool validateCustomShape(SxImageAlphaByte& mask);
