#pragma once

#include "SxComponent.h"
#include "SxToolItem.h"

#include <memory>
#include <vector>

class SxImageButton;

// One tool of a tool layout: the tool (not owned), its option panel (owned,
// may be null), a name, whether it is the selected entry, and the tool
// button's three pictures as they were when the entry was made.
class SxToolLayoutComponent
{
public:
    SxToolLayoutComponent(const juce::String& name, const juce::Image& normal, const juce::Image& over,
                          const juce::Image& down, std::unique_ptr<juce::Component> optionPanel, SxToolItem* tool);
    virtual ~SxToolLayoutComponent() = default;

    SxToolItem* const tool;
    const std::unique_ptr<juce::Component> uiComponent;
    const juce::String name;
    bool selected = false;
    const juce::Image normalImage, overImage, downImage;

private:
    JUCE_DECLARE_NON_COPYABLE(SxToolLayoutComponent)
};

// A row of tool buttons, a divider and the option panel of the selected tool,
// centred as one group ("insideComponent") in the controller:
// - the tools strip ("mainToolsComponent") holds one button per entry, at
//   half the pixel size of its normal picture, 5 px apart (and 5 px after the
//   last); the divider ("tool_divider-line", 2 x 19) sits 5 px after the
//   strip, the panel holder ("currentToolComponent", as wide as the widest
//   option panel) 15 px after it;
// - the selected entry's button shows its down picture as its normal one;
// - a click on another tool's button selects that entry (its panel shown, its
//   tool made the canvas tool through SxAppHost::currentObjectChanged); a click
//   on the selected one switches its tool off (panel hidden, no canvas tool)
//   when the tool is selected, and on again otherwise.
// The controller owns its entries, and through them the option panels.
class SxToolLayoutController : public SxComponent, public juce::Button::Listener
{
public:
    explicit SxToolLayoutController(const juce::String& componentName);
    ~SxToolLayoutController() override;

    virtual void addToolEntry(std::unique_ptr<SxToolLayoutComponent> entry);
    // An entry with the tool button's three pictures (of a juce::ImageButton).
    virtual void addTool(const juce::String& name, std::unique_ptr<juce::Component> optionPanel, SxToolItem& tool);
    virtual void toggleSelectedTool();
    virtual void selectToolEntry(SxToolLayoutComponent* entry);
    // Builds the group anew (selecting the first entry when none is); does
    // nothing without entries.
    virtual void buildLayout();

    void buttonClicked(juce::Button* button) override;

    SxToolLayoutComponent* getSelectedEntry() const { return selectedEntry; }
    const std::vector<SxImageButton*>& getButtons() const { return buttons; }
    juce::Component* getInsideComponent() const { return insideComponent; }
    juce::Component* getCurrentToolComponent() const { return currentToolComponent; }

private:
    void showSelectedLook(SxToolLayoutComponent& entry);
    void showUnselectedLook(SxToolLayoutComponent& entry);
    SxImageButton* buttonOf(const SxToolLayoutComponent& entry) const;
    // Takes the shown option panel out of the holder (the entry owns it).
    void releaseOptionPanel();

    std::vector<std::unique_ptr<SxToolLayoutComponent>> entries;
    std::vector<SxImageButton*> buttons;
    SxToolLayoutComponent* selectedEntry = nullptr;
    SxComponent* insideComponent = nullptr;
    SxComponent* currentToolComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE(SxToolLayoutController)
};
