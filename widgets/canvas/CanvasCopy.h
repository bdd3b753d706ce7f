#pragma once

#include "SxImageRgbaBytes.h"

// A framework copy of a rendered picture in the layout the canvas draws from,
// made where the picture was rendered so that showing it costs the message
// thread nothing; a null image for a missing or empty picture. Any thread that
// may read the picture.
juce::Image makeCanvasCopy(const SxImageRgbaBytes* picture);
