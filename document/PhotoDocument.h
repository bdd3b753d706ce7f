#pragma once

#include "LayerCallback.h"
#include "LayerManager.h"
#include "PhotoDocumentOwner.h"
#include "PhotoOpening.h"

#include <functional>
#include <optional>

class EffectCategories;
class StaticImageLayer;

// The working state behind the program's window and its batch mode: the open
// photo and the layer stack built around it. The stack renders over the
// preview; a full-size render maps every layer to the full-size photo for one
// render and back. The document answers the layers as their owner.
class PhotoDocument : public LayerCallback
{
public:
    // The effects offered are kept by the caller and outlive the document.
    explicit PhotoDocument(EffectCategories& effects);
    ~PhotoDocument() override;

    PhotoDocument(const PhotoDocument&) = delete;
    PhotoDocument& operator=(const PhotoDocument&) = delete;

    LayerManager& getLayers() { return layers; }
    const OpenedPhoto& getPhoto() const { return photo; }

    // The window showing the document, told of canvas, undo and tool changes
    // and of every photo loaded; null (the batch mode) tells nobody. Not owned.
    void setOwner(PhotoDocumentOwner* newOwner) { owner = newOwner; }

    // Whether the document is a stack of layers (the default). Without, the
    // stack holds the photo layer and one effect layer, which each effect
    // chosen replaces.
    void setWithLayers(bool layered) { withLayers = layered; }

    // How photos are taken in from now on: the size limit of opened photos
    // and how their previews are made (the product's, unless set).
    void setIntake(const PhotoIntake& newIntake) { intake = newIntake; }

    // What a newly loaded photo gets above its photo layer when the document
    // is a stack of layers: the product's new document (newDocument) unless
    // another is set; an empty one adds nothing.
    void setNewDocument(std::function<void(PhotoDocument&)> make) { makeNewDocument = std::move(make); }

    // Reads the photo and rebuilds the document around it. False, with the
    // document as it was, when the file cannot be read. `*status`, when given,
    // tells how the file was read (see openPhoto).
    bool openImage(const juce::File& file, ImageFileStatus* status = nullptr);

    // Takes a picture handed over in memory (by a photo host) as the photo, with
    // no file behind it, and rebuilds the document around it. False, with the
    // document as it was, when there is no picture or no memory for its preview.
    bool openPicture(SxRef<SxImageRgbaBytes> original);

    // Rebuilds the stack around the open photo from a stored stack (the stack
    // keys of LayerManager's stored form) instead of the product's new
    // document. False when it holds no visible effect layer.
    bool restoreStack(const SxPropertySet& stored);

    // Replaces the open photo's picture (by a crop of it) and rebuilds the
    // document around it as imageLoaded does. False, with the document as it
    // was, without an open photo, for an empty picture or when no preview can
    // be made of it.
    bool replacePicture(SxRef<SxImageRgbaBytes> picture);

    // Rebuilds the stack around the open photo: every layer goes, the photo
    // layer showing the preview comes first, every effect prototype gets the
    // document as its owner, the owner hears of the photo, then the new
    // document is made (see setNewDocument). Without layers the effect layer
    // stays and shows the new photo; without one the first effect is chosen.
    void imageLoaded();

    // A new layer cloned from effect `index` of the current category, with
    // random defaults, on top of the stack and selected. Null, with nothing
    // changed, when the stack has no photo layer at its bottom or there is no
    // such effect. Without layers the clone, not randomised, takes the place
    // of the effect layer, and nothing changes when that layer already is of
    // the effect's class.
    Layer* selectEffect(int index, bool notify);

    // A clone of the prototype with random defaults, owned by this document and
    // showing its photo, not yet in the stack.
    std::unique_ptr<Layer> createEffectLayer(const Layer& prototype);

    // A clone of the prototype, with random defaults, on top of the stack and
    // marked for rendering; without layers a clone, not randomised, in the
    // place of the effect layer, selected.
    Layer* addEffectLayer(const Layer& prototype, bool notify);

    // The stack rendered at the photo's full size: every layer maps its
    // placements to the full-size photo, the stack renders once, and the layers
    // map back to the preview, which the photo layer shows again. The result is
    // the caller's; null when nothing rendered.
    SxRef<SxImageRgbaBytes> renderFullSize();
    // The memory renderFullSize needs at its peak beyond what the open document
    // already holds, in bytes, estimated from the photo's size; 0 without a photo.
    uint64_t estimatedFullSizeRenderBytes() const;

    // A full-size render the system cannot give the memory for: what it needs
    // and what is available, in bytes.
    struct MemoryShortage
    {
        uint64_t needed = 0;
        uint64_t available = 0;
        // "about 123 MB needed, 45 MB available"
        juce::String describe() const;
    };
    // The shortage renderFullSize would meet now, by the estimate above against
    // the available memory; nothing when it fits or the figure cannot be read.
    std::optional<MemoryShortage> fullSizeRenderShortage() const;

    SxImageRgbaBytes* getPreviewImage() override { return photo.previewImage.get(); }
    SxImageRgbaBytes* getOriginalImage() override { return photo.originalImage.get(); }
    void refreshCanvas() override;
    void saveUndoState() override;
    void currentObjectChanged(LayerTool* tool) override;

private:
    StaticImageLayer* getPhotoLayer() const;
    // Every layer goes; the photo layer showing the preview comes first and
    // every effect prototype gets the document as its owner.
    void placePhotoLayer();
    // Without layers: the photo layer and the effect layer show the new
    // photo, which the prototypes are given too.
    void keepEffectOverNewPhoto();
    // Without layers: a clone of the prototype, showing the photo, takes the
    // place of the effect layer and is selected.
    Layer* replaceEffectLayer(const Layer& prototype);

    EffectCategories& effects;
    OpenedPhoto photo;
    LayerManager layers;
    PhotoDocumentOwner* owner = nullptr;
    bool withLayers = true;
    PhotoIntake intake;
    std::function<void(PhotoDocument&)> makeNewDocument;
};
