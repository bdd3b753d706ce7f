#pragma once

#include "PointerEvent.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxImageRgbaBytes.h"
#include "SxPlacement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxCallOutBox;
class SxPanelComponent;
class SxPropertySet;
class ToolDocument;

// A sticker: a picture placed on the working image with its own centre, size
// and rotation, saved into a property set and fitted to the current working
// image when loaded, with an editor panel that opens in a call-out box
// pointing at the item on the canvas.
//
// - Saved keys, in order: "placementImageFileName" (only when there is a file
//   name), "imageSize.x", "imageSize.y" (the host's working image; 0 without
//   one), "scaleX", "scaleY", "centerX", "centerY", "orientation",
//   "isCurrentlyLocked", "isFreeFormAspect".
// - Loading scales the saved layout uniformly by m = min(w / W, h / H) and
//   centres it in the current w x h image. When any of the four sizes is
//   missing, not positive or not finite, m is 1 with no margin; a value that
//   is not finite reads as its default, and a size that would be zero or
//   not finite keeps the current one.
// - The editor: createEditorPanel builds it once; showEditorCallOut opens it
//   without waiting (nothing while one is open, before the panel is built or
//   without a canvas from the host) and editingEnded runs when the box has
//   closed. The item owns the panel and the box; an item deleted with its box
//   open closes it without telling anyone.
// Needs the installed SxAppHost for the working image, the canvas, the detail
// scale and modal state. Message thread only.
class SxFunItem : public SxPlacement, public juce::Button::Listener, public SxControlChangedCallback
{
public:
    SxFunItem();
    ~SxFunItem() override;

    // Takes this item's values from `other`, except the editor and the update
    // list; a picture the other owns is copied, one it shares is shared. Then
    // builds the editor when there is none yet.
    virtual void copyFrom(const SxFunItem& other);
    virtual std::unique_ptr<SxFunItem> createInstance() const;

    using SxPlacement::load;
    void load(const SxPropertySet& set) { loadFrom(set); }
    virtual void loadFrom(const SxPropertySet& set);
    virtual void saveTo(SxPropertySet& set) const;
    virtual juce::String getTypeName() const { return "FunItem"; }

    // The picture the item shows (not owned by the caller); may be null.
    virtual SxImageRgbaBytes* getImage() const { return image.get(); }
    // Takes a reference to the picture; with `ownedCopy` a copy of the item
    // gets its own copy of it.
    void setImage(SxImageRgbaBytes* picture, bool ownedCopy);

    // (150 s x aspect, 150 s) with s the host's detail scale and the aspect
    // of the picture (1 without one or with a picture of height 0).
    virtual juce::Point<float> getInitialSize() const;
    virtual juce::Point<int> getEditorSize() const { return { 320, 320 }; }
    // Whether the main component is at least the editor's height + 150 high.
    bool editorFitsInWindow() const;

    virtual void createEditorPanel();
    virtual void showEditorCallOut();
    virtual void editItem() {}
    // Inverts the lock and returns the new value.
    bool toggleLocked();
    // Runs each entry of updateList, and takes the host's canvas when the
    // item has none yet.
    virtual void update();

    // Called when an editor box has closed.
    virtual void editingEnded() {}
    // A click on the item while it is selected; nothing here.
    virtual void itemClicked(const PointerEvent& event) { juce::ignoreUnused(event); }

    void buttonClicked(juce::Button*) override {}
    // The call-out box was dismissed.
    void controlChanged(juce::Component* sender) override;

    bool isEditorOpen() const { return callOutBox != nullptr; }
    SxPanelComponent* getEditorPanel() const { return editorPanel.get(); }
    SxCallOutBox* getCallOutBox() const { return callOutBox.get(); }

    ToolDocument* document = nullptr;
    juce::String imageFileName;
    bool hasEditor = false;
    bool isCurrentlyLocked = false;
    // The handles the placing tool offers on the item; a new item offers only close.
    bool showsEditHandle = false;
    bool showsLockHandle = false;
    bool showsCloseHandle = true;
    bool showsCloneHandle = false;
    bool showsResetHandle = false;
    bool hasTitleBar = true;
    bool isFreeFormAspect = false;
    juce::Array<SxUpdateComponent*> updateList;

protected:
    // Fills the editor's content component; nothing here.
    virtual void buildEditor(SxComponent& content) { juce::ignoreUnused(content); }
    // Opens the built panel in a box pointing at the item inside the canvas;
    // false when it cannot (open already, no panel, no canvas component).
    bool openCallOut();
    // Closes an open box without telling anyone.
    void closeCallOutSilently();
    // The item's box in whole pixels, in the canvas view's coordinates.
    juce::Rectangle<int> viewBounds() const;

    SxRef<SxImageRgbaBytes> image;
    bool ownsImage = true;

private:
    std::unique_ptr<SxPanelComponent> editorPanel;
    std::unique_ptr<SxCallOutBox> callOutBox;

    JUCE_DECLARE_NON_COPYABLE(SxFunItem)
};

namespace sx
{
    // The frame a saved layout is fitted into: `scale` multiplies saved
    // lengths and `offset` is added to scaled positions.
    struct PlacementFit
    {
        float scale = 1.0f;
        juce::Point<float> offset;
    };

    // Fits a layout saved over `saved` into `current`, centred; scale 1 and
    // no offset when a size is not positive or not finite.
    PlacementFit fitSavedLayout(juce::Point<float> saved, juce::Point<float> current);

    // The float under `key`, or `fallback` when it is missing or not finite.
    float readFiniteFloat(const SxPropertySet& set, const juce::String& key, float fallback);
} // namespace sx
