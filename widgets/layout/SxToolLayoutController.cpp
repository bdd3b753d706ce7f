/*
 * Lays out a row of tool buttons beside the selected tool's option panel and tells the host which
 * tool is current. Entries are collected first; buildLayout then makes one button per entry and a
 * holder for the panel, and clicks swap panels in that holder. Buttons and entries are paired by
 * index, so both vectors must keep the same order. Option panels belong to their entries and are
 * merely lent to the holder, which is why they are taken out before the component tree around them
 * is deleted.
 */
#include "SxToolLayoutController.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

#include <algorithm>

namespace
{
    constexpr int stripHeight = 50;
    constexpr int gap = 5;
    constexpr int panelOffset = 15;

    void setLook(juce::Button* button, const juce::Image& normal, const juce::Image& over, const juce::Image& down)
    {
        // A null button, as buttonOf returns for an entry without one, fails the cast too, so
        // callers need no check of their own.
        if (auto* imageButton = dynamic_cast<juce::ImageButton*>(button))
            sx::setButtonImages(*imageButton, false, true, true, normal, 0.9f, {}, over, 1.0f, {}, down, 1.0f, {});
    }

    void tellHost(SxToolItem* tool)
    {
        if (auto* host = SxAppHost::getInstance())
            host->currentObjectChanged(tool);
    }
} // namespace

SxToolLayoutComponent::SxToolLayoutComponent(const juce::String& entryName, const juce::Image& normal,
                                             const juce::Image& over, const juce::Image& down,
                                             std::unique_ptr<juce::Component> optionPanel, SxToolItem* entryTool)
    : tool(entryTool), uiComponent(std::move(optionPanel)), name(entryName), normalImage(normal), overImage(over),
      downImage(down)
{
}

SxToolLayoutController::SxToolLayoutController(const juce::String& componentName) : SxComponent(componentName)
{
}

SxToolLayoutController::~SxToolLayoutController()
{
    releaseOptionPanel();
    deleteChildrenLastFirst(*this);
}

void SxToolLayoutController::releaseOptionPanel()
{
    if (currentToolComponent != nullptr)
        currentToolComponent->removeAllChildren();
}

void SxToolLayoutController::addToolEntry(std::unique_ptr<SxToolLayoutComponent> entry)
{
    if (entry != nullptr)
        entries.push_back(std::move(entry));
}

void SxToolLayoutController::addTool(const juce::String& name, std::unique_ptr<juce::Component> optionPanel,
                                     SxToolItem& tool)
{
    // The pictures stay null when the tool button is no ImageButton; buildLayout then gives that
    // entry a button 0 x 0 in size, and the next one starts 5 px further on.
    juce::Image normal, over, down;
    if (auto* button = dynamic_cast<juce::ImageButton*>(&tool.getToolButton()))
    {
        normal = button->getNormalImage();
        over = button->getOverImage();
        down = button->getDownImage();
    }
    addToolEntry(std::make_unique<SxToolLayoutComponent>(name, normal, over, down, std::move(optionPanel), &tool));
}

SxImageButton* SxToolLayoutController::buttonOf(const SxToolLayoutComponent& entry) const
{
    // The second bound covers entries that have no button yet: all of them before the first build,
    // and those added since the last one.
    for (size_t i = 0; i < entries.size() && i < buttons.size(); ++i)
        if (entries[i].get() == &entry)
            return buttons[i];
    return nullptr;
}

void SxToolLayoutController::showSelectedLook(SxToolLayoutComponent& entry)
{
    // Normal and down pictures trade places, so a selected button looks pressed at rest and
    // released while it is held down.
    setLook(buttonOf(entry), entry.downImage, entry.overImage, entry.normalImage);
}

void SxToolLayoutController::showUnselectedLook(SxToolLayoutComponent& entry)
{
    setLook(buttonOf(entry), entry.normalImage, entry.overImage, entry.downImage);
}

void SxToolLayoutController::buildLayout()
{
    if (entries.empty())
        return;
    releaseOptionPanel();
    delete insideComponent;
    insideComponent = nullptr;
    // Null here makes selectToolEntry below stop after marking the entry, before it reaches the
    // panel holder or the host.
    currentToolComponent = nullptr;
    buttons.clear();
    if (selectedEntry == nullptr)
        selectToolEntry(entries.front().get());

    insideComponent = new SxComponent({});
    insideComponent->setName("insideComponent");
    addAndMakeVisible(insideComponent);

    auto* strip = new SxComponent({});
    strip->setName("mainToolsComponent");
    insideComponent->addAndMakeVisible(strip);
    strip->setSize(1000, stripHeight);

    int x = 0;
    int widestPanel = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& entry = *entries[i];
        auto* button = new SxImageButton(juce::String(static_cast<int>(i)));
        strip->addAndMakeVisible(button);
        button->setBounds(x, 0, entry.normalImage.getWidth() / 2, entry.normalImage.getHeight() / 2);
        if (entry.tool != nullptr)
            if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(&entry.tool->getToolButton()))
                button->setTooltip(client->getTooltip());
        button->addListener(this);
        // The button goes into the list before its look is set, since the look is applied through
        // buttonOf, which searches the list by index.
        buttons.push_back(button);
        if (&entry == selectedEntry)
            showSelectedLook(entry);
        else
            showUnselectedLook(entry);
        x += button->getWidth() + gap;
        if (entry.uiComponent != nullptr)
            widestPanel = juce::jmax(widestPanel, entry.uiComponent->getWidth());
    }
    // Two pictures 60 px wide give buttons of 30 at x 0 and 35, so the strip is 70 wide, trailing
    // gap included. The divider then stands at 75 and the panel holder at 85.
    strip->setBounds(0, 0, x, getHeight());
    const int stripWidth = strip->getWidth();

    auto* divider = new SxImageComponent({});
    divider->setImage(SxKitImages::get().getUIImage("tool_divider-line"), juce::RectanglePlacement::stretchToFit);
    divider->setInterceptsMouseClicks(false, false);
    insideComponent->addAndMakeVisible(divider);
    divider->setBounds(stripWidth + gap, 4, 2, 19);

    currentToolComponent = new SxComponent({});
    currentToolComponent->setName("currentToolComponent");
    insideComponent->addAndMakeVisible(currentToolComponent);
    sx::setBounds(*currentToolComponent, juce::String::formatted("%d, 0, left + %d, top + parent.height",
                                                                 stripWidth + panelOffset, widestPanel));
    if (auto* panel = selectedEntry->uiComponent.get())
    {
        currentToolComponent->addAndMakeVisible(panel);
        panel->setTopLeftPosition(0, 0);
    }
    const int panelWidth = currentToolComponent->getWidth();
    // With that strip and a widest panel of 200, the group is 70 + 200 + 15 = 285 wide and starts
    // 100 + 35 = 135 left of the parent's middle.
    sx::setBounds(*insideComponent,
                  juce::String::formatted("(parent.width / 2) - %d, 0, left + %d, top + parent.height",
                                          panelWidth / 2 + stripWidth / 2, stripWidth + panelWidth + panelOffset));
}

void SxToolLayoutController::selectToolEntry(SxToolLayoutComponent* entry)
{
    if (entry == nullptr || entry == selectedEntry)
        return;
    if (selectedEntry != nullptr)
    {
        showUnselectedLook(*selectedEntry);
        selectedEntry->selected = false;
    }
    selectedEntry = entry;
    entry->selected = true;
    // Without a holder the selection is just recorded; buildLayout shows it once the holder
    // exists.
    if (currentToolComponent == nullptr)
        return;
    currentToolComponent->removeAllChildren();
    if (auto* panel = entry->uiComponent.get())
    {
        currentToolComponent->addAndMakeVisible(panel);
        panel->setTopLeftPosition(0, 0);
    }
    tellHost(entry->tool);
    showSelectedLook(*entry);
    // toggleSelectedTool may have hidden the holder, so it is shown again.
    currentToolComponent->setVisible(true);
}

void SxToolLayoutController::toggleSelectedTool()
{
    if (selectedEntry == nullptr)
        return;
    // Read once, before the host is told, so that look, host call and visibility follow the same
    // answer. An entry without a tool never counts as one to switch off.
    const bool switchOff = selectedEntry->tool != nullptr && selectedEntry->tool->isSelected();
    if (switchOff)
        showUnselectedLook(*selectedEntry);
    else
        showSelectedLook(*selectedEntry);
    tellHost(switchOff ? nullptr : selectedEntry->tool);
    if (currentToolComponent != nullptr)
        currentToolComponent->setVisible(!switchOff);
}

void SxToolLayoutController::buttonClicked(juce::Button* button)
{
    const auto found = std::find(buttons.begin(), buttons.end(), button);
    if (found == buttons.end())
        return;
    auto* entry = entries[static_cast<size_t>(found - buttons.begin())].get();
    if (entry == selectedEntry)
        toggleSelectedTool();
    else
        selectToolEntry(entry);
}
