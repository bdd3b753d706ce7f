#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the kit's tool row and tool containers know of canvas tools and layers,
// with no engine types: a tool as a toolbar button with an option panel, the
// layer stack as a source of tools, a layer as the keeper of its tab index.

class SxToolItem;

// How a tool tells its first listener (the tool row) of its changes.
class SxToolItemCallback
{
public:
    virtual void toolChanged(SxToolItem* tool) { juce::ignoreUnused(tool); }
    virtual void toolSelected(SxToolItem* tool, bool selected) { juce::ignoreUnused(tool, selected); }

protected:
    ~SxToolItemCallback() = default;
};

// A canvas tool as the kit sees it. The tool owns its button and option panel.
class SxToolItem
{
public:
    virtual ~SxToolItem() = default;

    // The toolbar image button (its normal, over and down images and tooltip).
    virtual juce::Button& getToolButton() = 0;
    // The tool's option panel; null when it has none.
    virtual juce::Component* getOptionPanel() = 0;

    bool isSelected() const { return selected; }
    // Stores the flag, then tells the first and then the second tool listener
    // (each when set) toolSelected (this tool, selected).
    virtual void setSelected(bool shouldBeSelected);

    // Not owned; null until the tool row sets itself.
    SxToolItemCallback* firstToolListener = nullptr;
    // Not owned; null unless an owner wants to follow the selection too.
    SxToolItemCallback* secondToolListener = nullptr;

private:
    bool selected = false;
};

// The layer stack as the tool row reads it when it is rebuilt.
class SxToolRowSource
{
public:
    virtual ~SxToolRowSource() = default;
    // The tools of the selected layer, in order, when exactly one layer is
    // selected; empty otherwise.
    virtual juce::Array<SxToolItem*> getSelectedLayerTools() = 0;
    // That layer's preferred tool; null when there is none (or no such layer).
    virtual SxToolItem* getPreferredTool() = 0;
};

// The layer that owns a set of tab pages: it keeps the index of the page the
// user selected last.
class SxTabOwner
{
public:
    virtual void rememberTabIndex(int index) = 0;

protected:
    ~SxTabOwner() = default;
};
