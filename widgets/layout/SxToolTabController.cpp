/*
 * Shows the canvas tools' own buttons in one row, with the current tool's option panel after them.
 * rebuildToolRow empties the row, places the buttons, picks the current tool and tells the host;
 * later toolSelected calls swap the panel without a new layout. Buttons and option panels are
 * borrowed, so clearRow must detach them before the row deletes its children.
 */
#include "SxToolTabController.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

namespace
{
    juce::Array<SxToolItem*> hostOwnTools()
    {
        auto* host = SxAppHost::getInstance();
        return host != nullptr ? host->getOwnTools() : juce::Array<SxToolItem*>();
    }
} // namespace

SxToolTabController::SxToolTabController(SxToolRowSource& rowSource) : SxComponent(juce::String()), source(rowSource)
{
}

SxToolTabController::~SxToolTabController()
{
    clearRow();
    deleteChildrenLastFirst(*this);
}

void SxToolTabController::clearRow()
{
    for (const auto& shown : shownTools)
    {
        // A button that is gone means its tool is gone too, so the tool pointer must not be
        // followed.
        if (shown.button == nullptr)
            continue;
        removeChildComponent(shown.button);
        // Another listener may have taken the tool over since; that one is left in place.
        if (shown.tool->firstToolListener == this)
            shown.tool->firstToolListener = nullptr;
    }
    shownTools.clear();
    if (toolPanel != nullptr)
    {
        toolPanel->removeAllChildren();
        delete toolPanel;
        toolPanel = nullptr;
    }
    delete divider;
    divider = nullptr;
}

SxToolItem* SxToolTabController::chooseCurrentTool(const juce::Array<SxToolItem*>& ownTools,
                                                   const juce::Array<SxToolItem*>& layerTools) const
{
    auto* tool = currentTool;
    const int layerIndex = layerTools.indexOf(tool);
    // The old choice is compared by address until one of the lists proves it is still there. A
    // layer tool in the last place is dropped: of three, indexes 0 and 1 are kept, 2 is not.
    if (!ownTools.contains(tool) && (layerIndex < 0 || layerIndex == layerTools.size() - 1))
        tool = nullptr;

    auto* preferred = source.getPreferredTool();
    // A kept tool that is selected outranks the preferred one.
    if (preferred != nullptr && (tool == nullptr || !tool->isSelected()))
        tool = preferred;

    if (tool == nullptr)
    {
        auto* host = SxAppHost::getInstance();
        tool = host != nullptr ? host->getPanTool() : nullptr;
    }
    if (tool == nullptr && !layerTools.isEmpty())
        tool = layerTools.getFirst();
    return tool;
}

void SxToolTabController::showTool(SxToolItem& tool, int x)
{
    auto& button = tool.getToolButton();
    addAndMakeVisible(button);
    tool.firstToolListener = this;
    sx::setBounds(button, juce::String::formatted("%d, 3, left + 24, top + 24", x));
    shownTools.push_back({ &tool, &button });
}

void SxToolTabController::rebuildToolRow(bool showLayerTools, bool showToolPanel)
{
    clearRow();

    const auto ownTools = hostOwnTools();
    const auto layerTools = source.getSelectedLayerTools();
    if (ownTools.isEmpty() && layerTools.isEmpty())
        return;

    currentTool = chooseCurrentTool(ownTools, layerTools);

    int x = 0;
    for (auto* tool : ownTools)
    {
        showTool(*tool, x);
        x += toolPitch;
    }
    if (showLayerTools)
        for (auto* tool : layerTools)
        {
            showTool(*tool, x);
            x += toolPitch;
        }

    // Three buttons stand at 0, 39 and 78, leaving x at 117: the divider goes to 120 and the tool
    // panel to 140.
    divider = new SxImageComponent(juce::String());
    divider->setImage(SxKitImages::get().getUIImage("icon_vert_divider"), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(divider);
    sx::setBounds(*divider, juce::String::formatted("%d, 3, left + 2, top + 23", x + 3));

    toolPanel = new SxComponent("toolInsideUIComponent");
    addAndMakeVisible(toolPanel);
    sx::setBounds(*toolPanel, juce::String::formatted("%d, 0, left + parent.width, top + 24 + 3", x + 23));
    toolPanel->setVisible(showToolPanel);

    if (currentTool != nullptr)
    {
        if (auto* host = SxAppHost::getInstance())
            host->currentObjectChanged(currentTool);
        if (auto* panel = currentTool->getOptionPanel())
            toolPanel->addAndMakeVisible(panel);
    }
    // The new children were added above the cover, which has to be on top again.
    if (blockingComponent != nullptr)
        blockingComponent->toFront(false);
}

void SxToolTabController::toolSelected(SxToolItem* tool, bool selected)
{
    if (toolPanel != nullptr)
        toolPanel->removeAllChildren();
    if (!selected || tool == nullptr)
        return;
    // A layer's tool shows its panel but does not replace currentTool.
    if (hostOwnTools().contains(tool))
        currentTool = tool;
    if (auto* panel = tool->getOptionPanel(); panel != nullptr && toolPanel != nullptr)
        toolPanel->addAndMakeVisible(panel);
}

void SxToolTabController::enablementChanged()
{
    // Deleting first keeps repeated calls from stacking covers. isEnabled is also false while a
    // parent is disabled.
    delete blockingComponent;
    blockingComponent = nullptr;
    if (isEnabled())
        return;
    blockingComponent = new SxComponent("blockingComponent");
    addAndMakeVisible(blockingComponent);
    sx::setBounds(*blockingComponent, "0, 0, left + parent.width, top + parent.height");
}
