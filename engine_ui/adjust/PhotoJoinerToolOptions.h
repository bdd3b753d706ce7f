#pragma once

#include "PhotoJoinerControlsView.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PhotoJoiner;
class SxCheckbox;
class SxImageButton;

// The option controls of a tile layer's tools: "editImageToolButton",
// "deleteImageButton" and the "Move Image" check box in the placement tool's
// option panel, "imagePlacementResetToolButton" in the move-image tool's and
// "resetLightButton" in the light tool's.
// The option panels own the controls and delete them with their tools; a click
// reaches the layer's controlChanged for as long as the layer lives, with the
// control as the sender. The check box carries the name of the kit's auto-close
// check box, so it is told apart by pointer (isMoveImageCheckbox). As the
// layer's PhotoJoinerControlsView it shows the layer's move-image flag. Message
// thread only.
class PhotoJoinerToolOptions : public PhotoJoinerControlsView
{
public:
    explicit PhotoJoinerToolOptions(PhotoJoiner& layer);

    // Adds the controls to the option panels of the layer's newly made placement, move-image and
    // light tools, those that exist and have one; the check box starts at the layer's moveImageChecked.
    void addToTools();
    // The image and check-box controls and the move-image tool can be used exactly while some tile
    // is selected.
    void enableForSelection(bool anySelected);

    bool isMoveImageCheckbox(const juce::Component* sender) const;
    bool isMoveImageChecked() const;
    void showMoveImageChecked(bool checked) override;

private:
    PhotoJoiner& layer;
    juce::Component::SafePointer<SxCheckbox> moveImageCheckbox;
    juce::Component::SafePointer<SxImageButton> editImageButton, deleteImageButton;
};
