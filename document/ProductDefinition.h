#pragma once

class EffectCategories;
class LayerManager;
class PhotoDocument;

// What makes the program this product: the layers it offers and the document
// every photo starts with.

// Registers the product's layer prototypes, which live for the whole run: the
// background layer, the jigsaw effect (also the one effect of the product's
// category) and the jigsaw layer whose clones are jigsaw effects.
void registerLayerTypes(EffectCategories& effects);

// The document a newly opened photo gets: the background layer, then the first
// effect with its random defaults, every layer marked for rendering; the stack's
// owner is told to render.
void newDocument(PhotoDocument& document);

// Whether the stack has something to save: a visible layer other than the
// photo and background layers.
bool hasVisibleEffectLayer(const LayerManager& layers);
