#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// Reads a TIFF file with libtiff's whole-image RGBA reader: a new image owned by
// the caller, or null when libtiff cannot open or read the file, or when its
// size is refused by ImageLimits. Every pixel keeps the alpha libtiff delivers
// (255 for files without alpha) and its colours unmultiplied by that alpha.
// A file whose pixels libtiff reports errors for (cut short, a strip that does
// not decode) gives what could be read, the rest transparent, and `*damaged`,
// when given, is set true.
SxImageRgbaBytes* readTiffImage(const juce::File& file, bool* damaged = nullptr);
