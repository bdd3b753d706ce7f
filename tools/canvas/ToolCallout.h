#pragma once

#include "SxCallOutBox.h"
#include "SxLayoutComponent.h"

#include <memory>
#include <vector>

// The settings call-out of a canvas tool: an owned box around an owned layout
// content, shown modally in the host's main component, or instead a control
// host given from outside (not owned) that the tool fills with the same
// controls. It keeps the list of controls built for the current object.
// Message thread only.
class ToolCallout
{
public:
    static constexpr float fillAlpha = 0.75f;

    ToolCallout() = default;
    // Closes an open box first.
    ~ToolCallout();

    // A new content of that size, owned, becomes the current content (closing an open box first).
    SxLayoutComponent& makeContent(int width, int height);
    // Shows the owned content in a box named `name` pointing at `target`
    // (in `main`'s coordinates), modal, telling `owner` of its dismissal.
    void show(juce::Component& main, juce::Rectangle<int> target, const juce::String& name,
              SxControlChangedCallback& owner);
    // Ends the box's modal state and deletes box and content at once, telling nobody.
    void close();
    // True when `sender` is this box telling of its dismissal; the box and its
    // content then go once the current message has returned (the box is still
    // on its way out of the call that reported it), and the controls are forgotten.
    bool takeDismissal(const juce::Component* sender);

    // From now on the controls go into `host` (not owned, must outlive its use here); null: none.
    void setControlHost(SxLayoutComponent* host);
    bool usesControlHost() const { return controlHost; }

    SxLayoutComponent* getContent() const { return content; }
    SxCallOutBox* getBox() const { return box.get(); }

    // Every control re-reads its bound value, telling nobody.
    void updateControls();
    void clearControls() { controls.clear(); }
    // Adds a control as a row of the current content, which owns it from
    // then on, and keeps it among the controls; two controls side by side.
    void addRow(std::unique_ptr<juce::Component> control);
    void addTwoColumnRow(std::unique_ptr<juce::Component> left, std::unique_ptr<juce::Component> right);
    int getControlCount() const { return static_cast<int>(controls.size()); }

private:
    std::unique_ptr<SxCallOutBox> box;
    std::unique_ptr<SxLayoutComponent> ownContent;
    SxLayoutComponent* content = nullptr;
    bool controlHost = false;
    std::vector<juce::Component::SafePointer<juce::Component>> controls;

    JUCE_DECLARE_NON_COPYABLE(ToolCallout)
};
