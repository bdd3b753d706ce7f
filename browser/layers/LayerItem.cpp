#include "LayerItem.h"

#include "Layer.h"
#include "LayerController.h"
#include "LayerManager.h"
#include "LayerOwner.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

namespace
{
    const juce::Colour itemNoOverlay = juce::Colours::transparentBlack;
    const juce::Colour highlight(142, 210, 219);
    const juce::Colour clear = juce::Colours::white.withAlpha(0.0f);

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
    deleteChildrenLastFirst(*this);
}

void LayerCenterItem::buildUI()
{
    auto pill = std::make_unique<SxImageComponent>(juce::String());
    sx::setBounds(*pill, "0, 0, left + parent.width, top + parent.height");
    pill->setImage(layerImage("layer_name_bkgnd"), juce::RectanglePlacement::stretchToFit);
    pill->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*pill.release());

    label = new SxLabel(juce::String(), juce::String());
    label->setText(text, juce::dontSendNotification);
    sx::setBounds(*label, "3, -1, left + 95, top + 22");
    label->addListener(this);
    addAndMakeVisible(label);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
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
    if (ownerItem == nullptr || ownerItem->isMovedFlag || ownerItem->getLayer().isSelected() ||
        ownerItem->panel == nullptr)
        return;
    ownerItem->panel->selectItem(ownerItem, false, false);
}

void LayerCenterItem::labelTextChanged(juce::Label* changed)
{
    callback.nameChanged(changed->getText());
}

LayerItem::LayerItem(Layer& shownLayer)
    : SxComponent(juce::String()), isBackgroundRow(shownLayer.isBackgroundLayer()), layer(shownLayer)
{
    setWantsKeyboardFocus(true);
}

LayerItem::~LayerItem()
{
    deleteChildrenLastFirst(*this);
}

void LayerItem::buildUI()
{
    backgroundImage = new SxImageComponent(juce::String());
    addAndMakeVisible(backgroundImage);
    sx::setBounds(*backgroundImage, "0, 0, left + parent.width, top + " + juce::String(baseHeight));

    centreItem = new LayerCenterItem(layer.getName(), *this);
    centreItem->buildUI();
    centreItem->setSize(100, 20);
    addAndMakeVisible(centreItem);
    centreItem->setCentrePosition(130, 22);
    centreItem->ownerItem = this;

    showsSelected = layer.isSelected();
    backgroundImage->setImage(getBackgroundImageFor(showsSelected), juce::RectanglePlacement::stretchToFit);
    backgroundImage->setInterceptsMouseClicks(false, false);

    if (layer.isOpacityAdjustable())
    {
        opacitySlider = new SxSliderBase("layerOpacitySlider");
        opacitySlider->setChangeNotificationOnlyOnRelease(true);
        opacitySlider->setLookAndFeel(&getSharedSliderLookAndFeel());
        addAndMakeVisible(opacitySlider);
        opacitySlider->setBounds(192, 15, 33, 14);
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
    showVisibility();
    visibilityCheckbox->addListener(this);
    if (layer.isAlwaysVisible())
        hideVisibilityToggle();
}

juce::Image LayerItem::getBackgroundImageFor(bool selected)
{
    return layerImage(selected ? "layer_layer_selected" : "layer_layer_inactive");
}

void LayerItem::showVisibility()
{
    const juce::Image shown = layerImage("layer_show");
    const juce::Image hidden = layerImage("layer_hide");
    const juce::Image& normal = layer.isVisible() ? shown : hidden;
    const juce::Image& down = layer.isVisible() ? hidden : shown;
    sx::setButtonImages(*visibilityCheckbox, false, true, true, normal, 1.0f, itemNoOverlay, normal, 1.0f,
                        itemNoOverlay, down, 1.0f, itemNoOverlay);
    visibilityCheckbox->repaint();
}

void LayerItem::update()
{
    if (visibilityCheckbox == nullptr)
        return;
    showVisibility();
    const bool selected = layer.isSelected();
    if (selected != showsSelected)
    {
        showsSelected = selected;
        backgroundImage->setImage(getBackgroundImageFor(selected), juce::RectanglePlacement::stretchToFit);
    }
    centreItem->getLabel()->setEditable(selected, false, false);
}

void LayerItem::hideVisibilityToggle()
{
    if (visibilityCheckbox != nullptr)
        visibilityCheckbox->setVisible(false);
}

void LayerItem::controlChanged(juce::Component* sender)
{
    if (sender == nullptr)
        return;
    if (sender == visibilityCheckbox)
    {
        layer.setVisible(!layer.isVisible());
        LayerManager* own = layer.getManager();
        const bool aboveRenders = own != nullptr && own->invalidateLayersAbove(&layer, false);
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
