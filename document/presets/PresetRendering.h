#pragma once

#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

class PhotoDocument;
class SxPropertySet;

// The picture an effect preset gives a photo, made on a document of its own
// (never the window's): the document's stack is rebuilt above its photo from
// the stored settings, as choosing the preset does, so a preset without pieces
// is cut afresh, and the stack is rendered at preview size. Null when the
// settings hold no visible effect or nothing rendered; the document keeps the
// preset's stack afterwards.
SxRef<SxImageRgbaBytes> renderPresetOver(PhotoDocument& document, const SxPropertySet& settings);
