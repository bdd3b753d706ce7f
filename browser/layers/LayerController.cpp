#include "LayerController.h"

#include "Layer.h"
#include "LayerApplication.h"
#include "LayerManager.h"
#include "LayerOwner.h"
#include "SxAppHost.h"
#include "SxCallOutBox.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SxPopoverComboBox.h"

namespace
{
    const juce::Colour noOverlay = juce::Colours::transparentBlack;

    struct TitleButton
    {
        const char* name;
        const char* bounds;
        const char* tooltip;
        const char* image;
        bool keepsProportions;
    };

    const TitleButton titleButtons[] = {
        { "addSubLayerButton", "parent.width - 150, -6, left + 35, top + 44", "", "tool_M_layer_fx", false },
        { "addLayerButton", "parent.width - 115, -6, left + 35, top + 44",
          "Add a layer using one of the included layer styles", "tool_M_add", false },
        { "removeLayerButton", "parent.width - 80, -6, left + 35, top + 44", "Delete the selected layer",
          "tool_M_delete", true },
        { "duplicateLayerButton", "parent.width - 45, -6, left + 35, top + 44",
          "Duplicate the chosen layer or reset layers to default", "tool_M_layer_duplicate", true },
    };

    int maxLayerCountOfApplication()
    {
        LayerApplication* application = LayerApplication::getInstance();
        return application != nullptr ? application->getMaxLayerCount() : -1;
    }
} // namespace

LayerController::LayerController() : maxLayerCount(maxLayerCountOfApplication())
{
    setOpaque(true);
    setWantsKeyboardFocus(true);
}

LayerController::~LayerController()
{
    stopTimer(armDragTimer);
    stopTimer(fadeInTimer);
    stopTimer(reorderDoneTimer);
    shadowHolder.reset();
    popover.reset();
    if (subLayerCallOut != nullptr)
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(subLayerCallOut->callOut.get());
    subLayerCallOut.reset();
    closedSubLayerCallOut.reset();
    deleteChildrenLastFirst(*this);
}

LayerController::SubLayerChooser::~SubLayerChooser() = default;

SxCallOutBox* LayerController::getSubLayerCallOut() const
{
    return subLayerCallOut != nullptr ? subLayerCallOut->callOut.get() : nullptr;
}

void LayerController::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(fillGrey, fillGrey, fillGrey));
}

void LayerController::update()
{
    if (rowScroller == nullptr)
        buildUI();
    layoutRows();
}

void LayerController::buildUI()
{
    auto titleBar = std::make_unique<SxColorComponent>();
    titleBar->setComponentID("titleBar");
    titleBar->setColor(packColor(255, fillGrey, fillGrey, fillGrey));
    titleBar->setOpaque(true);
    addAndMakeVisible(*titleBar);
    sx::setBounds(*titleBar, "0,0,parent.width,30");
    titleBar.release();

    auto title = std::make_unique<SxLabel>(juce::String(), juce::String());
    title->setFont(juce::Font(15.0f, juce::Font::plain));
    title->setColour(juce::Label::textColourId, juce::Colours::white);
    title->setJustificationType(juce::Justification::left);
    title->setText("LAYERS", juce::dontSendNotification);
    title->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*title);
    sx::setBounds(*title, "4, 1, 95, top + 30");
    title.release();

    for (const TitleButton& spec : titleButtons)
    {
        auto button = std::make_unique<SxImageButton>(spec.name);
        const juce::Image normal = SxKitImages::get().getUIImage(spec.image);
        const juce::Image down = SxKitImages::get().getUIImage(juce::String(spec.image) + "_down");
        sx::setButtonImages(*button, false, true, spec.keepsProportions, normal, 1.0f, noOverlay, normal, 1.0f,
                            noOverlay, down, 1.0f, noOverlay);
        button->setTooltip(spec.tooltip);
        button->addListener(this);
        const juce::String name(spec.name);
        if (name == "addSubLayerButton")
        {
            // Kept with its layout, never added: the panel owns it.
            sx::setBounds(*button, spec.bounds);
            addSubLayerButton = std::move(button);
            continue;
        }
        addAndMakeVisible(*button);
        sx::setBounds(*button, spec.bounds);
        juce::ImageButton*& member = name == "addLayerButton"      ? addLayerButton
                                     : name == "removeLayerButton" ? removeLayerButton
                                                                   : duplicateLayerButton;
        member = button.release();
    }

    auto rowsBackground = std::make_unique<SxColorComponent>();
    rowsBackground->setName("layerColorComponent");
    rowsBackground->setColor(packColor(255, 77, 77, 77));
    rowsBackground->setOpaque(true);
    addAndMakeVisible(*rowsBackground);
    sx::setBounds(*rowsBackground, "1, titleBar.bottom, parent.width-1, parent.height-1");
    rowsBackground.release();

    rowContainer = new SxComponent("layerContainer");
    rowContainer->setComponentID("layerContainer");
    rowContainer->setSize(getWidth(), 1000);

    rowScroller = new SxScroller("ImageListScroller");
    rowScroller->setComponentID("scrollerComponent");
    rowScroller->dragsHorizontally = false;
    addAndMakeVisible(rowScroller);
    sx::setBounds(*rowScroller, "1, titleBar.bottom, parent.width-1, parent.height-1");
    rowScroller->setScrollBarsShown(true, false);
    rowScroller->setScrollBarThickness(10);
    rowScroller->setViewedComponent(rowContainer, true);
    rowScroller->addMouseListener(this, true);
}

void LayerController::layoutRows()
{
    // Rows do not outlive this: a gesture that was running forgets its row.
    shadowHolder.reset();
    draggedItem = nullptr;
    isDragging = false;
    dragArmed = false;
    layerItems.clear();
    if (rowContainer != nullptr)
        deleteChildrenLastFirst(*rowContainer);
    if (layerManager == nullptr || rowScroller == nullptr)
        return;

    int y = 0;
    for (int i = layerManager->getNumLayers() - 1; i >= 1; --i)
    {
        std::unique_ptr<LayerItemView> view = layerManager->getLayer(i)->createLayerItem();
        auto* row = dynamic_cast<LayerItem*>(view.get());
        if (row == nullptr)
            continue;
        view.release();
        row->panel = this;
        row->setName(juce::String::formatted("Layer%d", i - 1));
        rowContainer->addAndMakeVisible(row);
        sx::setBounds(*row,
                      "0, " + juce::String(y) + ", left + parent.width, top + " + juce::String(row->getTotalHeight()));
        row->buildUI();
        row->update();
        layerItems.insert(layerItems.begin(), row);
        y += row->getTotalHeight() + 1;
    }
    fitRowContainer(y);
    updateRemoveButton();
    updateAddButtons();
    if (layerManager->getNumLayers() > 1)
        scrollToSelectedItem();
    else
        rowScroller->setViewPosition(0, 0);
}

int LayerController::rowsTotalHeight() const
{
    int total = 0;
    for (const LayerItem* row : layerItems)
        total += row->getTotalHeight() + 1;
    return total;
}

void LayerController::fitRowContainer(int total)
{
    if (total < rowScroller->getHeight())
    {
        sx::setBounds(*rowContainer, "0, 0, left + parent.width, top + parent.height");
        return;
    }
    rowContainer->setPositioner(nullptr);
    rowContainer->setSize(rowScroller->getWidth(), total);
}

void LayerController::resized()
{
    if (rowScroller == nullptr)
        return;
    fitRowContainer(rowsTotalHeight());
}

void LayerController::updateAddButtons()
{
    if (maxLayerCount >= 0 && addLayerButton != nullptr)
        addLayerButton->setEnabled(!isFull());
}

void LayerController::updateRemoveButton()
{
    if (removeLayerButton == nullptr)
        return;
    bool enabled = true;
    for (const LayerItem* row : layerItems)
    {
        if (!row->getLayer().isSelected())
            continue;
        enabled = !row->getLayer().isBackgroundLayer();
        if (enabled)
            break;
    }
    removeLayerButton->setEnabled(enabled);
}

void LayerController::updateRows() const
{
    for (LayerItem* row : layerItems)
        row->update();
}

void LayerController::tellDelegate(Layer* layer) const
{
    if (panelDelegate != nullptr)
        panelDelegate->layerSelected(layer);
}

LayerItem* LayerController::getCurrentItem() const
{
    for (LayerItem* row : layerItems)
    {
        for (SubLayerItem* subRow : row->getSubItems())
            if (subRow->getSubLayer().isSelected())
                return subRow;
        if (row->getLayer().isSelected())
            return row;
    }
    return nullptr;
}

LayerItem* LayerController::firstSelectedRow() const
{
    for (LayerItem* row : layerItems)
        if (row->getLayer().isSelected())
            return row;
    return nullptr;
}

LayerItem* LayerController::rowOfSelection() const
{
    for (LayerItem* row : layerItems)
        if (row->getLayer().isSelected() || row->hasSelectedSubLayer())
            return row;
    return nullptr;
}

bool LayerController::isSoleSelection(const Layer& layer) const
{
    if (!layer.isSelected())
        return false;
    for (const Layer* entry : layerManager->getLayers())
    {
        if (entry != &layer && entry->isSelected())
            return false;
        for (const Layer* subLayer : entry->getSubLayers())
            if (subLayer != &layer && subLayer->isSelected())
                return false;
    }
    return true;
}

LayerItem* LayerController::findItem(const Layer* layer) const
{
    for (LayerItem* row : layerItems)
        if (&row->getLayer() == layer)
            return row;
    return nullptr;
}

int LayerController::indexOf(const LayerItem* row) const
{
    const auto found = std::find(layerItems.begin(), layerItems.end(), row);
    return found == layerItems.end() ? -1 : (int)(found - layerItems.begin());
}

void LayerController::selectItem(LayerItem* row, bool addToSelection, bool keepScroll)
{
    if (layerManager == nullptr)
        return;
    if (row == nullptr)
    {
        // The remove button keeps its state here too: with nothing selected it removes nothing.
        layerManager->selectLayer(nullptr, true);
        tellDelegate(nullptr);
        updateRows();
        return;
    }
    Layer& layer = row->getLayer();
    if (addToSelection)
    {
        if (layer.isSelected())
            layerManager->setLayerSelected(&layer, false);
        else
            layerManager->selectLayer(&layer, false);
        const std::vector<Layer*> selected = layerManager->getSelectedLayers();
        tellDelegate(selected.size() == 1 ? selected.front() : nullptr);
        // The remove button keeps its state until the next plain click or rebuild.
        updateRows();
    }
    else
    {
        if (isSoleSelection(layer))
            return;
        layerManager->selectLayer(&layer, true);
        tellDelegate(&layer);
        updateRows();
        if (removeLayerButton != nullptr)
            removeLayerButton->setEnabled(!row->isBackgroundRow);
    }
    tellListeners(&layer);
    if (!keepScroll)
        scrollToSelectedItem();
}

void LayerController::selectItemForLayer(Layer* layer, bool addToSelection)
{
    if (layer == nullptr)
        selectItem(nullptr, false, false);
    else if (LayerItem* row = findItem(layer))
        selectItem(row, addToSelection, false);
}

void LayerController::selectAllItems()
{
    if (layerManager == nullptr)
        return;
    for (LayerItem* row : layerItems)
    {
        layerManager->selectLayer(&row->getLayer(), false);
        tellDelegate(nullptr);
    }
    // The remove button keeps its state until the next plain click or rebuild.
    updateRows();
    tellListeners(layerItems.empty() ? nullptr : &layerItems.front()->getLayer());
}

void LayerController::addSelectionListener(LayerSelectionListener* listener)
{
    removeSelectionListener(listener);
    selectionListeners.push_back(listener);
}

void LayerController::removeSelectionListener(LayerSelectionListener* listener)
{
    const auto found = std::find(selectionListeners.begin(), selectionListeners.end(), listener);
    if (found != selectionListeners.end())
        selectionListeners.erase(found);
}

void LayerController::tellListeners(Layer* layer) const
{
    // A listener may take itself out while it is told.
    const std::vector<LayerSelectionListener*> listeners = selectionListeners;
    for (LayerSelectionListener* listener : listeners)
        listener->layerChosen(layer);
}

void LayerController::scrollToSelectedItem()
{
    if (rowScroller == nullptr)
        return;
    const LayerItem* row = firstSelectedRow();
    const int height = row != nullptr ? row->getHeight() : 0;
    const int centre = row != nullptr ? row->getY() + height / 2 : 0;
    const juce::Rectangle<int> visible = rowScroller->getViewArea();
    if (centre < visible.getY() || centre > visible.getBottom())
        rowScroller->setViewPosition(0, height / 2 + centre - getHeight() / 2);
}

void LayerController::animateItemsIntoPlace()
{
    int y = 0;
    for (auto it = layerItems.rbegin(); it != layerItems.rend(); ++it)
    {
        LayerItem* row = *it;
        row->layoutSubLayerItems();
        row->setPositioner(nullptr);
        easeAnimator.animateComponent(row, { 0, y, row->getWidth(), row->getTotalHeight() }, row->getAlpha(), 150,
                                      false, 0.5, 0.5, 0);
        y += row->getTotalHeight() + 1;
    }
    startTimer(fadeInTimer, 175);
}

bool LayerController::isFull() const
{
    return maxLayerCount >= 0 && (int)layerItems.size() >= maxLayerCount;
}

void LayerController::timerCallback(int timerId)
{
    stopTimer(timerId);
    switch (timerId)
    {
    case armDragTimer:
        dragArmed = true;
        break;
    case fadeInTimer:
        for (LayerItem* row : layerItems)
            easeAnimator.fadeIn(row, 150);
        break;
    case reorderDoneTimer:
        if (layerManager == nullptr)
            break;
        // The undo step is taken before the render starts: none is taken while one runs.
        layerOwner::saveUndoState();
        if (lowestMovedIndex != 0)
        {
            if (Layer* from = layerManager->getLayer(lowestMovedIndex + 1))
                layerManager->invalidateLayersFrom(from, true);
        }
        else
        {
            layerManager->setAllNeedRender();
            layerManager->sendChangeNotification(nullptr);
        }
        break;
    default:
        break;
    }
}
