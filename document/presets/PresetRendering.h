#pragma once

#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

class Layer;
class LayerCallback;
class LayerManager;
class PhotoDocument;
class SxPropertySet;

// The picture an effect preset gives a photo, made on a stack of its own
// (never the window's): the layers above the stack's photo layer are rebuilt
// from the stored settings, as choosing the preset does, so a preset without
// pieces is cut afresh, and the stack is rendered at the scale its owner
// answers. The new layers report to `layerCallback`. Null when the settings
// hold no visible effect or nothing rendered; the stack keeps the preset's
// layers afterwards.
SxRef<SxImageRgbaBytes> renderPresetOver(LayerManager& stack, LayerCallback* layerCallback,
                                         const SxPropertySet& settings);

// Without layers: a new layer of the effect's class, reporting to
// `layerCallback`, takes the place of the stack's first effect layer and the
// stored settings, when there are any, and the stack is rendered. Null when
// nothing rendered; the stack keeps the layer afterwards.
SxRef<SxImageRgbaBytes> renderEffectPresetOver(LayerManager& stack, LayerCallback* layerCallback, const Layer& effect,
                                               const SxPropertySet& settings);

// The same over a document's preview, on the document's own stack.
SxRef<SxImageRgbaBytes> renderPresetOver(PhotoDocument& document, const SxPropertySet& settings);

// The layers above the stack's photo layer replaced by the stored ones, each
// marked for rendering; whether a visible effect layer is among them.
bool restoreLayersAbovePhoto(LayerManager& stack, LayerCallback* layerCallback, const SxPropertySet& stored);
