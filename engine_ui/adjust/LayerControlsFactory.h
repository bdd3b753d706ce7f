#pragma once

#include "LayerControls.h"

#include <memory>

class Layer;

// The Adjust tab's controls for the layer's class; null for a layer without
// controls of its own.
std::unique_ptr<LayerControls> createLayerControlsFor(Layer& layer);
