#pragma once

#include "SxComponent.h"
#include "SxToolItem.h"

#include <vector>

class SxImageComponent;

// The row of canvas-tool icons in the sub-toolbar: the application's own tools
// (from the host), the selected layer's tools (from the row source), a divider,
// and the option panel of the current tool.
//
// - The tools, their buttons and option panels belong to the shell and the
//   layers: the row shows them and never deletes them. It owns its divider,
//   its tool panel and, while it is disabled, a cover over the whole row.
// - The row is the first listener of each tool it shows, until the tool
//   leaves the row; a selected tool shows its option panel, and one of the
//   host's own tools becomes the current tool.
// Message thread only.
class SxToolTabController : public SxComponent, public SxToolItemCallback
{
public:
    // Tool buttons stand this far apart.
    static constexpr int toolPitch = 39;

    explicit SxToolTabController(SxToolRowSource& source);
    ~SxToolTabController() override;

    // Lays the row out again from the host's tools and the selected layer's,
    // choosing the current tool and making it the canvas's.
    virtual void rebuildToolRow(bool showLayerTools, bool showToolPanel);

    void toolSelected(SxToolItem* tool, bool selected) override;
    // Adds the cover when the row is disabled, removes it when enabled.
    void enablementChanged() override;

    SxToolItem* getCurrentTool() const { return currentTool; }
    // The holder of the current tool's option panel; null before the first
    // rebuild that found tools.
    juce::Component* getToolPanel() const { return toolPanel; }
    juce::Component* getBlockingComponent() const { return blockingComponent; }

private:
    struct ShownTool
    {
        SxToolItem* tool;
        // Alive as long as its tool.
        juce::Component::SafePointer<juce::Component> button;
    };

    void showTool(SxToolItem& tool, int x);
    // Takes the tools' buttons and option panels off the row (the row stops
    // listening to those tools) and deletes the divider and the tool panel.
    void clearRow();
    SxToolItem* chooseCurrentTool(const juce::Array<SxToolItem*>& ownTools,
                                  const juce::Array<SxToolItem*>& layerTools) const;

    SxToolRowSource& source;
    SxToolItem* currentTool = nullptr;
    SxComponent* blockingComponent = nullptr;
    SxComponent* toolPanel = nullptr;
    SxImageComponent* divider = nullptr;
    std::vector<ShownTool> shownTools;

    JUCE_DECLARE_NON_COPYABLE(SxToolTabController)
};
