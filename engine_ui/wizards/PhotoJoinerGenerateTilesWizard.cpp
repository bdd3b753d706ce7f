/*
 * Connects a tile panel to an auto-tile block and turns user actions into regeneration requests.
 * setAutoTileData leads to createPopover, which binds sliders by pointer to the block's floats, so
 * slider values need no copying; colours and list choices have no such pointer and are copied by
 * the handlers. controlChanged and imageListItemChosen identify the sender, change the block where
 * needed and end in regenerate. The derived wizards replace single steps and use dynamic_cast to
 * reach the fields that only their own block type has. The block must outlive the bindings, or
 * detach must run first.
 */
#include "PhotoJoinerGenerateTilesWizard.h"

#include "GenericImageList.h"
#include "ImageChooser.h"
#include "PhotoJoinerAutoTileData.h"
#include "PhotoStripsAutoTileData.h"
#include "PhotoTileAutoTileData.h"
#include "ResourcePack.h"
#include "SeededRandom.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxKeys.h"
#include "SxSlider.h"
#include "TileWizardPanels.h"
#include "ToolCallbacks.h"

PhotoJoinerGenerateTilesWizard::PhotoJoinerGenerateTilesWizard(PhotoJoinerGenerateTilesDelegate* wizardDelegate)
    : SxComponent({}), delegate(wizardDelegate),
      itemNames([](const juce::String& group) { return getResourcePackItemNames(group, false); })
{
}

PhotoJoinerGenerateTilesWizard::~PhotoJoinerGenerateTilesWizard()
{
    // createPopover released the panel from its unique_ptr, so it is deleted here with the
    // wizard's other children.
    deleteChildrenLastFirst(*this);
}

// A null block still makes the panel but skips the binding, and pointers bound earlier stay in the
// sliders; detach is what clears them.
void PhotoJoinerGenerateTilesWizard::setAutoTileData(PhotoJoinerAutoTileData* block)
{
    autoTileData = block;
    // Has to come before createPopover, whose bounds are given in terms of this component's width
    // and height.
    sx::setBounds(*this, "0, 0, 253, parent.height");
    createPopover();
}

void PhotoJoinerGenerateTilesWizard::createPopover()
{
    if (popover == nullptr)
    {
        // From here on the component tree holds the panel, and the raw pointer merely refers to
        // it. createPanel is virtual, so this cannot move into the constructor, where a derived
        // version would not be called.
        popover = createPanel().release();
        popover->uiCallback = this;
        addAndMakeVisible(popover);
    }
    sx::setBounds(*popover, "0,0, parent.width, parent.height");
    sx::setBounds(popover->getMainTab(), "0,0, parent.width, parent.height");
    if (autoTileData != nullptr)
    {
        // tileRatio is the list index itself, as imageListItemChosen stores it, so it goes back
        // without conversion.
        if (GenericImageList* aspect = popover->findList("aspectImageList"))
            aspect->setSelectedIndex(autoTileData->tileRatio);
        bindControls(*autoTileData);
        showPickerColour("paperFadeColorPicker", autoTileData->paperFadeColor);
        selectLists(*autoTileData);
    }
    // Comes after the binding so that the panel shows the values of the block just bound.
    popover->update();
}

// With both pointers null, controlChanged and imageListItemChosen return at once and regenerate
// does nothing. May be called before a panel exists, and more than once.
void PhotoJoinerGenerateTilesWizard::detach()
{
    delegate = nullptr;
    autoTileData = nullptr;
    if (popover == nullptr)
        return;
    // Walks the whole panel instead of a list of names, so sliders bound by derived wizards are
    // released too.
    juce::Array<juce::Component*> controls;
    sx::collectDescendants(*popover, controls);
    for (juce::Component* control : controls)
        if (auto* slider = dynamic_cast<SxSlider*>(control))
            slider->innerSlider->boundFloat = nullptr;
}

std::unique_ptr<TileWizardPanel> PhotoJoinerGenerateTilesWizard::createPanel() const
{
    return std::make_unique<PhotoJoinerGenerateTilesWizardPopoverUI>();
}

// Needs an existing panel, since popover is used unchecked; createPopover makes it before calling
// bindControls. The slider keeps the address, not a copy of the value.
void PhotoJoinerGenerateTilesWizard::bindSlider(const juce::String& name, float* field)
{
    if (auto* slider = dynamic_cast<SxSlider*>(popover->findControl(name)))
        slider->innerSlider->boundFloat = field;
}

PackedColor PhotoJoinerGenerateTilesWizard::pickerColour(const juce::String& name) const
{
    auto* picker = dynamic_cast<SxColorPicker*>(popover->findControl(name));
    return picker != nullptr ? picker->getColor() : opaqueWhite;
}

void PhotoJoinerGenerateTilesWizard::showPickerColour(const juce::String& name, PackedColor colour)
{
    if (auto* picker = dynamic_cast<SxColorPicker*>(popover->findControl(name)))
        picker->setColor(colour);
}

// Overrides call this first and then add their own fields. A name the panel lacks is skipped,
// which lets one table serve panels with different sets of sliders.
void PhotoJoinerGenerateTilesWizard::bindControls(PhotoJoinerAutoTileData& block)
{
    // Names and fields do not always match: "sizeShiftSliderPro" drives tileSizeShift, while
    // "sizeChangeSliderPro" drives imageShift.
    const std::pair<const char*, float*> bindings[] = {
        { "photoSizeSlider", &block.tileSize },
        { "sizeShiftSliderPro", &block.tileSizeShift },
        { "extraTilesSlider", &block.extraTiles },
        { "seedSliderPro", &block.seed },
        { "rotationSliderPro", &block.tileRotation },
        { "variationSliderPro", &block.imageVariation },
        { "colorSliderPro", &block.colorVariation },
        { "saturateShiftSlider", &block.saturateShift },
        { "sizeChangeSliderPro", &block.imageShift },
        { "curlSlider", &block.curl },
        { "photoShiftSlider", &block.photoShift },
        { "paperTextureSlider", &block.paperTexture },
        { "paperTextureScaleSlider", &block.paperTextureScale },
        { "grainSlider", &block.grain },
        { "paperFadeSlider", &block.paperFade },
    };
    for (const auto& [name, field] : bindings)
        bindSlider(name, field);
}

void PhotoJoinerGenerateTilesWizard::selectLists(const PhotoJoinerAutoTileData& block)
{
    if (GenericImageList* shapes = popover->findList("shapeImageList"))
        shapes->selectByName(block.tileShape);
}

// Makes two random draws, first for extraTiles and then for the seed. Halving the first keeps the
// extra tiles moderate: a draw of 0.6 gives 0.3. Tile size, tile ratio, shape and texture scale
// are kept.
void PhotoJoinerGenerateTilesWizard::resetVariation(PhotoJoinerAutoTileData& block)
{
    block.extraTiles = systemRandomFloat() * 0.5f;
    freshVariation(block);
    block.photoShift = 0.0f;
    block.curl = 0.1f;
    block.paperTexture = 0.1f;
    block.grain = 0.4f;
    block.paperFade = 0.15f;
    block.paperFadeColor = opaqueWhite;
}

// Removes size shift, image shift, rotation and photo shift, but leaves exposure, colour, curl and
// paper settings alone.
void PhotoJoinerGenerateTilesWizard::applyGrid(PhotoJoinerAutoTileData& block)
{
    block.seed = systemRandomFloat();
    block.extraTiles = 0.9f;
    block.tileSizeShift = block.imageShift = block.tileRotation = block.photoShift = 0.0f;
}

void PhotoJoinerGenerateTilesWizard::applyShapePreset(PhotoJoinerAutoTileData& block)
{
    block.extraTiles = 0.8f;
    block.tileSize = 0.05f;
}

// Leaves extraTiles, photoShift and the centre pull to the calling reset, because the tile effects
// treat them differently.
void PhotoJoinerGenerateTilesWizard::freshVariation(PhotoJoinerAutoTileData& block)
{
    block.seed = systemRandomFloat();
    block.tileSizeShift = block.imageVariation = block.colorVariation = block.saturateShift = 0.0f;
    block.imageShift = block.tileRotation = 0.0f;
}

// The result does not steer controlChanged, which regenerates after either answer.
bool PhotoJoinerGenerateTilesWizard::handleOwnControl(juce::Component&, PhotoJoinerAutoTileData&)
{
    return false;
}

juce::String PhotoJoinerGenerateTilesWizard::shapeName(int index) const
{
    const juce::StringArray names = itemNames("Shapes");
    // The range check also covers -1: with five names, indexes 0 to 4 give a name, while -1 and 5
    // give an empty string.
    return juce::isPositiveAndBelow(index, names.size()) ? names[index] : juce::String();
}

void PhotoJoinerGenerateTilesWizard::regenerate(bool apply)
{
    if (delegate != nullptr)
        delegate->regenerateTiles(apply);
}

// Serves buttons as well, through buttonClicked. A plain slider matches none of the names below
// and falls through to the regeneration, its value being in the block already.
void PhotoJoinerGenerateTilesWizard::controlChanged(juce::Component* sender)
{
    if (sender == nullptr || autoTileData == nullptr)
        return;
    PhotoJoinerAutoTileData& block = *autoTileData;
    const juce::String name = sender->getName();
    if (name == "secondImageButton")
    {
        chooseSecondImage();
        return;
    }
    if (name == "applyButton")
    {
        // Takes the picker's current colour before the final generation, then returns so that no
        // second, non-applying request follows.
        block.paperFadeColor = pickerColour("paperFadeColorPicker");
        regenerate(true);
        return;
    }
    if (name == "paperFadeColorPicker")
        block.paperFadeColor = pickerColour("paperFadeColorPicker");
    else if (name == "resetImageButton" || name == "gridImageButton")
    {
        if (name == "resetImageButton")
            resetVariation(block);
        else
            applyGrid(block);
        // The presets write to the block directly, so the sliders have to be told to show the new
        // values.
        popover->update();
    }
    else
        handleOwnControl(*sender, block);
    regenerate(false);
}

// Only the aspect list's index is stored: choosing entry 3 sets tileRatio to 3. A shape choice
// adds at most the preset, and choosing "00_shape" applies none. Other lists change nothing here
// but still trigger a regeneration.
void PhotoJoinerGenerateTilesWizard::imageListItemChosen(GenericImageList* list, int index)
{
    if (autoTileData == nullptr)
        return;
    if (list != nullptr && list == popover->findList("aspectImageList"))
        autoTileData->tileRatio = index;
    else if (list != nullptr && list == popover->findList("shapeImageList") && shapeChoiceSetsPreset())
    {
        // An index that "Shapes" lacks names no shape: no preset.
        if (const juce::String shape = shapeName(index); shape.isNotEmpty() && shape != "00_shape")
            applyShapePreset(*autoTileData);
        popover->update();
    }
    regenerate(false);
}

bool PhotoJoinerGenerateTilesWizard::keyPressed(const juce::KeyPress& key)
{
    if (!sx::isPlainEscape(key))
        return false;
    // Removal does not delete the wizard; whoever owns it still has to.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    return true;
}

void PhotoJoinerGenerateTilesWizard::chooseSecondImage()
{
    chooseImageFile([](const juce::File&) {});
}

std::unique_ptr<TileWizardPanel> GenerateTilesWizard::createPanel() const
{
    return std::make_unique<GenerateTilesWizardPopoverUI>();
}

void GenerateTilesWizard::bindControls(PhotoJoinerAutoTileData& block)
{
    PhotoJoinerGenerateTilesWizard::bindControls(block);
    // For another block type the cast gives null and the common bindings made above remain in
    // force.
    auto* bordered = dynamic_cast<PhotoTileAutoTileData*>(&block);
    if (bordered == nullptr)
        return;
    bindSlider("pullToCenterSlider", &bordered->pullToCenter);
    bindSlider("borderSizeSlider", &bordered->borderSize);
    // A picker has no bound pointer: its colour is shown here and comes back through
    // handleOwnControl.
    showPickerColour("borderColorPicker", bordered->borderColor);
    bindSlider("borderShapeSizeSlider", &bordered->borderShapeSize);
}

void GenerateTilesWizard::selectLists(const PhotoJoinerAutoTileData& block)
{
    PhotoJoinerGenerateTilesWizard::selectLists(block);
    if (auto* bordered = dynamic_cast<const PhotoTileAutoTileData*>(&block))
        if (GenericImageList* borders = getPopover()->findList("borderImageList"))
            borders->selectByName(bordered->borderShape);
}

// Leaves extraTiles unchanged, unlike the base reset. The second draw, after the seed's, sets the
// grain: 0.6 gives 0.6 * 0.25 + 0.125 = 0.275, and 0 gives the lower end, 0.125.
void GenerateTilesWizard::resetVariation(PhotoJoinerAutoTileData& block)
{
    freshVariation(block);
    block.photoShift = 0.0f;
    block.curl = 0.25f;
    block.paperTexture = 0.1f;
    block.paperFade = 0.15f;
    if (auto* bordered = dynamic_cast<PhotoTileAutoTileData*>(&block))
        bordered->pullToCenter = 0.25f;
    block.paperFadeColor = opaqueWhite;
    block.grain = systemRandomFloat() * 0.25f + 0.125f;
    // The qualified call bypasses the override, so the shape list is selected again and the border
    // list is not touched.
    PhotoJoinerGenerateTilesWizard::selectLists(block);
}

// Does not write photoShift, which the base grid clears; the centre pull goes to zero instead.
void GenerateTilesWizard::applyGrid(PhotoJoinerAutoTileData& block)
{
    block.seed = systemRandomFloat();
    block.extraTiles = 0.6f;
    block.tileSizeShift = block.imageShift = block.tileRotation = 0.0f;
    if (auto* bordered = dynamic_cast<PhotoTileAutoTileData*>(&block))
        bordered->pullToCenter = 0.0f;
}

void GenerateTilesWizard::applyShapePreset(PhotoJoinerAutoTileData& block)
{
    block.extraTiles = 0.8f;
    block.tileSize = 0.1f;
    if (auto* bordered = dynamic_cast<PhotoTileAutoTileData*>(&block))
        bordered->pullToCenter = 0.0f;
}

// Both the sender's name and the block's type must fit; otherwise nothing is written.
bool GenerateTilesWizard::handleOwnControl(juce::Component& sender, PhotoJoinerAutoTileData& block)
{
    auto* bordered = dynamic_cast<PhotoTileAutoTileData*>(&block);
    if (sender.getName() != "borderColorPicker" || bordered == nullptr)
        return false;
    bordered->borderColor = pickerColour("borderColorPicker");
    return true;
}

std::unique_ptr<TileWizardPanel> PhotoStripsTilesWizard::createPanel() const
{
    return std::make_unique<PhotoStripsTilesWizardPopoverUI>();
}

void PhotoStripsTilesWizard::bindControls(PhotoJoinerAutoTileData& block)
{
    PhotoJoinerGenerateTilesWizard::bindControls(block);
    if (auto* strips = dynamic_cast<PhotoStripsAutoTileData*>(&block))
    {
        bindSlider("edgeCurlSlider", &strips->edgeCurl);
        bindSlider("pullToCenterSlider", &strips->pullToCenter);
    }
}

// Leaves extraTiles and photoShift alone and makes a single random draw, the seed's.
void PhotoStripsTilesWizard::resetVariation(PhotoJoinerAutoTileData& block)
{
    freshVariation(block);
    if (auto* strips = dynamic_cast<PhotoStripsAutoTileData*>(&block))
    {
        strips->pullToCenter = 0.25f;
        strips->edgeCurl = 0.0f;
    }
    block.curl = 0.15f;
    block.paperTexture = 0.2f;
    block.grain = 0.125f;
    block.paperFade = 0.0f;
    block.paperFadeColor = opaqueWhite;
    PhotoJoinerGenerateTilesWizard::selectLists(block);
}

void PhotoStripsTilesWizard::applyGrid(PhotoJoinerAutoTileData& block)
{
    block.seed = systemRandomFloat();
    // Extra tiles go to zero here, where the collage's grid raises them to 0.9. The edge curl
    // keeps its value.
    block.extraTiles = block.tileSizeShift = block.imageShift = block.tileRotation = 0.0f;
    if (auto* strips = dynamic_cast<PhotoStripsAutoTileData*>(&block))
        strips->pullToCenter = 0.0f;
}
