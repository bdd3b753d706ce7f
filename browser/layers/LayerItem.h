#pragma once

#include "EaseComponentAnimator.h"
#include "LayerItemView.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxLabel.h"
#include "SxSliderBase.h"

class Layer;
class LayerController;
class LayerItem;
class SubLayerItem;

// Told when the user finished editing a layer's name.
class LayerCenterItemCallback
{
public:
    virtual void nameChanged(const juce::String& text) = 0;

protected:
    ~LayerCenterItemCallback() = default;
};

// The name part of a layer row: a dark pill with the layer's name, editable
// on a single click while the row's layer is selected (LayerItem::update
// switches that). A click on the pill of an unselected layer selects the row
// without editing; it never extends the selection.
class LayerCenterItem : public SxComponent, public juce::Label::Listener
{
public:
    LayerCenterItem(const juce::String& text, LayerCenterItemCallback& callback);
    ~LayerCenterItem() override;

    virtual void buildUI();
    SxLabel* getLabel() const { return label; }

    void mouseUp(const juce::MouseEvent& e) override;
    void labelTextChanged(juce::Label* changed) override;

    // The row that holds the pill; set by that row.
    LayerItem* ownerItem = nullptr;

protected:
    SxLabel* label = nullptr; // child
    LayerCenterItemCallback& callback;
    const juce::String text;
};

// The name part of a sub-layer's row: the name in dark grey, no pill, never
// editable. A click selects the sub-row unless its sub-layer is selected.
class SubLayerCenterItem : public LayerCenterItem
{
public:
    using LayerCenterItem::LayerCenterItem;

    void buildUI() override;
    void mouseUp(const juce::MouseEvent& e) override;
};

// One row of the layers panel showing one layer (41 px high): the selection
// look, the name pill, a visibility toggle, a padlock on the background
// layer's row and, for a layer that asks for one, an opacity slider. Under
// them lie the rows of the layer's sub-layers, 26 px each, in the layer's
// sub-layer order from the bottom up (subItems[k] shows sub-layer k). The row
// never owns its layer. A release on the row selects it (Ctrl extends the
// selection) unless the panel marked the press as a scroll or a drag.
class LayerItem : public SxComponent,
                  public LayerItemView,
                  public LayerCenterItemCallback,
                  public SxControlChangedCallback,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer
{
public:
    static constexpr int baseHeight = 41;
    static constexpr int subRowHeight = 26;
    enum TimerId
    {
        fadeInTimer = 150,
    };

    explicit LayerItem(Layer& shownLayer);
    ~LayerItem() override;

    Layer& getLayer() const { return layer; }
    int getBaseHeight() const { return baseHeight; }
    // The base height and, while the layer shows its sub-layers, 26 px for each.
    int getTotalHeight() const;
    int getNumSubLayers() const;
    bool hasSelectedSubLayer() const;

    // Builds the children; the panel has set `panel`, the name and the bounds.
    virtual void buildUI();
    // Re-reads the layer's visibility and selection, and the sub-rows'.
    void update() override;
    void hideVisibilityToggle() override;

    // The toggle flips the layer's visibility, asks for a render (without the
    // busy display when nothing above depends on it) and records one undo
    // step; the slider sets the opacity; other senders go to the layer.
    void controlChanged(juce::Component* sender) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }
    // Stores the name; no render and no undo step.
    void nameChanged(const juce::String& text) override;

    void mouseUp(const juce::MouseEvent& e) override;

    // ---- Sub-rows
    // Gives the layer the sub-layer at that place of its list (-1: on top) and
    // makes its row; the row grows by one sub-row and the panel's rows slide
    // into place. Null for no sub-layer.
    SubLayerItem* addSubLayer(std::unique_ptr<Layer> subLayer, int index);
    // Moves the sub-row, and its sub-layer in the layer's list, to that place
    // (the last place or beyond: on top); the other sub-rows slide to their
    // places, the moved one stays where the drag put it.
    void moveSubLayerItem(int index, SubLayerItem* subRow);
    // Slides every sub-row to its place, the last one on top.
    void layoutSubLayerItems();
    // The place whose slot centre lies nearest the sub-row's centre.
    int findSubLayerDropIndex(const SubLayerItem& subRow) const;
    // Takes the sub-row out of the list (not out of its parent component) and
    // returns the place it had; -1 when it is not one of this row's.
    int takeSubItem(const SubLayerItem* subRow);
    const std::vector<SubLayerItem*>& getSubItems() const { return subItems; }
    SxComponent* getSubItemContainer() const { return subItemContainer; }
    // Fades in the sub-rows that are not fully shown.
    void timerCallback(int timerId) override;

    LayerCenterItem* getCenterItem() const { return centreItem; }
    juce::Button* getVisibilityToggle() const { return visibilityCheckbox; }
    SxImageComponent* getPadlock() const { return padlock; }

    // Not owned; set by the panel right after the row is made.
    LayerController* panel = nullptr;
    // Set by the panel while a press on the rows scrolls or drags them.
    bool isMovedFlag = false;
    const bool isBackgroundRow;

protected:
    // The toggle's images: shown (normal and over) and the pressed one.
    void showVisibility(const juce::Image& normal, const juce::Image& down);
    // The toggle's images for a visible or hidden layer.
    void showVisibility(bool visible);
    // Builds the name part (owned: a new child), 100 x 20 and centred at (130, centreY).
    void placeCentreItem(LayerCenterItem* item, int centreY);

    Layer& layer;
    SxImageComponent* backgroundImage = nullptr; // children from here on
    LayerCenterItem* centreItem = nullptr;
    SxImageButton* visibilityCheckbox = nullptr;

private:
    static juce::Image getBackgroundImageFor(bool selected);
    int indexOfSubItem(const SubLayerItem* subRow) const;
    // The kept bounds text of the row, split at its commas; empty unless it has four parts.
    juce::StringArray boundsParts() const;
    void fitSubItemContainer();
    SubLayerItem* makeSubRow(Layer& subLayer, int number);
    void slideSubRow(SubLayerItem& subRow, int y, float alpha);

    EaseComponentAnimator animator;
    std::vector<SubLayerItem*> subItems; // children of subItemContainer
    SxSliderBase* opacitySlider = nullptr; // children from here on
    SxImageComponent* padlock = nullptr;
    SxComponent* subItemContainer = nullptr;
    bool showsSelected = false;

    JUCE_DECLARE_NON_COPYABLE(LayerItem)
};

// The row of one sub-layer (26 px high), inside its parent row's sub-row
// container: its own selection look, the name, and a visibility toggle whose
// images also show whether the parent layer is visible. Toggling it refreshes
// the sub-layer alone (no undo step). Its background image keeps the clicks;
// the panel passes their releases on to the sub-row.
class SubLayerItem : public LayerItem
{
public:
    explicit SubLayerItem(Layer& shownSubLayer);

    Layer& getSubLayer() const { return subLayer; }

    void buildUI() override;
    void update() override;
    void controlChanged(juce::Component* sender) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // The row whose container holds this one; set by its creator.
    LayerItem* parentItem = nullptr;

private:
    void selectThis();

    Layer& subLayer;
};
