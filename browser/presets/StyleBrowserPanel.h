#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The style browser along the bottom of the screen ("presetControlComponent")
// as the main screen reaches it. The bodies here are the null browser, which
// keeps the screen's component ID, bounds and moves and does nothing else.
// Message thread only.
class StyleBrowserPanel : public juce::Component
{
public:
    StyleBrowserPanel();

    // Creates every child of the browser (again, after a preset was saved).
    virtual void buildUI() {}
    // Lays out the group segments and the thumbnail list again.
    virtual void rebuild() {}
    virtual void setPanelTitle(const juce::String& title) { juce::ignoreUnused(title); }
    // Selects a preset group and shows it.
    virtual void showCategory(int index) { juce::ignoreUnused(index); }
    // Chooses the effect of that name (letter case ignored).
    virtual void chooseEffectByName(const juce::String& name) { juce::ignoreUnused(name); }

    // As a click on its "upArrowButton": the browser rises into view from
    // below its parent's bottom edge. The null browser takes its place at once.
    virtual void slideIn();
    // As a click on its "presetArrowDownButton": the browser sinks below its
    // parent's bottom edge (at once in the null browser).
    virtual void slideOut();
    // As a click on the Adjust panel's randomise button.
    virtual void randomizeEffect() {}

    // Enables or disables the thumbnail list ("presetImageList").
    virtual void setThumbnailsEnabled(bool enabled) { juce::ignoreUnused(enabled); }
    // Forgets every rendered thumbnail (after a photo was opened).
    virtual void clearRenderedPreviews() {}
    // The folder new effect presets are saved into; none: the writer's own.
    virtual juce::File getPresetFolder() { return {}; }
    // Enables or disables the browser with what it holds.
    virtual void setEnabled(bool shouldBeEnabled) { juce::Component::setEnabled(shouldBeEnabled); }
};
