#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// Reads a TIFF file with libtiff's whole-image RGBA reader: a new image owned by
// the caller, or null when libtiff cannot open or read the file, or when its
// size is refused by ImageLimits. Every pixel keeps the alpha libtiff delivers
// (255 for files without alpha) and its colours unmultiplied by that alpha.
SxImageRgbaBytes* readTiffImage(const juce::File& file);
