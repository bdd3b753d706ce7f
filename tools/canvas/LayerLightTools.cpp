/*
 * Builds a light tool already tied to its host, callback and shading. The tool gets references to
 * these and owns none of them through this call.
 */
#include "LayerLightTools.h"

#include "SxKitImages.h"
#include "SxLightTool.h"

std::unique_ptr<LayerTool> createLayerLightTool(SxLightToolCallback& owner, SxShading& shading, ToolHost& host)
{
    SxKitImages& images = SxKitImages::get();
    const juce::Image active = images.getUIImage("icon_tool_light_active");
    // The active picture fills two image slots, so both look the same.
    auto tool = std::make_unique<SxLightTool>("lightTool", images.getUIImage("icon_tool_light"), active, active, owner,
                                              &shading);
    tool->setHost(&host);
    tool->getToolButton().setSize(50, 27);
    tool->getToolButton().setTooltip(
        "Loads the on-document light source with options to edit lighting and shadows : keyboard ( L )");
    return tool;
}
