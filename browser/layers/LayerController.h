#pragma once

#include "EaseComponentAnimator.h"
#include "LayerControllerDelegate.h"
#include "LayerItem.h"
#include "LayerSelectionListener.h"
#include "LayersPanel.h"
#include "SxCallbacks.h"
#include "SxScroller.h"

#include <memory>
#include <vector>

class Layer;
class LayerManager;
class SxCallOutBox;

// The "LAYERS" panel: one row per layer above the photo layer, the top layer
// in the top row, with the title-bar commands (add a style, remove the
// selected layers, a popover to duplicate, reset or save a layer preset) and
// press-hold-drag reordering. It changes the stack only through the layer
// manager, keeps the rows and the stack's selection in step, tells its
// delegate the one chosen layer and records undo steps through the
// application's layer callback. Without a photo (no preview image) its
// buttons and rows do nothing. Rows are rebuilt on every update, so nothing
// keeps a row across one. Message thread only.
class LayerController : public LayersPanel,
                        public juce::Button::Listener,
                        public SxControlChangedCallback,
                        public juce::MultiTimer,
                        public SxPopoverComboBoxCallback
{
public:
    enum TimerId
    {
        armDragTimer = 100,
        fadeInTimer = 150,
        reorderDoneTimer = 1000,
    };
    static constexpr juce::uint8 fillGrey = 65;

    LayerController();
    ~LayerController() override;

    // Both are set before the first update; neither is owned.
    LayerControllerDelegate* panelDelegate = nullptr;
    LayerManager* layerManager = nullptr;

    // Builds the children once, then rebuilds every row from the stack.
    void update() override;
    void scrollToSelection() override { scrollToSelectedItem(); }

    // ---- Rows and selection
    const std::vector<LayerItem*>& getRows() const { return layerItems; } // bottom row first
    // From the bottom row up, each row's sub-rows before the row itself: the
    // first whose layer is selected; null when none is.
    LayerItem* getCurrentItem() const;
    LayerItem* findItem(const Layer* layer) const;
    // Plain: the row's layer alone (nothing when it already is the sole
    // selection); with addToSelection: toggles the row's layer. Null selects nothing.
    void selectItem(LayerItem* row, bool addToSelection, bool keepScroll);
    void selectItemForLayer(Layer* layer, bool addToSelection);
    // Every row's layer joins the selection; the delegate hears none once per row.
    void selectAllItems();
    void scrollToSelectedItem();
    void animateItemsIntoPlace();
    // Listeners hear every choice the panel makes, in the order they were
    // added; a listener added again moves to the end. Not owned.
    void addSelectionListener(LayerSelectionListener* listener);
    void removeSelectionListener(LayerSelectionListener* listener);

    // ---- Commands
    // Takes the layer into the stack: placement -1 directly above the
    // selected layer, anything else on top; its row slides in and is selected.
    LayerItem* addLayer(std::unique_ptr<Layer> layer, int placement);
    // Removes the row and its layer, selects the row below and records one undo
    // step. A sub-row takes its sub-layer out of the parent layer and selects
    // its neighbour, else its parent row.
    void removeItem(LayerItem* row);
    // removeItem on the row at that index (bottom row 0); nothing past the last row.
    void removeItemAt(int index);
    // removeItem on the layer's row; nothing when no row shows it.
    void removeItemForLayer(const Layer* layer);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void controlChanged(juce::Component* sender) override;
    void itemSelected(SxPopoverComboBox* popover, int index) override;
    void popoverControlChanged(juce::Component* sender) override;
    void timerCallback(int timerId) override;

    // ---- Drag reordering (events of any component inside the scroller)
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    int findDropIndex(const LayerItem& row) const;

    juce::Button* getAddButton() const { return addLayerButton; }
    // Made with the others but never placed in the panel: no layer type of
    // the program holds sub-layers.
    juce::Button* getAddSubLayerButton() const { return addSubLayerButton.get(); }
    // The open list of sub-layer types; null when none is open.
    SxCallOutBox* getSubLayerCallOut() const;
    juce::Button* getRemoveButton() const { return removeLayerButton; }
    juce::Button* getDuplicateButton() const { return duplicateLayerButton; }
    SxScroller* getScroller() const { return rowScroller; }
    SxComponent* getRowContainer() const { return rowContainer; }
    // The open add or duplicate popover; null when none is open.
    SxPopoverComboBox* getPopover() const { return popover.get(); }

private:
    // The list of sub-layer types and the bubble that shows it; the bubble goes first.
    struct SubLayerChooser
    {
        std::unique_ptr<juce::Component> list;
        std::unique_ptr<SxCallOutBox> callOut;
        ~SubLayerChooser();
    };

    void tellDelegate(Layer* layer) const;
    void tellListeners(Layer* layer) const;
    void buildUI();
    void layoutRows();
    void updateRows() const;
    void updateRemoveButton();
    // The add button is enabled exactly while there are fewer rows than the maximum.
    void updateAddButtons();
    int rowsTotalHeight() const;
    void fitRowContainer(int total);
    int indexOf(const LayerItem* row) const;
    bool isFull() const;
    // The first row from the bottom whose own layer is selected.
    LayerItem* firstSelectedRow() const;
    // The row a layer added above the selection goes above: the first
    // selected row, or the row of the first selected sub-layer, as the stack
    // chooses.
    LayerItem* rowOfSelection() const;
    // Whether the layer is selected and no other layer or sub-layer is.
    bool isSoleSelection(const Layer& layer) const;
    // addLayer without the undo step.
    LayerItem* insertRow(std::unique_ptr<Layer> layer, int placement);
    // A row for the layer in the container, built, at alpha 0.
    LayerItem* makeRow(Layer& layer, int number);
    void rowsToFront();
    void showAddPopover();
    void showDuplicatePopover();
    void removeSelected();
    void duplicateSelected();
    std::unique_ptr<Layer> copyOf(Layer& source) const;
    void askReset();
    void showSubLayerList();
    void addChosenSubLayer(const juce::Component& entry);
    // Ends the list's modal state and hides it now; deletes it after the current message.
    void releaseSubLayerList();
    void removeSubRow(SubLayerItem& subRow);
    void deleteRow(LayerItem* row);
    // After rows were removed: selects `chosen` (none: nothing), records the undo step and renders.
    void finishRemoval(LayerItem* chosen);

    // Drag steps
    void reorderStep(const juce::MouseEvent& e, juce::Point<int> position);
    void makeShadow(const LayerItem& row);
    void moveDraggedItems(int drop, const std::vector<LayerItem*>& dragged);
    void reorderSelectedBlock();
    void rebuildStackFromRows();
    void slideRow(LayerItem& row, int y);
    void reorderSubRow(SubLayerItem& subRow, int dy);
    // After a drag: the stack follows the rows, the background layer goes back to the bottom.
    void finishDrag();

    EaseComponentAnimator easeAnimator;
    std::unique_ptr<juce::Component> shadowHolder; // a child of the row container while a drag runs
    std::unique_ptr<SxPopoverComboBox> popover;
    std::unique_ptr<SxPopoverComboBox> closedPopover; // deleted after the message that closed it
    std::unique_ptr<SubLayerChooser> subLayerCallOut;
    std::unique_ptr<SubLayerChooser> closedSubLayerCallOut; // deleted after the message that closed it
    std::unique_ptr<juce::ImageButton> addSubLayerButton;
    const int maxLayerCount;
    std::vector<LayerItem*> layerItems;
    std::vector<LayerSelectionListener*> selectionListeners;
    juce::ImageButton* addLayerButton = nullptr; // children from here on
    juce::ImageButton* removeLayerButton = nullptr;
    juce::ImageButton* duplicateLayerButton = nullptr;
    SxScroller* rowScroller = nullptr;
    SxComponent* rowContainer = nullptr; // viewed and owned by the scroller
    bool isDragging = false;
    bool dragArmed = false;
    juce::Point<int> press;
    int pressY = 0;
    LayerItem* draggedItem = nullptr;
    int lowestMovedIndex = -1;
};
