#pragma once

namespace juce
{
    class Component;
}

// A canvas tool as a layer sees it. The tool itself (a button on the tool row
// that feeds the canvas view's mouse events to the layer) lives on the UI side;
// the layer that made it owns it and deletes it through this base.
class LayerTool
{
public:
    virtual ~LayerTool() = default;

    // Whether the application has made this tool current.
    virtual bool isToolSelected() const = 0;
    // Fits the frame around the selected items again and renders the whole
    // preview, after the layer moved items itself; tools without a selection
    // do nothing.
    virtual void refreshSelectionFrame() {}
    // The layer dropped items the tool edits, or put new ones in their place: the tool forgets
    // the items it knew by their address, which a new item may now have. Tools that keep no
    // item do nothing.
    virtual void itemsReplaced() {}
    // Lets the user choose the tool or not (its button greyed out).
    virtual void setToolEnabled(bool /*enabled*/) {}
    // The component that stands for the tool when it reports a change (its
    // button on the tool row); the layer passes it on, never looks into it.
    virtual juce::Component* getToolComponent() { return nullptr; }
};
