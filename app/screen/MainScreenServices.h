#pragma once

#include "CropPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The parts of the main screen that other subsystems provide: the style
// browser, the layers panel and the crop panel (CropPanel.h). The main screen reaches each only
// through its interface; each interface's bodies are its null object, which keeps the
// screen's component IDs, bounds and moves and does nothing else. Message
// thread only.

// The style browser along the bottom of the screen ("presetControlComponent").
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

// The layers panel at the top of the Adjust column ("layerContainer").
class LayersPanel : public juce::Component
{
public:
    LayersPanel();

    // Builds its rows if needed and lays out one row per layer.
    virtual void update() {}
    virtual void scrollToSelection() {}
};

// Makes the services; the base makes the null objects.
class MainScreenServices : public CropPanelFactory
{
public:
    virtual std::unique_ptr<StyleBrowserPanel> createStyleBrowser();
    virtual std::unique_ptr<LayersPanel> createLayersPanel();
};
