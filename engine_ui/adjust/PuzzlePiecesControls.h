#pragma once

#include "LayerControls.h"
#include "PhotoJoinerToolOptions.h"
#include "PuzzlePiecesWizard.h"
#include "PuzzlePiecesWizardView.h"
#include "SxCallbacks.h"

#include <functional>

class PhotoJoinerMainUI;
class PuzzlePieces;
class PuzzlePiecesMainUI2;
class PuzzlePiecesMultiSelectUI;
class PuzzlePiecesSelectUI;
class SxMainTabComponent;

// The jigsaw layer's Adjust tab: builds its four panels on the layer's first
// page, binds the shift amounts and the settings of every piece to the layer's
// fields, shows the multi-piece panel only while two or more pieces are
// selected and the piece panel while one is (400 ms later, at once on the
// first build), pushes the selection's averages into the piece panel without
// reports, dresses the layer's tools with their option controls and lets the
// move-image tool and those controls be used only while a piece is selected,
// and turns every control change into the layer's operations by the sender's
// name (the move-image check box by pointer), ending with the layer's common
// ending (undo state, render, refresh) except for the names that change
// nothing by themselves.
// "Auto Generate" opens the layer's auto-generate wizard in a slide-in over the
// Adjust column; as the layer's wizard view these controls answer for the
// wizard's lists and custom-shape buttons, the panels' paper list, and show
// the wizard's invert controls while a shape exists (after a choice) or is
// selected (after a selection change of the layout tool).
class PuzzlePiecesControls : public LayerControls, public PuzzlePiecesWizardView
{
public:
    explicit PuzzlePiecesControls(PuzzlePieces& layer);
    ~PuzzlePiecesControls() override;

    void build() override;
    void update() override;
    void controlChanged(juce::Component* sender) override;
    void selectionChanged() override;
    void toolsCreated() override;

    void imageListItemChosen(juce::Component* list, int index) override;
    void customShapeLoaded(SxRef<SxImageAlphaByte> image, juce::Component* sender) override;
    juce::String getChosenConformShape() const override;
    void layoutSelectionChanged() override;

    // Where the names of the resource-pack groups behind the lists come from; the pack unless a
    // test replaces it.
    using ItemNames = std::function<juce::StringArray(const juce::String& group)>;
    void setItemNames(ItemNames source) { itemNames = std::move(source); }

    // The open wizard; null once its slide-in deleted it.
    PuzzlePiecesWizard* getWizard() const { return wizard.getComponent(); }

    PhotoJoinerMainUI* getMainUI() const { return mainUI; }
    PuzzlePiecesMultiSelectUI* getMultiSelectUI() const { return multiSelectUI; }
    PuzzlePiecesSelectUI* getSelectUI() const { return selectUI; }
    PuzzlePiecesMainUI2* getMainUI2() const { return mainUI2; }

private:
    // What the panels report goes to the layer, which passes it back here with its add-ons'.
    class PanelReports : public SxUIComponentCallback
    {
    public:
        explicit PanelReports(PuzzlePieces& layer) : layer(layer) {}
        void controlChanged(juce::Component* control) override;
        void imageListItemChosen(GenericImageList* list, int index) override;

    private:
        PuzzlePieces& layer;
    };

    // The jigsaw's own names; false when the change ends here.
    bool handleJigsawControl(const juce::String& name);
    void enablePanelsForSelection(bool immediate);
    // The layout tool, the shape selection, the wizard in its slide-in, then the cut preview.
    void openWizard();
    void showInvertControls(bool shown);
    // The entry at index of the group; empty when there is none.
    juce::String itemName(const juce::String& group, int index) const;
    void showSelectionAverages();

    PuzzlePieces& layer;
    PanelReports reports;
    SxMainTabComponent* page = nullptr;
    // Owned by the page once laid out.
    PhotoJoinerMainUI* mainUI = nullptr;
    PuzzlePiecesMultiSelectUI* multiSelectUI = nullptr;
    PuzzlePiecesSelectUI* selectUI = nullptr;
    PuzzlePiecesMainUI2* mainUI2 = nullptr;
    juce::Component::SafePointer<PuzzlePiecesWizard> wizard;
    PhotoJoinerToolOptions toolOptions;
    ItemNames itemNames;
};
