#pragma once

class LayerTool;
class SxLight;
class SxShading;

// The light tool as its layer drives it: the tool shows and edits the lights
// of a shading the layer owns and reports back through SxLightToolCallback.
// Message thread only.
class LayerLightTool
{
public:
    // The light tool behind a tool the application made; null for any other tool.
    static LayerLightTool* of(LayerTool* tool);

    // The shading whose lights the tool shows and edits from now on (not owned).
    virtual void setLightList(SxShading* shading) = 0;
    // Binds the light controls, when any are open, to that light (none: no rows).
    virtual void buildLightCallout(SxLight* light) = 0;
    // A copy of the selected light, nudged a little, appended and selected.
    virtual void addLight() = 0;
    // Removes the selected light while two or more are left; the first becomes selected.
    virtual void removeSelectedLight() = 0;
    // The first selected light of the list; null when none is.
    virtual SxLight* getSelectedLight() const = 0;

protected:
    ~LayerLightTool() = default;
};
