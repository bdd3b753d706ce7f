#pragma once

#include "LayerTool.h"

#include <memory>

class SxPlacementToolCallback;
class ToolHost;

// Makes a tile layer's placement tool by its name: "placementTool" (moves,
// turns and resizes the pieces) or "moveImageTool" (moves the photo inside
// them), with its toolbar images, tooltip and settings, reporting to `owner`
// and asking `host` for renders; "layoutPlacementTool", the jigsaw wizard's
// tool that edits the cut-out shapes and the conform shape, several at once,
// outlining them all and the unselected one under the pointer, without edge
// handles, a click on empty canvas clearing the selection (no toolbar button
// of its own); or "addPlacementTool", the click tool that reports its clicks
// to `owner` as an SxClickToolCallback (null when it is not one). Null for any
// other name.
std::unique_ptr<LayerTool> createLayerPlacementTool(const char* name, SxPlacementToolCallback& owner, ToolHost& host);
