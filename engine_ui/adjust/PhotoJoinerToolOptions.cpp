/*
 * Fills the option panels of the layer's placement, move-image and light tools with buttons and a
 * check box, and routes their clicks to the layer's controlChanged. addToTools creates the
 * controls and leaves them to the panels; only the three that later calls need are remembered,
 * through SafePointers that turn null when the controls are deleted. The other methods test those
 * pointers, so they may run before addToTools or after the tools are gone.
 */
#include "PhotoJoinerToolOptions.h"

#include "PhotoJoiner.h"
#include "SxCheckbox.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxKitImages.h"
#include "SxToolItem.h"

namespace
{
    // The check box's flips reach the layer while it lives.
    class LayerCheckbox : public SxCheckbox, private SxControlChangedCallback
    {
    public:
        LayerCheckbox(const juce::String& name, const juce::String& text, Layer& owner)
            : SxCheckbox(name, text, nullptr), layer(&owner)
        {
            // The callback is this very object, so it is set in the body, once the base and the
            // weak reference exist; the base constructor gets null until then.
            setCallback(this);
        }

    private:
        void controlChanged(juce::Component* sender) override
        {
            // The weak reference reads null once the layer is destroyed, and a late flip is then
            // dropped.
            if (Layer* owner = layer.get())
                owner->controlChanged(sender);
        }

        juce::WeakReference<Layer> layer;
    };

    juce::Component* optionPanelOf(LayerTool* tool)
    {
        // A null tool passes through as well, since dynamic_cast of a null pointer gives null; the
        // caller then skips that panel.
        auto* item = dynamic_cast<SxToolItem*>(tool);
        return item != nullptr ? item->getOptionPanel() : nullptr;
    }

    // An image button of the panel whose clicks reach the layer while it lives.
    SxImageButton* addButton(juce::Component& panel, Layer& layer, const char* name, const char* normal,
                             const char* over, const char* down, const char* bounds, const char* tooltip)
    {
        auto* button = new SxImageButton(name);
        SxKitImages& images = SxKitImages::get();
        sx::setButtonImages(*button, false, true, false, images.getUIImage(normal), 1.0f, {}, images.getUIImage(over),
                            1.0f, {}, images.getUIImage(down), 1.0f, {}, 0.0f);
        button->setTooltip(tooltip);
        panel.addAndMakeVisible(button);
        sx::setBounds(*button, bounds);
        // The button may be captured as a raw pointer because the lambda is stored in that button
        // and goes with it. The layer has no such tie, so it is captured weakly.
        button->onClick = [owner = juce::WeakReference<Layer>(&layer), button]
        {
            if (Layer* reached = owner.get())
                reached->controlChanged(button);
        };
        return button;
    }
} // namespace

PhotoJoinerToolOptions::PhotoJoinerToolOptions(PhotoJoiner& owner) : layer(owner)
{
}

void PhotoJoinerToolOptions::addToTools()
{
    if (juce::Component* panel = optionPanelOf(layer.placementTool))
    {
        // The two buttons start at 0 and 40 and are 24 wide, so they end at 24 and 64, which
        // leaves 16 between them and 16 before the check box at 80.
        editImageButton =
            addButton(*panel, layer, "editImageToolButton", "icon_Mtab_add-photo", "icon_Mtab_add-photo_active",
                      "icon_Mtab_add-photo_active", "0, 4, left + 24, top + 24",
                      "Load in a custom image and apply to all the currently selected pieces.");
        deleteImageButton = addButton(*panel, layer, "deleteImageButton", "icon_Mtab_clear-photo",
                                      "icon_Mtab_clear-photo-active", "icon_Mtab_clear-photo-active",
                                      "40, 4, left + 24, top + 24", "Remove any custom image from all selected items.");

        auto* checkbox = new LayerCheckbox("moveImageCheckbox", "Move Image", layer);
        SxKitImages& images = SxKitImages::get();
        checkbox->setImages(images.getUIImage("icon_Mtab_unlock"), images.getUIImage("icon_Mtab_lock"));
        checkbox->getButton().setTooltip(
            "Checking this box makes it so whenever you move a piece the image goes with it. Unchecking it does the "
            "opposite. Useful if you want to shift the image around and not the piece, or vice versa.");
        panel->addAndMakeVisible(checkbox);
        sx::setBounds(*checkbox, "80, 3, left + 160, top + 24");
        // Replaces the name given to the constructor, so a test for "moveImageCheckbox" by name
        // would not match this control.
        checkbox->setName("shouldCloseImageListCheckbox");
        checkbox->setLabelColour(juce::Colour(154, 155, 157));
        checkbox->setChecked(layer.moveImageChecked);
        moveImageCheckbox = checkbox;
    }
    // The pointers returned for this button and the light tool's are not kept, so
    // enableForSelection does not touch them; here the whole move-image tool is switched instead.
    if (juce::Component* panel = optionPanelOf(layer.moveImageTool))
        addButton(*panel, layer, "imagePlacementResetToolButton", "icon_Mtab_reset", "icon_Mtab_reset",
                  "icon_Mtab_reset_active", "0, 3, left + 24, top + 24",
                  "Reset the image on the piece to its default state.");
    if (juce::Component* panel = optionPanelOf(layer.lightTool))
        addButton(*panel, layer, "resetLightButton", "icon_Mtab_reset", "icon_Mtab_reset_active",
                  "icon_Mtab_reset_active", "0, 3, left + 24, top + 24",
                  "Resets the light source to the default settings");
}

void PhotoJoinerToolOptions::enableForSelection(bool anySelected)
{
    if (layer.moveImageTool != nullptr)
        layer.moveImageTool->setToolEnabled(anySelected);
    // The casts bring the different pointer types to one, which the braced list needs to deduce
    // its element type. Entries are null before addToTools has run or when the placement tool has
    // no option panel.
    for (juce::Component* control : { static_cast<juce::Component*>(moveImageCheckbox.getComponent()),
                                      static_cast<juce::Component*>(editImageButton.getComponent()),
                                      static_cast<juce::Component*>(deleteImageButton.getComponent()) })
        if (control != nullptr)
            control->setEnabled(anySelected);
}

bool PhotoJoinerToolOptions::isMoveImageCheckbox(const juce::Component* sender) const
{
    // Without the first test a null sender would equal the null pointer of a check box that does
    // not exist and be taken for it.
    return sender != nullptr && sender == moveImageCheckbox.getComponent();
}

bool PhotoJoinerToolOptions::isMoveImageChecked() const
{
    // A missing check box counts as unchecked.
    return moveImageCheckbox != nullptr && moveImageCheckbox->isChecked();
}

void PhotoJoinerToolOptions::showMoveImageChecked(bool checked)
{
    if (moveImageCheckbox != nullptr)
        moveImageCheckbox->setChecked(checked);
}
