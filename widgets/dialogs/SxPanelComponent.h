#pragma once

#include "SxComponent.h"

// The frame every framed surface of the kit wears: a 27-px title bar with a
// centred title, a dark body with a thin inset border, and a 27-px bottom bar,
// drawn from the embedded "ui_rpanel-…", "ui_bpanel-…" and
// "ui_inset-rpanel-…" pictures.
//
// Built in two steps: construct the panel, add it to its parent and give it
// its bounds, then call buildFrame once. The pieces are placed by
// relative-rectangle expressions, so they follow the panel's later resizes
// (caps keep their width, middles stretch). Content goes on top as further
// children. The title may be set before or after the frame is built.
class SxPanelComponent : public SxComponent
{
public:
    // With a short body the inset and the dark fill end 10 px higher, showing
    // a strip of the body above the bottom bar.
    explicit SxPanelComponent(bool shortBody);
    ~SxPanelComponent() override;

    virtual void buildFrame();
    // Builds the title bar into `container` and the title label into the panel.
    virtual void buildTitleBar(juce::Component& container);

    // Stores the title; shows it at once when the label exists.
    void setTitle(const juce::String& text);

protected:
    const bool shortBody;

private:
    juce::String title;
    juce::Component::SafePointer<juce::Label> titleLabel; // a child of the panel once built

    JUCE_DECLARE_NON_COPYABLE(SxPanelComponent)
};

// The panel as the frame and base of dialogs and alerts (full body).
class SxDialogPanelComponent : public SxPanelComponent
{
public:
    SxDialogPanelComponent();

    // Adds a 27-px strip of the centre inset across the panel's top.
    virtual void addTitleStrip();
};
