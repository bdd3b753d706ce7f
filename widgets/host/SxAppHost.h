#pragma once

#include "SxCallbacks.h"
#include "SxToolItem.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class ColorHistoryAddon;
class SxImageRgbaBytes;
class ToolDocument;

// The application as the kit reaches it: the one main component and what the
// shell does for kit panels. The shell installs its host with setInstance
// before it builds any kit panel; kit tests install a fake one. Operations
// with a body do nothing (or answer the neutral value) unless the host
// overrides them. Message thread only.
class SxAppHost
{
public:
    virtual ~SxAppHost() = default;

    // The installed host (not owned); null when none is installed.
    static SxAppHost* getInstance();
    static void setInstance(SxAppHost* host);

    // The main component: kit panels, dialogs and bubbles add themselves to it
    // as top-most children; a slider's value pop-up defaults to it.
    virtual juce::Component* getMainComponent() = 0;
    // The main component's change dispatch (by the sender's component name).
    virtual SxControlChangedCallback* getControlCallback() = 0;
    // The right-hand column of the main component: its child whose component
    // ID is "effectControlComponent"; null when there is none.
    virtual juce::Component* getEffectControlComponent();
    // The component that holds the main screen's panels (by default the main
    // component).
    virtual juce::Component* getMainScreenComponent();
    // The main window: parent and coordinate space of call-out boxes.
    virtual juce::Component* getMainWindow();

    // The program's settings; the kit saves at once after its writes, through
    // saveSettings. getSettingsFile is where they are kept (the program's
    // settings object reads and writes no file of its own).
    virtual juce::PropertiesFile& getSettings() = 0;
    virtual juce::File getSettingsFile() { return getSettings().getFile(); }
    virtual bool saveSettings();
    virtual juce::String getProductName() = 0;
    virtual juce::String getApplicationName() = 0;

    // Makes `panel` modal and visible unless it is modal already, as a keyboard
    // focus container (so that Tab stays inside it), not deleted when
    // dismissed; stores allowAlertSound as alertSoundAllowed and turns the main
    // toolbar off.
    void beginModalPanel(juce::Component* panel, bool allowAlertSound);
    // Ends `panel`'s modal state (with 1) when it is given and modal. Then,
    // while another component is still modal, alertSoundAllowed is false; once
    // none is left it is true, the main toolbar is on again and keys that were
    // in the panel (or nowhere) go to the main component. Harmless for null or
    // for a component that is not modal.
    void endModalPanel(juce::Component* panel);
    // Whether the main look-and-feel may beep for a blocked click; a shell
    // that keeps its own flag answers from it.
    virtual bool alertSoundAllowed() const { return alertSound; }

    // Set once a quit was asked for; a call-out box then ignores its dismissal.
    virtual bool isQuitting() { return false; }
    // Asks to quit: false (and the plug-in's quit alert is shown) while the
    // program runs for a host; true otherwise.
    virtual bool confirmQuitWhileHosted() { return true; }
    // Deletes the main component's tooltip window, if any.
    virtual void closePopup() {}
    // Creates the tooltip window when the setting "showToolTips" allows it.
    virtual void updateTooltipWindow() {}
    // Reinstalls the default presets and reloads the style browser.
    virtual void refreshPresets() {}
    virtual void showPreferences() {}
    // Shows the info wizard's pages as a modal panel; onClosed runs once it has
    // closed. Without a wizard nothing is shown and onClosed runs at once.
    virtual void showInfoWizard(std::vector<juce::Image> pages, const juce::String& key, const juce::String& link,
                                juce::Point<float> pageSize, std::function<void()> onClosed);

    // The canvas tools of the top bar (listed before the selected layer's).
    virtual juce::Array<SxToolItem*> getOwnTools() { return {}; }
    // The pan tool; null before the main screen is built.
    virtual SxToolItem* getPanTool() { return nullptr; }
    // Makes the tool the canvas's current tool; null clears it.
    virtual void currentObjectChanged(SxToolItem* tool) { juce::ignoreUnused(tool); }

    // The canvas: renders a region of the preview (image coordinates), the
    // preview-size working image, and the view mapping v = p * zoom + offset.
    virtual void renderPreviewRegion(juce::Rectangle<int> imageArea) { juce::ignoreUnused(imageArea); }
    virtual SxImageRgbaBytes* getPreviewImage() { return nullptr; }
    virtual float getZoom() { return 1.0f; }
    // max(image width, image height) / 1024.
    virtual float getDetailScale() { return 1.0f; }
    virtual juce::Rectangle<float> imageToView(juce::Rectangle<float> imageArea) { return imageArea; }
    // The canvas view as placed items reach it (the shell's canvas, a
    // component); null when there is none, and then no item opens an editor.
    virtual ToolDocument* getCanvasDocument() { return nullptr; }

    // The recent-colours model, a part of the main component; null when the
    // host keeps none.
    virtual ColorHistoryAddon* getColorHistory() { return nullptr; }

    // The main component's mirror of the setting "useImageLocation".
    virtual bool getUseImageLocation() { return false; }
    virtual void setUseImageLocation(bool useImageLocation) { juce::ignoreUnused(useImageLocation); }

protected:
    // The shell's tool mode turns the alert sound off.
    void setAlertSoundAllowed(bool allowed) { alertSound = allowed; }
    // Turns the main toolbar on or off.
    virtual void setToolbarEnabled(bool enabled) { juce::ignoreUnused(enabled); }

private:
    void giveKeysToMainComponent(juce::Component* closedPanel);

    bool alertSound = true;
};
