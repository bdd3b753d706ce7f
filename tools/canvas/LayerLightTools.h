#pragma once

#include "LayerTool.h"

#include <memory>

class SxLightToolCallback;
class SxShading;
class ToolHost;

// Makes a tile layer's light tool ("lightTool") with its toolbar images and
// tooltip, showing the lights of `shading` and reporting to `owner`; `host`
// makes it current when its button is clicked.
std::unique_ptr<LayerTool> createLayerLightTool(SxLightToolCallback& owner, SxShading& shading, ToolHost& host);
