#pragma once

#include "SxCallbacks.h"
#include "SxComponent.h"

#include <vector>

class SxImageButton;
class SxImageRgbaBytes;

// A square slot for a picture of the user's own. The image button fills the
// slot and shows a 200 x 200 thumbnail of the picture (its central square,
// covering the slot), or "box_big_drag_here" while empty; a click on it asks
// for an image file (chooseImageFile). A drop is accepted when one of its
// names ends with an image ending (JPG, PNG, JPEG, TIF, TIFF, any case); the
// first file of the list is the one loaded. The close button ("butn_close", 23 x 23 at the top
// right, named "SxCustomImageComponentCloseButton") shows while a picture is
// shown and removes it.
//
// Callbacks (not owned, told in the order they were added):
// - a loaded file: customImageChosen with the decoded picture (a copy for
//   each callback that wants one; the slot deletes it right after the call,
//   so the callee copies what it keeps) or with null for the others, and the
//   path when it names an existing file. A file that cannot be decoded
//   changes nothing and tells nobody;
// - the chooser closed without a file: customImageChooserCancelled;
// - the close button: customImageRemoved, then customImageChosen (null, "").
// An answer of the chooser that arrives after the slot is gone is dropped.
class SxCustomImageComponent : public SxComponent,
                               public SxControlChangedCallback,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget
{
public:
    static constexpr int thumbnailSize = 200;
    static constexpr int previewSize = 300;
    static constexpr int closeButtonSize = 23;

    explicit SxCustomImageComponent(const juce::String& componentName);
    ~SxCustomImageComponent() override;

    void addCallback(SxCustomImageComponentCallback* callback);
    void removeCallback(SxCustomImageComponentCallback* callback);

    virtual void loadCustomImage(const juce::String& path);
    virtual void clearCustomImage();
    virtual void chooseCustomImage();
    // Shows the picture's central square as the thumbnail, or the empty
    // picture for null (the close button then keeps its visibility).
    virtual void setThumbnail(SxImageRgbaBytes* picture);

    bool hasPicture() const { return pictureShown; }
    juce::Button* getCloseButton() const;
    juce::ImageButton* getImageButton() const;

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    void showOnImageButton(const juce::Image& picture);

    std::vector<SxCustomImageComponentCallback*> callbacks;
    bool pictureShown = false;
    SxImageButton* closeButton = nullptr;
    SxImageButton* imageButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE(SxCustomImageComponent)
};
