/*
 * Fills the preferences panel from the host's settings and writes each change back as it happens.
 * The constructor creates the controls with their stored values and registers the panel as their
 * listener or callback. Changes to the check boxes and the colour arrive in controlChanged, which
 * updates the settings, saves them and repaints the main component, while the push buttons arrive
 * in buttonClicked. The background colour is shared state: the picker holds the address of the
 * panel's member, and controlChanged reads the member back.
 */
#include "SxPreferenceComponent.h"

#include "SxAppHost.h"
#include "SxCheckbox.h"
#include "SxColorComponent.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxKitImages.h"
#include "SxPropertiesFileWriter.h"
#include "SxSlider.h"
#include "SxThreeImageButton.h"

#include <algorithm>

namespace
{
    // Dereferences the host unchecked, so the host must exist before a panel is constructed and
    // for as long as its controls can report changes.
    juce::PropertiesFile& settings()
    {
        return SxAppHost::getInstance()->getSettings();
    }

    uint8_t storedByte(const char* key, int fallback)
    {
        // Clamping comes before the cast because a uint8_t would wrap: a stored 300 becomes 255
        // here, but would turn into 44 without the clamp.
        return static_cast<uint8_t>(std::clamp(settings().getIntValue(key, fallback), 0, 255));
    }

    void addFill(juce::Component& parent, PackedColor color, const juce::String& bounds)
    {
        // The parent takes the raw pointer; for this panel the destructor deletes the fill
        // together with the other children.
        auto* fill = new SxColorComponent();
        fill->setColor(color);
        parent.addAndMakeVisible(fill);
        sx::setBounds(*fill, bounds);
    }

    juce::Label& addPanelCaption(juce::Component& parent, const juce::String& name, const juce::String& text,
                                 juce::Justification justification)
    {
        auto& caption = addCaption(parent, name, text, justification);
        caption.setSize(190, 23);
        return caption;
    }
} // namespace

SxPreferenceComponent::SxPreferenceComponent() : SxComponent({})
{
    addFill(*this, packColor(255, 45, 45, 45), "0, 0, left + parent.width, top + parent.height");
    // Drawn over the first fill and inset by 4 px at the left, right and bottom, but not at the
    // top. At 450 x 235 it covers x 4 to 446 and y 0 to 231, so the darker fill shows as a border
    // on three sides.
    addFill(*this, packColor(255, 65, 65, 65), "4, 0, left + parent.width - 8, top + parent.height - 4");

    sx::setBounds(addPanelCaption(*this, "SxPreferenceComponentLabel", "Save Info:", juce::Justification::centredLeft),
                  "5, 30, left + 190, top + 23");

    // One stored flag drives both location boxes: the second is given the negated value, so they
    // start out as opposites whatever the file holds.
    const bool useImageLocation = settings().getBoolValue("useImageLocation", true);
    imageLocationCheckbox = new SxCheckbox("useImageLocationCheckbox", "Use Image Location", this);
    addAndMakeVisible(imageLocationCheckbox);
    imageLocationCheckbox->setBounds(25, 55, 180, 15);
    imageLocationCheckbox->setChecked(useImageLocation);

    saveLocationCheckbox = new SxCheckbox("useSaveLocationCheckbox", "Last Saved Location", this);
    addAndMakeVisible(saveLocationCheckbox);
    saveLocationCheckbox->setBounds(25, 73, 180, 15);
    saveLocationCheckbox->setChecked(!useImageLocation);

    tooltipsCheckbox = new SxCheckbox("showTooltips", "Show Tooltips", this);
    addAndMakeVisible(tooltipsCheckbox);
    tooltipsCheckbox->setBounds(25, 100, 180, 15);
    tooltipsCheckbox->setChecked(settings().getBoolValue("showToolTips", true));

    // Has to be loaded before the picker is created and updated, since the picker works on this
    // member through its address. The arguments run alpha, red, green, blue; with nothing stored
    // the result is white with alpha 0, which is fully transparent.
    backgroundColour = packColor(storedByte("backgroundColor.alpha", 0), storedByte("backgroundColor.red", 255),
                                 storedByte("backgroundColor.green", 255), storedByte("backgroundColor.blue", 255));
    colorChip = new SxLabelColorPicker("backgroundColorChip", "Background Color", &backgroundColour);
    colorChip->getChip().setAlphaShown(true);
    addAndMakeVisible(colorChip);
    // Removes any relative positioner, so that the fixed bounds set next are not recalculated when
    // the parent changes.
    colorChip->setPositioner(nullptr);
    // The chip's caption ends at its swatch and runs left beyond a box 120 wide:
    // the box reaches as far left as the caption needs, its right edge stays.
    colorChip->setBounds(150, 52, 140, 35);
    colorChip->callback = this;
    colorChip->update();

    auto& images = SxKitImages::get();
    const auto rebuildImage = images.getUIImage("butn_blk-dialog-long");
    auto* rebuild = new SxImageButton("rebuildButton");
    sx::setButtonImages(*rebuild, false, true, true, rebuildImage, 0.9f, {}, rebuildImage, 1.0f, {},
                        images.getUIImage("butn_blk-dialog-long-down"), 1.0f, {});
    rebuild->setSize(193, 31);
    rebuild->setTooltip("Click to rebuild the default presets, will not overwrite custom ones.");
    // The caption is a child of the button and moves with it. Its centre sits at 31 * 0.45 =
    // 13.95, rounded to 14, slightly above the button's middle at 15.5.
    addPanelCaption(*rebuild, "rebuildLabel", "Rebuild Default Presets", juce::Justification::centred)
        .setCentrePosition(juce::roundToInt(193 * 0.5f), juce::roundToInt(31 * 0.45f));
    rebuild->addListener(this);
    addAndMakeVisible(rebuild);
    // In a panel 235 high this button covers y 163 to 194 and the done button y 202 to 225, which
    // leaves 8 px between them.
    sx::setBounds(*rebuild, "(parent.width / 2) - (width / 2), parent.height - 72, left + 193, top + 31");

    auto* done = new SxThreeImageButton("savePreferenceDoneButton", "Done");
    done->addListener(this);
    addAndMakeVisible(done);
    sx::setBounds(*done, "(parent.width / 2) - (width / 2), parent.height - 33, left + 92, top + 23");
}

SxPreferenceComponent::~SxPreferenceComponent()
{
    // The picker refers to backgroundColour and to this panel as its callback, so the children are
    // deleted in the destructor's body, while the members are still alive.
    deleteChildrenLastFirst(*this);
}

// Buttons are told apart by name, as the constructor keeps no pointers to them; renaming one there
// means changing it here too. Other names are ignored.
void SxPreferenceComponent::buttonClicked(juce::Button* button)
{
    auto* host = SxAppHost::getInstance();
    const auto name = button->getName();
    if (name == "savePreferenceDoneButton" || name == "cancelPreferenceButton")
    {
        if (auto* shell = host->getControlCallback())
            shell->controlChanged(button);
    }
    else if (name == "rebuildButton")
    {
        host->refreshPresets();
    }
}

// Runs one branch for the sender and then the shared tail. A sender that matches no branch changes
// no setting, yet the tail still saves the settings and repaints.
void SxPreferenceComponent::controlChanged(juce::Component* sender)
{
    auto* host = SxAppHost::getInstance();
    auto& store = settings();
    if (sender == tooltipsCheckbox)
    {
        store.setValue("showToolTips", tooltipsCheckbox->isChecked());
        // The value just stored decides whether the host updates its tooltip window or closes the
        // popup, so the choice takes effect at once.
        if (store.getBoolValue("showToolTips", true))
            host->updateTooltipWindow();
        else
            host->closePopup();
    }
    else if (sender == imageLocationCheckbox)
    {
        // Setting the clicked box again keeps it checked even if the click had just toggled it
        // off; otherwise a click on the checked box could leave both unchecked.
        imageLocationCheckbox->setChecked(true);
        saveLocationCheckbox->setChecked(false);
        // The host is told directly as well, besides the value being written to the settings.
        host->setUseImageLocation(true);
        store.setValue("useImageLocation", true);
    }
    else if (sender == saveLocationCheckbox)
    {
        saveLocationCheckbox->setChecked(true);
        imageLocationCheckbox->setChecked(false);
        host->setUseImageLocation(false);
        store.setValue("useImageLocation", juce::String());
    }
    else if (auto* box = dynamic_cast<SxCheckbox*>(sender); box != nullptr && box->getName() == "useDirectXCheckbox")
    {
        // The panel builds no such box; a product that adds one has its choice kept.
        store.setValue("useDirectXCheckbox", box->isChecked());
    }
    else if (sender != nullptr && sender->getName() == "backgroundColorChip")
    {
        // The new colour comes from the member that the picker was given, not from the sender.
        // Each channel is stored under its own key as an int, the form in which storedByte reads
        // it back.
        store.setValue("backgroundColor.red", static_cast<int>(redOf(backgroundColour)));
        store.setValue("backgroundColor.blue", static_cast<int>(blueOf(backgroundColour)));
        store.setValue("backgroundColor.green", static_cast<int>(greenOf(backgroundColour)));
        store.setValue("backgroundColor.alpha", static_cast<int>(alphaOf(backgroundColour)));
    }
    host->saveSettings();
    if (auto* main = host->getMainComponent())
        main->repaint();
}
