#pragma once

#include "LayoutPuzzlePiecesPlacement.h"
#include "PhotoJoiner.h"
#include "PieceOverlapMemo.h"
#include "PuzzlePiecesAutoTileData.h"
#include "PuzzlePiecesPlacement.h"
#include "PuzzlePiecesRenderPass.h"
#include "PuzzlePiecesStorage.h"
#include "PuzzlePiecesWizardDelegate.h"
#include "PuzzlePiecesWizardView.h"
#include "ResourcePack.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

// The jigsaw effect: the photo of the layer below cut into pieces along a cut
// template, each piece drawn lit and bevelled. The pieces are the tiles of the
// tile-effect base, generated from a PuzzlePiecesAutoTileData block; the cut
// happens lazily, at the first render after the pieces were dropped.
class PuzzlePieces : public PhotoJoiner, public PuzzlePiecesWizardDelegate
{
public:
    PuzzlePieces();
    ~PuzzlePieces() override;

    // Every clone is a PuzzlePiecesPro.
    std::unique_ptr<Layer> createInstance() const override;
    juce::String getDisplayName() const override;
    bool usesTabButtons() const override;
    // The Auto Generate button follows the flag; nothing is marked for rendering.
    void setVisible(bool shouldBeVisible) override;
    // A fresh block with the default shape name, then the tile-effect reset.
    void resetToDefaults() override;
    // The tile-effect randomisation, then the jigsaw's grain, no photo jitter and a style from 0 to 5.
    void randomizeSettings() override;

    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override;
    // A set without pieces leaves the layer to be cut again at the next render.
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override;
    // A new photo drops the pieces, the cut-out shapes and the conform shape.
    void imageChanged(SxImageRgbaBytes* image, bool flag) override;

    // Draws the pieces onto the composite image (in a full-size render, the output image itself), or
    // the cut preview while the wizard is open.
    void renderLayer(LayerRenderContext& context) override;
    // The input with the pieces over it, redrawn within the requested region.
    SxImageRgbaBytes* renderCached(LayerRenderContext& context) override;
    // A full-size render draws the pieces over its input, so it takes over a handed-over input buffer.
    void allocateSourceCache(const LayerRenderContext& context) override;
    // While the wizard is open the layer shows its cut preview in a second pass.
    bool wantsSecondPass() const override;
    // The cut preview drawn into the output: the washed-out photo cut by dark lines, darker outside a
    // conform shape, the cut-out shapes in translucent red.
    SxImageRgbaBytes* renderSecondPass(LayerRenderContext& context) override;
    // Whether the piece at index lies on an earlier piece of the list, where both masks are firm
    // (above 199); such a piece is drawn on top, after the others. A piece without a mask lies on none.
    // Answers for pairs of pieces that kept their place since the last render are remembered.
    bool overlapsEarlierPiece(size_t index) const;

    void controlChanged(juce::Component* sender) override { PhotoJoiner::controlChanged(sender); }
    bool canAddTiles() const override;
    // Placement-tool callbacks: the layout tool edits the conform placement and the cut-out shapes; a
    // finished drag of the placement tool marks the selected pieces moved and draws them last.
    void placementChanged(LayerTool* tool, SxPlacement* placement, SxPlacement before, bool finished) override;
    std::vector<SxPlacement*> getPlacements(LayerTool* tool) override;
    // The layout tool deletes the selected shapes; the first remaining cut-out shape, else the
    // conform placement, becomes selected.
    void placementsDeleted(LayerTool* tool) override;
    // While the wizard is open, a selection change of the layout tool reaches the wizard's view.
    void placementSelectionChanged(LayerTool* tool) override;

    // The wizard's Apply (apply true): the pieces are dropped and cut anew at the next render, with the
    // shapes kept, as one undo step. A setting of the open wizard (apply false) redraws the cut preview.
    void regenerateTiles(bool apply) override;
    // The wizard closes: the cut preview ends and the placement tool is current again.
    void wizardUpdated() override;
    // List choices and loaded shapes go to the wizard's view, which knows the lists and buttons;
    // without one they are dropped.
    void imageListItemChosen(juce::Component* list, int index) override;
    void setCustomShape(SxImageAlphaByte* image, juce::Component* sender) override;
    // The list entry of the first cut-out shape, the one the wizard opens on.
    juce::String getOpeningCutoutShape() const override;

    // Opening the wizard: the layer takes the layout tool it will own (kept when it has one), and
    // selects the first cut-out shape alone, else the conform placement when a conform shape exists.
    void adoptLayoutTool(std::unique_ptr<LayerTool> tool);
    void selectFirstShape();
    // Then the layout tool becomes current and the next render draws the cut preview; no undo state.
    void beginCutPreview();
    // The wizard went without reaching the layer (its controls were torn down): the cut preview
    // ends, the layout tool stops being current (the placement tool is the layer's own again) and
    // the next render draws the pieces; no undo state.
    void endCutPreview();

    // Operations behind the jigsaw's controls (PuzzlePiecesOperations.cpp, PuzzlePiecesShapes.cpp).
    void markSelectedMoved();
    // The selected pieces back where they were cut, unmarked, with the photo covering the whole
    // puzzle; the placement tool then fits its frame around them and renders the whole preview.
    void putBackSelected();
    // Inverts the selected cut-out shapes and, when its placement is selected, the conform shape.
    void invertSelectedShapes();
    // The label of the next cut-out shape: "shapeMask" and a counter shared by the whole program.
    static juce::String nextShapeMaskName();
    // A cut-out shape of the pack group "Puzzle_Cutout", selected, at a random place.
    void addCutoutShape(const juce::String& name);
    // The conform shape of the pack group "Puzzle_Conform"; "00_shape" means none.
    void chooseConformShape(const juce::String& name);
    // A shape the user loaded, as a cut-out shape or as the conform shape (resized to 3000 pixels on
    // its longer side). A shape with no region or too many is refused: false, the layer unchanged.
    bool addCustomCutoutShape(SxRef<SxImageAlphaByte> image);
    bool setCustomConformShape(SxRef<SxImageAlphaByte> image);
    // Whether the wizard's invert controls apply: some shape exists (or, for a selection, is selected).
    bool hasShapes() const;
    bool hasSelectedShape() const;
    std::unique_ptr<PhotoJoinerPlacement> createPlacement() const override;

    // The cut template for the current style, piece size, inset and preview size; the caller owns it.
    SxImageAlphaByte* buildCutTemplate() const;
    // Replaces the pieces by a new cut of the template, stamped with the cut-out shapes and
    // conformed to the conform shape, in the frame of the composite image.
    virtual void createPuzzleMasks();
    // The pieces of a given template, stamped and conformed as createPuzzleMasks does, placed on an
    // image of imageSize; the template is changed.
    void createPiecesFromTemplate(SxImageAlphaByte& cutTemplate, juce::Point<int> imageSize);
    // One new piece cut at centre with the given size on the template, appended to the pieces.
    PuzzlePiecesPlacement& addPiece(int index, juce::Point<float>& centre, juce::Point<float>& extent);
    // The cut of a render: when the layer has no pieces and needs a cut, cuts them and clears the flag.
    // A full-size render cuts in the preview's frame and carries the pieces to the full size exactly as
    // a save does, so its picture equals that of a preview cut followed by a save.
    void cutPiecesForRender(const LayerRenderContext& context);

    // Where the cut sheets and shapes come from; the resource pack unless a test replaces it.
    using AlphaImageLoader = std::function<SxImageAlphaByte*(const juce::String& group, const juce::String& item)>;
    void setCutSheetLoader(AlphaImageLoader loader) { cutSheetLoader = std::move(loader); }

    PuzzlePiecesAutoTileData& getPuzzleData() const { return static_cast<PuzzlePiecesAutoTileData&>(*autoTileData); }
    // Every tile of the layer is a piece.
    PuzzlePiecesPlacement& getPiece(size_t index) const { return static_cast<PuzzlePiecesPlacement&>(*tiles[index]); }

    float paperTexture = 0.25f;
    float paperTextureScale = 0.5f;
    float bevelSize = 0.5f;
    bool cutPreviewActive = false;
    SxRef<SxImageAlphaByte> cutPreviewMask;
    std::vector<std::unique_ptr<LayoutPuzzlePiecesPlacement>> layoutTiles;
    int32_t puzzleStyle = 0;
    // One of the layer's tools, built when the wizard first opens.
    LayerTool* layoutPlacementTool = nullptr;

protected:
    // The layout tool forgets the shapes it knew too.
    void toolItemsReplaced() override;

private:
    AlphaImageLoader cutSheetLoader { getResourcePackAlphaImage };
    std::unique_ptr<LayerTool> ownedLayoutTool;

    // The view of the open wizard: the Adjust tab's controls while they are shown, when they have one.
    PuzzlePiecesWizardView* getWizardView() const;
    // Clears the application's current tool when it is the layout tool.
    void releaseLayoutTool();
    mutable PieceOverlapMemo overlapMemo;
    // What previews keep from one render to the next: the pass's working images, and the buffer a
    // region render lays the new region into over a copy of the picture before the two swap.
    PuzzlePiecesWorkingImages previewImages;
    SxRef<SxImageRgbaBytes> regionBuffer;

    void deselectShapes();
    // The conform placement fitted inside the preview image, centred, for the current conform shape.
    void placeConformShape();
    // The sized shape at a random place of the preview (two draws: y, then x), selected and labelled.
    void appendCutoutShape(std::unique_ptr<LayoutPuzzlePiecesPlacement> shape, SxRef<SxImageAlphaByte> mask);
    // After a shape change: the layout tool current, the canvas repainted.
    void showShapes();

    // The cut, with the pieces placed on an image of imageSize.
    void cutPieces(juce::Point<int> imageSize);
    void renderCutPreview(LayerRenderContext& context);
    // Forgets the remembered overlaps of pieces that are gone.
    void forgetOverlapsOfGonePieces();
    // The picture the pieces are composed onto; false when there is none.
    bool prepareRenderTarget(const LayerRenderContext& context);
    // Makes the region buffer the composite's size and copies the composite into it. False when a
    // region render has no buffer.
    bool keepRegionBuffer(bool regionRender);
    // The plain photo under the selected pieces, while the user moves it with the move-image tool.
    void drawMoveImagePreview(SxImageRgbaBytes& output, const LayerRenderContext& context) const;
};

// The jigsaw layer users work with: its pieces lie over the layers below
// instead of over a background of its own.
class PuzzlePiecesPro : public PuzzlePieces
{
public:
    bool showsTileBackgroundControls() const override;
    void renderBackground(const LayerRenderContext& context) override;
};

// Shows the layer's moveImageChecked in its move-image checkbox, through the
// layer's controls, once the message thread runs; a layer deleted before then,
// or one whose controls are not shown, is left alone.
class PuzzlePiecesAdjustMoveImageCheckboxCallback : public juce::CallbackMessage
{
public:
    explicit PuzzlePiecesAdjustMoveImageCheckboxCallback(PuzzlePieces& layer);
    void messageCallback() override;

private:
    juce::WeakReference<Layer> layer;
};
