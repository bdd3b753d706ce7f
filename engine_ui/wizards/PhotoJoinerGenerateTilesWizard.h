#pragma once

#include "PackedColor.h"
#include "SxCallbacks.h"
#include "SxComponent.h"

#include <functional>
#include <memory>

class PhotoJoinerAutoTileData;
class PhotoJoinerGenerateTilesDelegate;
class PhotoTileAutoTileData;
class TileWizardPanel;

// The tile collage's auto-generate wizard: shows its panel, binds the panel's
// controls to the layer's auto-tile block, turns the reset and grid buttons and
// the list choices into preset changes of the block, and after every change asks
// the delegate to generate the tiles again ("applyButton" with apply set). The
// steps that differ between the tile effects (the panel, the bindings, the reset,
// the grid, the shape-list rule and the names of their own) are virtual.
// Escape without Shift, Ctrl or Alt takes the wizard out of its parent. A
// segment row, a file dropped on it and the second-image chooser's answer
// change nothing. The delegate and the block are not owned; detach lets go of
// both, so that nothing reaches them any more. Message thread only.
class PhotoJoinerGenerateTilesWizard : public SxComponent,
                                       public juce::Button::Listener,
                                       public SxControlChangedCallback,
                                       public SegmentControllerCallback,
                                       public SxUIComponentCallback,
                                       public SxScaleToFillImageButtonCallback
{
public:
    explicit PhotoJoinerGenerateTilesWizard(PhotoJoinerGenerateTilesDelegate* delegate);
    ~PhotoJoinerGenerateTilesWizard() override;

    // Stores the block, fills the parent's height 253 pixels wide, then createPopover.
    void setAutoTileData(PhotoJoinerAutoTileData* block);
    // Makes the panel once; every time binds it to the block and shows the block's choices.
    void createPopover();
    // Forgets the delegate and the block; the controls write nothing any more.
    void detach();

    TileWizardPanel* getPopover() const { return popover; }
    // Where the names of the pack group "Shapes" come from; the resource pack unless a test replaces it.
    using ItemNames = std::function<juce::StringArray(const juce::String& group)>;
    void setItemNames(ItemNames source) { itemNames = std::move(source); }

    void update() override {}
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void buttonStateChanged(juce::Button*) override {}
    void controlChanged(juce::Component* sender) override;
    void imageListItemChosen(GenericImageList* list, int index) override;
    // Keeps nothing of the file.
    void imageFileDropped(juce::File) override {}
    bool keyPressed(const juce::KeyPress& key) override;
    // Asks the image chooser "Image Selection"; the choice changes nothing.
    void chooseSecondImage();

protected:
    // The fade colour a reset writes, and the colour of a picker the panel lacks.
    static constexpr PackedColor opaqueWhite = packColor(255, 255, 255, 255);

    virtual std::unique_ptr<TileWizardPanel> createPanel() const;
    // Binds the value controls to the block's fields.
    virtual void bindControls(PhotoJoinerAutoTileData& block);
    // Selects the lists' entries named by the block.
    virtual void selectLists(const PhotoJoinerAutoTileData& block);
    // The reset button's and the grid button's new settings.
    virtual void resetVariation(PhotoJoinerAutoTileData& block);
    virtual void applyGrid(PhotoJoinerAutoTileData& block);
    // A tile shape other than "00_shape" was chosen.
    virtual void applyShapePreset(PhotoJoinerAutoTileData& block);
    // Whether choosing a tile shape applies the shape preset and shows the block again.
    virtual bool shapeChoiceSetsPreset() const { return true; }
    // A name of the family's own; true when handled (the tiles are generated again afterwards).
    virtual bool handleOwnControl(juce::Component& sender, PhotoJoinerAutoTileData& block);

    // A new seed (one draw), and no size shift, turn, image shift or exposure, colour or saturation change.
    static void freshVariation(PhotoJoinerAutoTileData& block);
    // Binds the panel's slider of that name to the field; nothing when the panel has no such slider.
    void bindSlider(const juce::String& name, float* field);
    // The colour of the panel's picker of that name; opaque white when it has none.
    PackedColor pickerColour(const juce::String& name) const;
    void showPickerColour(const juce::String& name, PackedColor colour);

private:
    void regenerate(bool apply);
    // The name of entry index of the pack group "Shapes"; empty when the group has none there.
    juce::String shapeName(int index) const;

    PhotoJoinerGenerateTilesDelegate* delegate;
    TileWizardPanel* popover = nullptr; // a child of the wizard
    PhotoJoinerAutoTileData* autoTileData = nullptr;
    ItemNames itemNames;

    JUCE_DECLARE_NON_COPYABLE(PhotoJoinerGenerateTilesWizard)
};

// The tile mosaic's wizard: centre pull and the border group besides the
// collage's controls (no photo shift), other reset, grid and shape presets, and
// the border colour copied into the block when its picker changes. Its block is
// a PhotoTileAutoTileData; with any other block the border controls stay unbound.
class GenerateTilesWizard : public PhotoJoinerGenerateTilesWizard
{
public:
    using PhotoJoinerGenerateTilesWizard::PhotoJoinerGenerateTilesWizard;

protected:
    std::unique_ptr<TileWizardPanel> createPanel() const override;
    void bindControls(PhotoJoinerAutoTileData& block) override;
    void selectLists(const PhotoJoinerAutoTileData& block) override;
    void resetVariation(PhotoJoinerAutoTileData& block) override;
    void applyGrid(PhotoJoinerAutoTileData& block) override;
    void applyShapePreset(PhotoJoinerAutoTileData& block) override;
    bool handleOwnControl(juce::Component& sender, PhotoJoinerAutoTileData& block) override;
};

// The strip effect's wizard: centre pull and edge curl besides the collage's
// controls (no photo shift), the layout chosen as the photo style, its own
// reset and grid presets, and no shape rule: a shape choice changes no field
// (the layer takes the shape when it lays the strips out again). Its block is a
// PhotoStripsAutoTileData; with any other block the strip controls stay unbound.
class PhotoStripsTilesWizard : public PhotoJoinerGenerateTilesWizard
{
public:
    using PhotoJoinerGenerateTilesWizard::PhotoJoinerGenerateTilesWizard;

protected:
    std::unique_ptr<TileWizardPanel> createPanel() const override;
    void bindControls(PhotoJoinerAutoTileData& block) override;
    void resetVariation(PhotoJoinerAutoTileData& block) override;
    void applyGrid(PhotoJoinerAutoTileData& block) override;
    bool shapeChoiceSetsPreset() const override { return false; }
};
