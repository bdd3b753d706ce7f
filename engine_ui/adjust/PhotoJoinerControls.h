#pragma once

#include "LayerControls.h"
#include "PhotoJoinerControlsView.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "PhotoJoinerToolOptions.h"
#include "SxCallbacks.h"
#include "TileSlideInComponent.h"

#include <functional>
#include <memory>

class PhotoJoiner;
class PhotoJoinerMainUI;
class PhotoJoinerMainUI2;
class PhotoJoinerMultiSelectUI;
class SxMainTabComponent;
class TileSelectUI;

// The tile collage's Adjust tab, and the base of the other tile effects': the
// "Auto Generate" strip, the multi-selection panel (shown while two or more
// tiles are selected), the per-tile panel (while one is) and the "Tile
// Background" panel, bound to the layer's fields; the selection's averages in
// the per-tile panel; every control change turned into the layer's operations
// by the sender's name, ending with the layer's common ending; the paper list
// choosing the layer's paper. "Auto Generate" opens the layer's wizard in the
// slide-in "textSxSlideInComponent"; as the layer's controls view these
// controls answer for the open wizard's lists. Going while the wizard is open,
// they send it away first, so nothing reaches the layer or its block any more.
// The hooks give the effects their per-tile panel, their wizard, their part of
// the selection fill and their background-controls rule.
class PhotoJoinerControls : public LayerControls, public PhotoJoinerControlsView, public SxSlideInComponentCallback
{
public:
    explicit PhotoJoinerControls(PhotoJoiner& layer);
    ~PhotoJoinerControls() override;

    void build() override;
    void update() override;
    void controlChanged(juce::Component* sender) override;
    void selectionChanged() override;
    void toolsCreated() override;

    // A list chose the entry at index, as the layer passed it on.
    void imageListItemChosen(juce::Component* list, int index) override;

    void showMoveImageChecked(bool checked) override;
    int getWizardListSelection(const juce::String& listName) const override;

    void slideInClosing(SxSlideInComponent* panel) override;
    void slideInDismissed(SxSlideInComponent* panel) override;

    // Where the names of the resource-pack groups behind the lists come from; the pack unless a
    // test replaces it.
    using ItemNames = std::function<juce::StringArray(const juce::String& group)>;
    void setItemNames(ItemNames source) { itemNames = std::move(source); }

    // The open wizard; null once its slide-in closes.
    PhotoJoinerGenerateTilesWizard* getWizard() const { return wizard.getComponent(); }
    PhotoJoinerMainUI* getMainUI() const { return mainUI; }
    PhotoJoinerMultiSelectUI* getMultiSelectUI() const { return multiSelectUI; }
    TileSelectUI* getSelectUI() const { return selectUI; }
    PhotoJoinerMainUI2* getMainUI2() const { return mainUI2; }

protected:
    virtual std::unique_ptr<TileSelectUI> createSelectUI() const;
    virtual std::unique_ptr<PhotoJoinerGenerateTilesWizard> createWizard();
    // The effect's own values of the selection, shown after the common averages.
    virtual void fillSelection() {}
    // Whether the "Tile Background" panel shows its style, strength and paper-tint controls.
    virtual bool showsBackgroundControls() const;
    // The entry at index of the group; empty when there is none.
    juce::String itemName(const juce::String& group, int index) const;

    PhotoJoiner& layer;

private:
    // What the panels report goes to the layer, which passes the list choices it leaves to others back here.
    class PanelReports : public SxUIComponentCallback
    {
    public:
        explicit PanelReports(PhotoJoinerControls& owner) : owner(owner) {}
        void controlChanged(juce::Component* control) override;
        void imageListItemChosen(GenericImageList* list, int index) override;

    private:
        PhotoJoinerControls& owner;
    };

    void enablePanelsForSelection(bool immediate);
    void openWizard();

    PanelReports reports;
    SxMainTabComponent* page = nullptr;
    // Owned by the page once laid out.
    PhotoJoinerMainUI* mainUI = nullptr;
    PhotoJoinerMultiSelectUI* multiSelectUI = nullptr;
    TileSelectUI* selectUI = nullptr;
    PhotoJoinerMainUI2* mainUI2 = nullptr;
    juce::Component::SafePointer<PhotoJoinerGenerateTilesWizard> wizard;
    juce::Component::SafePointer<TileSlideInComponent> slideIn;
    PhotoJoinerToolOptions toolOptions;
    ItemNames itemNames;
};
