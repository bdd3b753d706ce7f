#pragma once

#include "LayerControls.h"
#include "LayerItemView.h"
#include "LayerPanel.h"
#include "LayerTool.h"

#include <memory>

class Layer;
class LayerCallback;
class SxLightToolCallback;
class SxPlacementToolCallback;
class SxShading;
struct SxBounds;

// What the layers use of the application component: its answers about the
// product, its current tool and its render requests, and the factory of the
// UI pieces a layer owns. One instance per process, set by the application
// when it is made; the defaults are those of an application without a layer
// limit, a tool row or any UI.
class LayerApplication
{
public:
    virtual ~LayerApplication() = default;

    // The process-wide application, or null while none is set.
    static LayerApplication* getInstance();
    static void setInstance(LayerApplication* application);

    // The largest number of layers above the photo layer; -1 means no limit.
    virtual int getMaxLayerCount() const { return -1; }
    virtual bool showsBusyWhileRendering() const { return false; }
    // Whether the selected layer's tools are shown in a row of their own.
    virtual bool usesToolRow() const { return false; }

    virtual LayerTool* getPanTool() { return nullptr; }
    virtual LayerTool* getCurrentTool() { return nullptr; }
    // Clears the canvas view's tool and the current tool, without notifications.
    virtual void clearCurrentTool() {}
    // The application as the owner of the layers.
    virtual LayerCallback* getLayerCallback() { return nullptr; }

    // A layer's panel takes over the canvas: the application's editing
    // controls stay off (the zoom commands stay on) until endToolMode.
    virtual void beginToolMode(LayerPanel& /*owner*/) {}
    virtual void endToolMode() {}

    // Renders that region of the preview and shows it.
    virtual void renderPreviewRegion(const SxBounds& /*region*/, bool /*interactive*/) {}

    // A new tab page; with showsScrollBar the page scrolls vertically when its rows do not fit.
    virtual std::unique_ptr<LayerPanel> createTabPage(bool /*showsScrollBar*/) { return nullptr; }
    // A new row of the layers panel showing the layer.
    virtual std::unique_ptr<LayerItemView> createLayerItem(Layer&) { return nullptr; }
    // The controls of the layer's Adjust tab, for a layer whose tab pages exist; null for a
    // layer without controls of its own.
    virtual std::unique_ptr<LayerControls> createLayerControls(Layer&) { return nullptr; }
    // A new placement tool of the layer, named and set up as the layer's tool of
    // that name ("placementTool", "moveImageTool", the jigsaw wizard's
    // "layoutPlacementTool", or "addPlacementTool", the click tool, for an owner
    // that is also an SxClickToolCallback), reporting to `owner`; null for
    // another name or an application without tools.
    virtual std::unique_ptr<LayerTool> createPlacementTool(const char* /*name*/, SxPlacementToolCallback& /*owner*/)
    {
        return nullptr;
    }
    // The layer's light tool ("lightTool"), showing the lights of `shading`
    // and reporting to `owner`; null for an application without tools. The
    // tool is also a LayerLightTool.
    virtual std::unique_ptr<LayerTool> createLightTool(SxLightToolCallback& /*owner*/, SxShading& /*shading*/)
    {
        return nullptr;
    }
};
