/*
 * Builds the rows that show layers and their sub-layers, and carries clicks and edits on them back
 * to the layers. buildUI creates a row's children as raw pointers and must run before the rest is
 * useful; update then re-reads visibility and selection and passes down to the sub-rows. Clicks go
 * to the panel's selectItem, button and slider changes meet in controlChanged, and name edits
 * travel from the label through the name callback to the layer. The sub-row list and the layer's
 * sub-layer list must keep the same order, since drag, insert and layout steps use positions in
 * one as positions in the other.
 */
#include "LayerItem.h"

#include "Layer.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerOwner.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SubLayer.h"

namespace
{
    const juce::Colour itemNoOverlay = juce::Colours::transparentBlack;
    const juce::Colour highlight(142, 210, 219);
    const juce::Colour clear = juce::Colours::white.withAlpha(0.0f);
    const juce::Colour subLayerNameGrey(52, 52, 52);
    constexpr int slideMilliseconds = 150;

    juce::Image layerImage(const juce::String& name)
    {
        return SxKitImages::get().getUIImage(name);
    }
} // namespace

LayerCenterItem::LayerCenterItem(const juce::String& shownText, LayerCenterItemCallback& nameCallback)
    : SxComponent(juce::String()), callback(nameCallback), text(shownText)
{
}

LayerCenterItem::~LayerCenterItem()
{
    // JUCE does not delete child components by itself, so the children created in buildUI are
    // deleted here.
    deleteChildrenLastFirst(*this);
}

void LayerCenterItem::buildUI()
{
    auto pill = std::make_unique<SxImageComponent>(juce::String());
    sx::setBounds(*pill, "0, 0, left + parent.width, top + parent.height");
    pill->setImage(layerImage("layer_name_bkgnd"), juce::RectanglePlacement::stretchToFit);
    // The pill lets clicks through, so they reach this item's mouseUp.
    pill->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*pill.release());

    label = new SxLabel(juce::String(), juce::String());
    label->setText(text, juce::dontSendNotification);
    sx::setBounds(*label, "3, -1, left + 95, top + 22");
    label->addListener(this);
    addAndMakeVisible(label);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    // The label covers most of the item and would keep its own clicks; listening to it and its
    // children brings them to mouseUp as well.
    label->addMouseListener(this, true);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setColour(juce::Label::backgroundColourId, clear);
    label->setColour(juce::Label::outlineColourId, clear);
    label->setColour(juce::TextEditor::backgroundColourId, clear);
    label->setColour(juce::TextEditor::focusedOutlineColourId, clear);
    label->setColour(juce::TextEditor::shadowColourId, clear);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    label->setColour(juce::CaretComponent::caretColourId, juce::Colours::white);
    label->setColour(juce::TextEditor::highlightColourId, highlight);
}

void LayerCenterItem::mouseUp(const juce::MouseEvent&)
{
    // A selected layer is left alone so that the click can start editing the name. The null test
    // on ownerItem must come first, because placeCentreItem sets it only after buildUI.
    if (ownerItem == nullptr || ownerItem->isMovedFlag || ownerItem->getLayer().isSelected() ||
        ownerItem->panel == nullptr)
        return;
    ownerItem->panel->selectItem(ownerItem, false, false);
}

void LayerCenterItem::labelTextChanged(juce::Label* changed)
{
    callback.nameChanged(changed->getText());
}

// Replaces the base version without calling it. The label gets no listener for text changes, so
// nothing here reaches nameChanged.
void SubLayerCenterItem::buildUI()
{
    label = new SxLabel(juce::String(), juce::String());
    label->setText(text, juce::dontSendNotification);
    sx::setBounds(*label, "0, 0, left + 95, top + 20");
    addAndMakeVisible(label);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, subLayerNameGrey);
    label->addMouseListener(this, true);
}

void SubLayerCenterItem::mouseUp(const juce::MouseEvent&)
{
    if (ownerItem == nullptr || ownerItem->getLayer().isSelected() || ownerItem->panel == nullptr)
        return;
    ownerItem->panel->selectItem(ownerItem, false, false);
}

// isBackgroundRow is declared before layer and so initialised first, which is why it reads the
// parameter and not the member.
LayerItem::LayerItem(Layer& shownLayer)
    : SxComponent(juce::String()), isBackgroundRow(shownLayer.isBackgroundLayer()), layer(shownLayer)
{
    setWantsKeyboardFocus(true);
}

LayerItem::~LayerItem()
{
    // The timer callback walks subItems, so it must be stopped before the rows are deleted.
    stopTimer(fadeInTimer);
    deleteChildrenLastFirst(*this);
}

int LayerItem::getTotalHeight() const
{
    // With three sub-layers an expanded row is 41 + 3 * 26 = 119 px high, a collapsed one 41.
    return layer.areSubLayersExpanded() ? baseHeight + subRowHeight * getNumSubLayers() : baseHeight;
}

int LayerItem::getNumSubLayers() const
{
    // Counts the layer's list, not subItems, so addSubLayer gets the grown height before the new
    // row exists.
    return (int)layer.getSubLayers().size();
}

bool LayerItem::hasSelectedSubLayer() const
{
    for (const SubLayerItem* subRow : subItems)
        if (subRow->getSubLayer().isSelected())
            return true;
    return false;
}

void LayerItem::buildUI()
{
    // Added first, so it lies behind the children that follow.
    backgroundImage = new SxImageComponent(juce::String());
    addAndMakeVisible(backgroundImage);
    sx::setBounds(*backgroundImage, "0, 0, left + parent.width, top + " + juce::String(baseHeight));

    placeCentreItem(new LayerCenterItem(layer.getName(), *this), 22);

    // Remembers which background is shown, so that update changes the image only when the
    // selection has changed.
    showsSelected = layer.isSelected();
    backgroundImage->setImage(getBackgroundImageFor(showsSelected), juce::RectanglePlacement::stretchToFit);
    backgroundImage->setInterceptsMouseClicks(false, false);

    if (layer.isOpacityAdjustable())
    {
        opacitySlider = new SxSliderBase("layerOpacitySlider");
        // A drag reaches controlChanged once, at its end, instead of at every step.
        opacitySlider->setChangeNotificationOnlyOnRelease(true);
        opacitySlider->setLookAndFeel(&getSharedSliderLookAndFeel());
        addAndMakeVisible(opacitySlider);
        opacitySlider->setBounds(192, 15, 33, 14);
        // Set before the value, because the slider fits a value to its current range and steps:
        // 0.456 becomes 0.46.
        opacitySlider->setRange(0.0, 1.0, 0.01);
        opacitySlider->setScrollWheelEnabled(false);
        opacitySlider->setValue(layer.getLayerOpacity(), juce::dontSendNotification);
        opacitySlider->addListener(this);
        opacitySlider->setPopupDisplayEnabled(false, false, nullptr);
        opacitySlider->setSliderStyle(juce::Slider::LinearBar);
        opacitySlider->setTextValueSuffix("%");
        opacitySlider->setColour(juce::Slider::thumbColourId, juce::Colour(65, 65, 65));
        opacitySlider->setColour(juce::Slider::backgroundColourId, juce::Colour(109, 109, 109));
        opacitySlider->setColour(juce::Slider::textBoxTextColourId, juce::Colours::white);
        opacitySlider->setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(109, 109, 109));
        opacitySlider->setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::black);
        opacitySlider->setColour(juce::Slider::textBoxHighlightColourId, highlight);
        opacitySlider->setTooltip("Change the layers opacity click then drag left or right or click in the box "
                                  "then type the number.");
    }

    if (isBackgroundRow)
    {
        padlock = new SxImageComponent(juce::String());
        padlock->setImage(layerImage("layer_lock"), juce::RectanglePlacement::stretchToFit);
        padlock->setBounds(190, 10, 20, 20);
        padlock->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(padlock);
    }

    visibilityCheckbox = new SxImageButton("layerVisibleCheckbox");
    addAndMakeVisible(visibilityCheckbox);
    sx::setBounds(*visibilityCheckbox, "6, 11, left + 20, top + 20");
    showVisibility(layer.isVisible());
    visibilityCheckbox->addListener(this);
    // The toggle is hidden, not left out, because update takes a null toggle as the sign that the
    // row is not built yet.
    if (layer.isAlwaysVisible())
        hideVisibilityToggle();

    // Only the height part is replaced. With two expanded sub-layers a row kept as "0, 50, left +
    // 240, top + 41" ends in "top + 93".
    const juce::StringArray parts = boundsParts();
    if (!parts.isEmpty())
        sx::setBounds(*this, parts[0] + ", " + parts[1] + ", " + parts[2] + ", top + " + juce::String(getTotalHeight()));

    subItemContainer = new SxComponent("ItemLayerContainer");
    fitSubItemContainer();
    addAndMakeVisible(subItemContainer);
    const std::vector<Layer*> subLayers = layer.getSubLayers();
    // Sub-layer 0 goes to the bottom: of three, they start at y 52, 26 and 0, and
    // layoutSubLayerItems then slides them one pixel down.
    for (size_t k = 0; k < subLayers.size(); ++k)
    {
        SubLayerItem* subRow = makeSubRow(*subLayers[k], (int)k);
        sx::setBounds(*subRow, "0, " + juce::String(subRowHeight * (int)(subLayers.size() - 1 - k)) +
                                   ", left + parent.width, top + " + juce::String(subRowHeight));
        // Runs the sub-row's own buildUI, which makes no container or sub-rows, so nesting stops
        // at one level.
        subRow->buildUI();
        subItems.push_back(subRow);
    }
    layoutSubLayerItems();
}

void LayerItem::placeCentreItem(LayerCenterItem* item, int centreY)
{
    centreItem = item;
    centreItem->buildUI();
    // The size must be set before the centre position, which is worked out from it: centreY 22
    // puts the item at x 80 to 180 and y 12 to 32.
    centreItem->setSize(100, 20);
    addAndMakeVisible(centreItem);
    centreItem->setCentrePosition(130, centreY);
    centreItem->ownerItem = this;
}

juce::StringArray LayerItem::boundsParts() const
{
    juce::StringArray parts;
    parts.addTokens(sx::boundsExpression(*this), ",", {});
    parts.trim();
    // A part that itself holds a comma would give more than four pieces. Such a text is dropped
    // whole, and the callers then leave the bounds as they are.
    if (parts.size() != 4)
        parts.clear();
    return parts;
}

void LayerItem::fitSubItemContainer()
{
    // The container starts at y 40 and the first sub-row at 1 inside it, so that row begins at 41,
    // right below the base. The height counts collapsed sub-layers too; they stay unseen because
    // the row clips its children.
    sx::setBounds(*subItemContainer, juce::String::formatted("0, %d, left + parent.width, top + %d", baseHeight - 1,
                                                             subRowHeight * getNumSubLayers()));
}

SubLayerItem* LayerItem::makeSubRow(Layer& subLayer, int number)
{
    // Sets the parent and panel links before the caller runs buildUI. The caller also gives the
    // bounds and the place in subItems; the number goes only into the component's name.
    auto* subRow = new SubLayerItem(subLayer);
    subRow->parentItem = this;
    subRow->panel = panel;
    subRow->setName(juce::String::formatted("SubLayer%d", number));
    subItemContainer->addAndMakeVisible(subRow);
    return subRow;
}

juce::Image LayerItem::getBackgroundImageFor(bool selected)
{
    return layerImage(selected ? "layer_layer_selected" : "layer_layer_inactive");
}

void LayerItem::showVisibility(const juce::Image& normal, const juce::Image& down)
{
    sx::setButtonImages(*visibilityCheckbox, false, true, true, normal, 1.0f, itemNoOverlay, normal, 1.0f,
                        itemNoOverlay, down, 1.0f, itemNoOverlay);
    visibilityCheckbox->repaint();
}

void LayerItem::showVisibility(bool visible)
{
    const juce::Image shown = layerImage("layer_show");
    const juce::Image hidden = layerImage("layer_hide");
    // The pressed image is that of the opposite state, so holding the button down previews what
    // the click will do.
    showVisibility(visible ? shown : hidden, visible ? hidden : shown);
}

void LayerItem::update()
{
    if (visibilityCheckbox == nullptr)
        return;
    showVisibility(layer.isVisible());
    const bool selected = layer.isSelected();
    if (selected != showsSelected)
    {
        showsSelected = selected;
        backgroundImage->setImage(getBackgroundImageFor(selected), juce::RectanglePlacement::stretchToFit);
    }
    // Done even when this row's selection is unchanged, because the sub-rows' toggle images depend
    // on this layer's visibility.
    for (SubLayerItem* subRow : subItems)
        subRow->update();
    // A single click edits while selected, a double click never does, and losing the focus keeps
    // the typed text.
    centreItem->getLabel()->setEditable(selected, false, false);
}

void LayerItem::hideVisibilityToggle()
{
    if (visibilityCheckbox != nullptr)
        visibilityCheckbox->setVisible(false);
}

void LayerItem::controlChanged(juce::Component* sender)
{
    // This also keeps a null sender from matching opacitySlider, which is null on rows without a
    // slider.
    if (sender == nullptr)
        return;
    if (sender == visibilityCheckbox)
    {
        // The flip comes first, because the tests below, the undo step and the notification all
        // work on the new state.
        layer.setVisible(!layer.isVisible());
        LayerManager* own = layer.getManager();
        const bool aboveRenders = own != nullptr && own->invalidateLayersAbove(&layer, false);
        // The busy display is skipped only if nothing above renders and this layer is now hidden
        // or needs no render. Showing a layer that needs a render keeps it.
        if (!aboveRenders && (!layer.isVisible() || !layer.needsRender()) && panel != nullptr &&
            panel->panelDelegate != nullptr)
            panel->panelDelegate->skipBusyOnce();
        // The undo step is taken before the render starts: none is taken while one runs.
        layerOwner::saveUndoState();
        if (panel != nullptr && panel->layerManager != nullptr)
            panel->layerManager->sendChangeNotification(nullptr);
        update();
        return;
    }
    // The opacity is stored first; the slider's change then goes on to the layer like any other
    // sender's.
    if (sender == opacitySlider)
        layer.setLayerOpacity((float)opacitySlider->getValue());
    layer.controlChanged(sender);
}

void LayerItem::nameChanged(const juce::String& text)
{
    layer.setLayerName(text);
}

void LayerItem::mouseUp(const juce::MouseEvent& e)
{
    if (!isMovedFlag && panel != nullptr)
        panel->selectItem(this, e.mods.isCommandDown(), true);
}

int LayerItem::indexOfSubItem(const SubLayerItem* subRow) const
{
    const auto found = std::find(subItems.begin(), subItems.end(), subRow);
    return found == subItems.end() ? -1 : (int)(found - subItems.begin());
}

void LayerItem::slideSubRow(SubLayerItem& subRow, int y, float alpha)
{
    // Only y and alpha are animated; x stays 0 and the size is kept.
    animator.animateComponent(&subRow, { 0, y, subRow.getWidth(), subRow.getHeight() }, alpha, slideMilliseconds,
                              false, 0.5, 0.5, 0);
}

// Three sub-rows go to y 53, 27 and 1 for indexes 0, 1 and 2. Each keeps its alpha, and the fade
// follows after 175 ms, when the 150 ms slides have had time to finish. Another call restarts that
// wait.
void LayerItem::layoutSubLayerItems()
{
    int y = 1;
    for (auto it = subItems.rbegin(); it != subItems.rend(); ++it, y += subRowHeight)
        slideSubRow(**it, y, (*it)->getAlpha());
    if (!subItems.empty())
        startTimer(fadeInTimer, 175);
}

void LayerItem::timerCallback(int timerId)
{
    // JUCE timers repeat until stopped, so this makes the fade run once.
    stopTimer(timerId);
    if (timerId == fadeInTimer)
        for (SubLayerItem* subRow : subItems)
            animator.fadeIn(subRow, slideMilliseconds);
}

SubLayerItem* LayerItem::addSubLayer(std::unique_ptr<Layer> subLayer, int index)
{
    // No container means buildUI has not made one, as on a sub-row. The sub-layer passed in is
    // then destroyed on return.
    if (subLayer == nullptr || subItemContainer == nullptr)
        return nullptr;
    // Taken before the move below empties the pointer.
    Layer& added = *subLayer;
    added.setParentLayer(&layer);
    added.setCallback(layer.getCallback());
    // With three sub-layers, -1 and 7 both give 3 (on top) and -5 gives 0. Place 0 is inserted
    // after entry -1, that is, at the front.
    const int place = index == -1 ? getNumSubLayers() : juce::jlimit(0, getNumSubLayers(), index);
    // The engine inserts after the entry it is given.
    layer.insertSubLayer(std::move(subLayer), place - 1);

    // Uses the present y rather than the kept one, so a row that has moved away from its bounds
    // text does not jump when it grows.
    const juce::StringArray parts = boundsParts();
    if (!parts.isEmpty())
        sx::setBounds(*this, parts[0] + ", " + juce::String(getY()) + ", " + parts[2] + ", top + " +
                                 juce::String(getTotalHeight()));
    SubLayerItem* subRow = makeSubRow(added, getNumSubLayers() - 1);
    sx::setBounds(*subRow, "0, 0, left + parent.width, top + " + juce::String(subRowHeight));
    subRow->buildUI();
    // The limit keeps the iterator inside subItems should it hold fewer entries than the layer.
    subItems.insert(subItems.begin() + juce::jmin(place, (int)subItems.size()), subRow);
    fitSubItemContainer();
    layoutSubLayerItems();
    if (panel != nullptr)
        panel->animateItemsIntoPlace();
    return subRow;
}

void LayerItem::moveSubLayerItem(int index, SubLayerItem* subRow)
{
    const int from = indexOfSubItem(subRow);
    if (from < 0 || index == from)
        return;
    // The pointer keeps the sub-layer alive between removal and insertion; the row holds a
    // reference to it throughout.
    std::unique_ptr<Layer> taken = layer.removeSubLayer(&subRow->getSubLayer());
    subItems.erase(subItems.begin() + from);
    // The sub-layer list keeps the sub-rows' order, so the rows and the layer agree after every step.
    const int place = juce::jlimit(0, (int)subItems.size(), index);
    // The index counts in the list without the moved row: moving A to 2 in A, B, C, D leaves B, C,
    // D and then gives B, C, A, D.
    subItems.insert(subItems.begin() + place, subRow);
    layer.insertSubLayer(std::move(taken), place - 1);

    // y advances past the moved row too, which leaves its slot open between the others.
    int y = 1;
    for (auto it = subItems.rbegin(); it != subItems.rend(); ++it, y += subRowHeight)
        if (*it != subRow)
            slideSubRow(**it, y, 1.0f);
}

// Compares with the fixed slots, not with where the rows are now, as they may still be sliding.
// For three rows the slot centres are 14, 40 and 66 for indexes 2, 1 and 0; a sub-row at y 30 has
// its centre at 43 and gets index 1. On a tie the upper slot wins, being tested first.
int LayerItem::findSubLayerDropIndex(const SubLayerItem& subRow) const
{
    int best = indexOfSubItem(&subRow);
    int bestDistance = 10000;
    const int centre = subRow.getY() + subRow.getHeight() / 2;
    int slotY = 0;
    for (int i = (int)subItems.size() - 1; i >= 0; --i, slotY += subRowHeight)
    {
        const int distance = std::abs(centre - (slotY + subItems[(size_t)i]->getHeight() / 2 + 1));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The layer's own list is not touched, so the caller must bring it back in step with subItems.
int LayerItem::takeSubItem(const SubLayerItem* subRow)
{
    const int index = indexOfSubItem(subRow);
    if (index >= 0)
        subItems.erase(subItems.begin() + index);
    return index;
}

// The base class gets the same layer, so inherited methods that read layer work on the sub-layer.
SubLayerItem::SubLayerItem(Layer& shownSubLayer) : LayerItem(shownSubLayer), subLayer(shownSubLayer)
{
}

void SubLayerItem::buildUI()
{
    backgroundImage = new SxImageComponent(juce::String());
    sx::setBounds(*backgroundImage, "0, 0, left + parent.width, top + " + juce::String(subRowHeight));
    addAndMakeVisible(backgroundImage);
    backgroundImage->setImage(layerImage(subLayer.isSelected() ? "sublayer_fx_selected" : "sublayer_fx_inactive"),
                              juce::RectanglePlacement::stretchToFit);

    placeCentreItem(new SubLayerCenterItem(subLayer.getName(), *this), 14);

    visibilityCheckbox = new SxImageButton("layerVisibleCheckbox");
    addAndMakeVisible(visibilityCheckbox);
    sx::setBounds(*visibilityCheckbox, "43, 3, left + 20, top + 20");
    visibilityCheckbox->setTooltip("Click to hide or show the chosen layer");
    showVisibility(subLayer.isVisible());
    visibilityCheckbox->addListener(this);
}

void SubLayerItem::update()
{
    if (visibilityCheckbox == nullptr)
        return;
    // Under a hidden parent a shown sub-layer is drawn dimmed: it shows nothing either.
    const bool parentVisible = parentItem == nullptr || parentItem->getLayer().isVisible();
    const juce::Image shown = layerImage(parentVisible ? "layer_show" : "layer_dim");
    const juce::Image hidden = layerImage("layer_hide");
    const bool visible = subLayer.isVisible();
    // For a hidden sub-layer the pressed image is the dimmed one if the parent is hidden too.
    showVisibility(visible ? shown : hidden, visible ? hidden : shown);
    backgroundImage->setImage(layerImage(subLayer.isSelected() ? "sublayer_fx_selected" : "sublayer_fx_inactive"),
                              juce::RectanglePlacement::stretchToFit);
}

void SubLayerItem::controlChanged(juce::Component* sender)
{
    // Only the toggle is handled here; the base class ignores null and sends other controls to the
    // layer.
    if (sender == nullptr || sender != visibilityCheckbox)
    {
        LayerItem::controlChanged(sender);
        return;
    }
    subLayer.setVisible(!subLayer.isVisible());
    // The constructor accepts any Layer, so the refresh runs only if this one really is a
    // SubLayer.
    if (auto* refreshed = dynamic_cast<SubLayer*>(&subLayer))
        refreshed->refreshSubLayer();
    update();
}

// Runs on press and again on release, unless the panel has set isMovedFlag in between; it never
// extends the selection.
void SubLayerItem::selectThis()
{
    if (!isMovedFlag && panel != nullptr)
        panel->selectItem(this, false, false);
}

void SubLayerItem::mouseDown(const juce::MouseEvent&)
{
    selectThis();
}

void SubLayerItem::mouseUp(const juce::MouseEvent&)
{
    selectThis();
}
