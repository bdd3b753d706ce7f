#pragma once

#include "SxCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ColorHistoryAddon;
class SxColorPaletteList;
class SxOkCancelAlert;
class SxPopoverComboBox;

// What the colour-history views do with palettes, for the view that holds it:
// - openPaletteList shows the saved palettes (SxColorPaletteList); a chosen
//   palette's colours become the history's (ColorHistoryAddon::setColors),
//   then onChosen hears the palette's name.
// - askForName opens the naming dialog "saveDialog" ("Save Color Palette");
//   the name entered goes to savePalette.
// - showPaletteMenu opens the pop-over "popoverBox" (125 x 200) at the anchor
//   with "Load Palette" (openPaletteList) and "Save Palette" (askForName).
// - savePalette writes the history's colours as the palette of that name
//   (SxPaletteFiles of the host). When that palette exists it first asks
//   "Overwrite Color Palette?"; Cancel writes nothing and tells nobody. Only
//   once the pair is written does onSaved hear the name; an empty name or a
//   failed write tells nobody and keeps the old pair.
// Destroying it closes an open list without a report, takes an open naming
// dialog away and ignores a late answer to its question. Message thread only.
class SxPaletteActions : public SxNamingDialogCallback,
                         public SxColorPaletteListCallback,
                         public SxPopoverComboBoxCallback
{
public:
    explicit SxPaletteActions(ColorHistoryAddon& history);
    ~SxPaletteActions() override;

    void openPaletteList();
    void askForName();
    void savePalette(const juce::String& name);
    void showPaletteMenu(juce::Component& anchor);

    void nameEntered(juce::String name, juce::Component* sender) override;
    void paletteChosen(juce::String name, juce::Array<PackedColor> colors) override;
    void itemSelected(SxPopoverComboBox* sender, int index) override;

    SxColorPaletteList* getOpenList() const;
    SxOkCancelAlert* getQuestion() const;
    SxPopoverComboBox* getPaletteMenu() const { return menu.get(); }

    std::function<void(const juce::String&)> onChosen;
    std::function<void(const juce::String&)> onSaved;

private:
    void write(const juce::String& name);

    ColorHistoryAddon& history;
    juce::Component::SafePointer<SxColorPaletteList> list;
    juce::Component::SafePointer<juce::Component> namingDialog;
    juce::Component::SafePointer<SxOkCancelAlert> question;
    std::unique_ptr<SxPopoverComboBox> menu;

    JUCE_DECLARE_NON_COPYABLE(SxPaletteActions)
};
