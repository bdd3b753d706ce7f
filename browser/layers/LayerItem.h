#pragma once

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

    void buildUI();
    SxLabel* getLabel() const { return label; }

    void mouseUp(const juce::MouseEvent& e) override;
    void labelTextChanged(juce::Label* changed) override;

    // The row that holds the pill; set by that row.
    LayerItem* ownerItem = nullptr;

private:
    SxLabel* label = nullptr; // child
    LayerCenterItemCallback& callback;
    const juce::String text;
};

// One row of the layers panel showing one layer (41 px high): the selection
// look, the name pill, a visibility toggle, a padlock on the background
// layer's row and, for a layer that asks for one, an opacity slider. The row
// never owns its layer. A release on the row selects it (Ctrl extends the
// selection) unless the panel marked the press as a scroll or a drag.
class LayerItem : public SxComponent,
                  public LayerItemView,
                  public LayerCenterItemCallback,
                  public SxControlChangedCallback,
                  public juce::Button::Listener,
                  public juce::Slider::Listener
{
public:
    static constexpr int baseHeight = 41;

    explicit LayerItem(Layer& shownLayer);
    ~LayerItem() override;

    Layer& getLayer() const { return layer; }
    int getBaseHeight() const { return baseHeight; }
    int getTotalHeight() const { return baseHeight; }

    // Builds the children; the panel has set `panel`, the name and the bounds.
    void buildUI();
    // Re-reads the layer's visibility and selection.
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

    LayerCenterItem* getCenterItem() const { return centreItem; }
    juce::Button* getVisibilityToggle() const { return visibilityCheckbox; }
    SxImageComponent* getPadlock() const { return padlock; }

    // Not owned; set by the panel right after the row is made.
    LayerController* panel = nullptr;
    // Set by the panel while a press on the rows scrolls or drags them.
    bool isMovedFlag = false;
    const bool isBackgroundRow;

private:
    static juce::Image getBackgroundImageFor(bool selected);
    void showVisibility();

    Layer& layer;
    SxImageComponent* backgroundImage = nullptr; // children from here on
    LayerCenterItem* centreItem = nullptr;
    SxSliderBase* opacitySlider = nullptr;
    SxImageComponent* padlock = nullptr;
    SxImageButton* visibilityCheckbox = nullptr;
    bool showsSelected = false;

    JUCE_DECLARE_NON_COPYABLE(LayerItem)
};
