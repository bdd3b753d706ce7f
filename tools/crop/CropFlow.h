#pragma once

#include "CropPanel.h"
#include "SxCallOutBox.h"
#include "SxImageRgbaBytes.h"

#include <memory>

class PhotoDocument;

// The crop around the crop panel: the crop button opens the panel in a
// call-out box over the button, showing the uncropped photo read back from
// its raw copy with the rectangle of the last crop; the panel's apply button
// cuts that photo to the panel's rectangle and makes the cut the open photo;
// Escape, a click outside or Cancel to the panel's question closes the box
// and changes nothing. The box is modal without a nested loop: open returns
// at once and the rest arrives through handle. The last rectangle (clamped
// into the photo) and aspect choice last for the run. Message thread only.
class CropFlow
{
public:
    // `panels` makes the panel each time it opens; `callback` hears the apply
    // button and the box's dismissal and passes them to handle.
    CropFlow(CropPanelFactory& panels, SxControlChangedCallback& callback, juce::File rawCopyFile);
    ~CropFlow();

    enum class Opening
    {
        opened,
        // The panel is open already.
        alreadyOpen,
        // The open photo's raw copy could not be written; the writer says why.
        notWritten,
        // No uncropped photo can be read back.
        unreadable,
        // The raw copy read back is not the one written for the open photo:
        // another program of the user (a second window) has written its own
        // photo's copy over it since.
        anotherPhoto,
    };

    // Opens the panel in a box in `parent` pointing at the button: a square of
    // two thirds of the screen's smaller side, made smaller where the box
    // around it would not fit into `room` (the part of `parent` below the bar
    // that holds the button), so that Apply always lies inside the window.
    // Anything but `opened` leaves nothing opened.
    Opening open(juce::Component& cropButton, juce::Component& parent, juce::Rectangle<int> screenArea,
                 juce::Rectangle<int> room, const PhotoDocument& document);

    enum class Outcome
    {
        // Not the apply button nor the box.
        notCrop,
        // The photo was cut; the document was rebuilt around the cut.
        applied,
        // The box went; the photo is unchanged.
        closed,
    };

    // The apply button's click, the box's dismissal and Escape's report (the
    // apply button renamed "cropCancel"). Either way the box and the panel are
    // deleted once the call that reported has returned, and the uncropped
    // photo is let go.
    Outcome handle(juce::Component* sender, PhotoDocument& document);
    // Whether the sender is the open panel's apply button under its own name.
    bool isApply(const juce::Component* sender) const;

    bool isOpen() const { return box != nullptr; }
    CropPanel* getPanel() const { return panel.get(); }
    SxCallOutBox* getBox() const { return box.get(); }
    const SxBounds& getLastCropRect() const { return lastCropRect; }

private:
    bool apply(PhotoDocument& document);
    void close();

    CropPanelFactory& panels;
    SxControlChangedCallback& callback;
    const juce::File rawCopyFile;
    SxRef<SxImageRgbaBytes> cropSourceImage;
    std::unique_ptr<CropPanel> panel;
    std::unique_ptr<SxCallOutBox> box;
    SxBounds lastCropRect;
    int lastCropMode = 0;
};
