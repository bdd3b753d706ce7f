/*
 * Builds the placement tool that belongs to a given name and sets the flags that make its
 * behaviour differ from the others. Most branches finish in dress, which connects owner and host
 * and sets up the toolbar button. The result is owned by the caller and may be null, so it has to
 * be checked before use.
 */
#include "LayerPlacementTools.h"

#include "SxCenterResizePlacementTool.h"
#include "SxClickTool.h"
#include "SxKitImages.h"

#include <cstring>

namespace
{
    juce::Image uiImage(const char* name)
    {
        return SxKitImages::get().getUIImage(name);
    }

    // The tool keeps a plain pointer to owner, which therefore has to outlive it or be replaced.
    void dress(SxPlacementTool& tool, SxPlacementToolCallback& owner, ToolHost& host, const char* tooltip)
    {
        tool.callback = &owner;
        tool.setHost(&host);
        tool.getToolButton().setSize(50, 27);
        tool.getToolButton().setTooltip(tooltip);
    }
} // namespace

std::unique_ptr<LayerTool> createLayerPlacementTool(const char* name, SxPlacementToolCallback& owner, ToolHost& host)
{
    // Compares the characters and not the pointers, so the name may come from any buffer, but it
    // must not be null.
    if (std::strcmp(name, "placementTool") == 0)
    {
        auto tool =
            std::make_unique<SxPlacementTool>(name, uiImage("icon_Mtab_selection"), uiImage("icon_Mtab_selection"),
                                              uiImage("icon_Mtab_selection_active"));
        // The flags are set here one by one because the same class also serves the layout tool
        // below, which needs other values.
        tool->firstActionHandleEnabled = tool->secondActionHandleEnabled = false;
        tool->edgeHandlesEnabled = tool->hoverHighlight = tool->emptyClickDeselects = tool->multiSelectEnabled = true;
        tool->groupFrameHandles = tool->rubberBandEnabled = true;
        dress(*tool, owner, host,
              "Use this tool to move around the pieces. You can select all, drag to select, and Ctrl/Cmd to select "
              "multiple pieces. (T) Selects Tool");
        return tool;
    }
    if (std::strcmp(name, "moveImageTool") == 0)
    {
        // Here the active picture fills the last two image slots, whereas the tool above uses it
        // only in the last.
        auto tool = std::make_unique<SxCenterResizePlacementTool>(name, uiImage("icon_Mtab_selection_image"),
                                                                  uiImage("icon_Mtab_selection_image_active"),
                                                                  uiImage("icon_Mtab_selection_image_active"));
        tool->multiSelectEnabled = tool->liveReports = true;
        tool->outlineGroupMembers = tool->emptyClickDeselects = tool->hoverHighlight = false;
        tool->keepCentreInsideImage = false;
        dress(*tool, owner, host,
              "Use this tool to move and resize the image on each piece. This tool depends on what is currently "
              "selected on your document. If you have multiple pieces selected then this tool moves the images on "
              "those pieces at the same time. (P) Selects Tool");
        return tool;
    }
    if (std::strcmp(name, "layoutPlacementTool") == 0)
    {
        auto tool =
            std::make_unique<SxPlacementTool>(name, uiImage("icon_Mtab_selection"), uiImage("icon_Mtab_selection"),
                                              uiImage("icon_Mtab_selection_active"));
        // Connects owner and host by hand and skips dress, so this button gets no size or tooltip
        // here.
        tool->callback = &owner;
        tool->multiSelectEnabled = tool->outlineGroupMembers = tool->emptyClickDeselects = tool->hoverHighlight = true;
        tool->edgeHandlesEnabled = false;
        tool->setHost(&host);
        return tool;
    }
    if (std::strcmp(name, "addPlacementTool") == 0)
    {
        // Clicks are reported through another interface than placement, so the owner has to
        // implement both. With an owner that does not, the cast gives null and no tool is made.
        auto* clicks = dynamic_cast<SxClickToolCallback*>(&owner);
        if (clicks == nullptr)
            return nullptr;
        auto tool =
            std::make_unique<SxClickTool>(name, uiImage("icon_Mtab_add-tile"), uiImage("icon_Mtab_add-tile_active"),
                                          uiImage("icon_Mtab_add-tile_active"), clicks);
        tool->setHost(&host);
        tool->getToolButton().setSize(50, 27);
        tool->getToolButton().setTooltip("Add a new tile.");
        return tool;
    }
    // An unknown name ends here; the comparison is exact, including upper and lower case.
    return nullptr;
}
