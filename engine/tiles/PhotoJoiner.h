#pragma once

#include "BackgroundSettings.h"
#include "Layer.h"
#include "PhotoJoinerAutoTileData.h"
#include "PhotoJoinerControlsView.h"
#include "PhotoJoinerPlacement.h"
#include "PreviewTilePlacements.h"
#include "ReliefTextureCache.h"
#include "SxShading.h"
#include "ToolCallbacks.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TileRenderPass;

// The layer of the tile effects: a collage of tiles, each a rotated piece of
// the photo (or of an image of its own) over a background. It owns the tiles,
// the block they are generated from, the lighting and the picture the tiles
// are composited into. Derived effects replace its generation and rendering
// and keep its bookkeeping, persistence and render helpers.
class PhotoJoiner : public Layer,
                    public SxPlacementToolCallback,
                    public SxToolCallback,
                    public SxLightToolCallback,
                    public SxClickToolCallback,
                    public PhotoJoinerGenerateTilesDelegate
{
public:
    PhotoJoiner();
    ~PhotoJoiner() override;

    std::unique_ptr<Layer> createInstance() const override;
    juce::String getDisplayName() const override;
    // Default settings in place (the block is kept: a wizard may hold it), then randomizeSettings.
    void resetToDefaults() override;
    // New generation parameters and lighting; the tiles are generated again at the next render.
    void randomizeSettings() override;

    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override;
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override;

    void imageChanged(SxImageRgbaBytes* image, bool flag) override;
    void releaseBuffers() override;
    void rescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage) override;
    void rescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage) override;

    // Draws the background and the tiles into the composite image, generating the tiles first when
    // the list is empty and generation is pending.
    void renderLayer(LayerRenderContext& context) override;
    // Renders when needed, then copies the requested region of the composite image into the output,
    // with the photo under the selected tiles shown while the move-image tool is in use.
    SxImageRgbaBytes* renderCached(LayerRenderContext& context) override;

    void controlChanged(juce::Component* sender) override { Layer::controlChanged(sender); }
    // A list of the panels or of the wizard chose an entry: the shown controls take it; nothing
    // happens while none are shown.
    void imageListItemChosen(juce::Component* list, int index) override;
    // The placement tool edits every tile; any other tool the photo placements of the selected
    // tiles, each marked selected as its tile is.
    std::vector<SxPlacement*> getPlacements(LayerTool* tool) override;
    // A tool moved or resized a tile. A finished drag of the placement tool carries the photo of the
    // selected tiles along when moveImageChecked is set (not when only one side changed), then the
    // layer records an undo state and renders the changed region.
    void placementChanged(LayerTool* tool, SxPlacement* placement, SxPlacement before, bool finished) override;
    // The selection changed: the Adjust tab's controls show it.
    void placementSelectionChanged(LayerTool* tool) override;
    // The placement tool deleted the selected tiles; the first remaining tile becomes selected.
    void placementsDeleted(LayerTool* tool) override;
    // The add-tile tool's click: a copy of a random tile (of the selection when it has two or more) at the point.
    void clicked(LayerTool* tool, juce::Point<float> point, bool shiftHeld) override;
    // The light tool changed a light: the panels follow, an undo state is recorded and the layer renders.
    void lightChanged(LayerTool* tool) override;
    // The selected light or the set of lights changed: the light controls are bound to the selected light.
    void lightsEdited(LayerTool* tool) override;
    // The light tool asks for the panels to show the model again.
    void lightToolUpdateUI(LayerTool* tool) override;
    // A tool's change of state goes the way of a control change, the tool's component as sender.
    void toolChanged(LayerTool* tool) override;

    // Operations on the tiles behind the panels' controls (PhotoJoinerOperations.cpp). Each
    // changes the model only; the caller ends the change with finishChange.
    // The selected tiles, one after the other in list order, moved to the end (drawn on top) or to
    // the front (so that they end there in reverse order).
    void bringSelectedToFront();
    void sendSelectedToBack();
    // A copy of every selected tile, 20 pixels right and down, appended and selected in its place.
    void cloneSelected();
    // The variations: one system random draw per tile (two for the image shift), selected or not,
    // so that a selected tile's values depend on its place in the list.
    void varySelectedSize();
    void varySelectedRotation();
    void varySelectedLocation();
    void shiftSelectedImages();
    // A photo setting of every selected tile.
    void setOnSelected(float PhotoJoinerPlacement::*field, float value);
    void setPaperFadeColorOnSelected(PackedColor colour);
    // The curl of every selected tile; it is exact (not a random fraction) when fewer than three are selected.
    void setCurlOnSelected(float value);
    // One default light (selected) with the default ambient light and shadow.
    void resetLight();
    // Every selected tile with an image of its own drops it and shows the preview image again, whole.
    void removeSelectedCustomImages();
    // The image file at the absolute path, resized to cover the preview at its own ratio, becomes the
    // image of every selected tile, placed over the whole preview; then the common ending. False, and
    // nothing changed, when the path names no readable image.
    bool setCustomImage(const juce::String& path);
    // Every selected tile's image (its own, else the preview) fitted to cover the preview; angles stay.
    void fitSelectedImages();
    // Places image as the smallest box of imageSize's aspect ratio that holds area, centred on it, in
    // whole pixels, and recomputes its corners; the angle stays. False for an empty image size.
    static bool coverArea(SxPlacement& image, juce::Point<int> imageSize, const SxBounds& area);
    // The mean photo settings of the selected tiles, each colour byte averaged; none without a selection.
    struct SelectionAverages
    {
        float contrastVariation = 0.0f, colorVariation = 0.0f, saturation = 0.0f, curl = 0.0f;
        float paperTexture = 0.0f, paperTextureScale = 0.0f, paperFade = 0.0f, grain = 0.0f;
        PackedColor paperFadeColor = 0;
    };
    std::optional<SelectionAverages> getSelectionAverages() const;
    // The common end of a change: an undo state, a re-render of the whole layer, the panels refreshed.
    void finishChange();

    // The selected tiles in list order.
    std::vector<PhotoJoinerPlacement*> getSelectedTiles() const;
    // Selects only the tile at index, which must exist.
    virtual void selectTile(int index);
    // The keys T, P and L make the placement, move-image and light tools current.
    bool handleKeyPress(const LayerKey& key) override;
    // Both forget the tools, which the layer's tool list owns; destroyUI also forgets the controls.
    void destroyUI() override;
    void deleteTools() override;
    // The placement, move-image and light tools, from the application; the keys T, P and L make them current.
    // Once made, the first tile is selected and the placement tool becomes current.
    void createTools() override;

    virtual bool showsTileBackgroundControls() const;
    virtual bool canAddTiles() const;
    virtual std::unique_ptr<PhotoJoinerPlacement> createPlacement() const;
    // Draws the background into the composite image.
    virtual void renderBackground(const LayerRenderContext& context);

    // Recomputes every tile's corners, which redraws its render values.
    void refreshTiles();

    // Tile generation (PhotoJoinerTileGeneration.cpp).
    // Replaces the tiles by a layout generated from the auto-tile block for the preview size.
    void generateTiles();
    // Creates the index-th generated tile at a cell position with a cell size, and appends it.
    PhotoJoinerPlacement& addTile(int index, juce::Point<float> position, juce::Point<float> tileSize);
    // The wizard's request: the shape chosen in the open wizard's "shapeImageList" becomes tileShape,
    // then generate again, record an undo state, render and refresh.
    void regenerateTiles(bool apply) override;
    // The name of the entry of the pack group that the open wizard's list of that name selects goes into
    // field; without an open wizard, a selection or such an entry the field keeps its value.
    void takeWizardChoice(const juce::String& listName, const juce::String& group, juce::String& field) const;
    // Cell width over height for the block's tileRatio.
    float tileAspectRatio() const;

    // Keeps the composite image when it has the input's size, else makes a new one.
    void ensureCompositeImage(const LayerRenderContext& context);
    // c mixed toward the tile's fade colour by its distance from the tile's middle; one tile-random draw.
    static PackedColor applyPaperFade(const PhotoJoinerPlacement& tile, juce::Point<float> point, PackedColor c);
    // The curl relief: largest near the corners, 0 along the tile's middle lines.
    static float curlHeight(const PhotoJoinerPlacement& tile, juce::Point<float> point);
    // The same at unit coordinates already taken through the tile's transform.
    static float curlHeightAtUnit(const PhotoJoinerPlacement& tile, float u, float v);

    // Where papers come from; the resource pack unless a test replaces it.
    void setPackImageLoader(PackImageLoader loader)
    {
        packImageLoader = std::move(loader);
        reliefTexture.forget();
    }
    const PackImageLoader& getPackImageLoader() const { return packImageLoader; }
    // Where the names of the pack's groups come from; the resource pack unless a test replaces it.
    void setPackItemNames(PackItemNames source) { packItemNames = std::move(source); }
    // The names (without extension) of the group's items, in pack order.
    juce::StringArray getPackItemNames(const juce::String& group) const;
    // The paper relief texture from the pack, kept between renders.
    SxRef<SxImageAlphaByte> getReliefTexture() { return reliefTexture.get(packImageLoader); }

    // The size of the image the tiles are placed on: the owner's preview photo, else the last input.
    juce::Point<float> getPreviewImageSize() const;

    // The controls of the layer's panels while they are shown (null when none or when they are gone).
    void setControls(PhotoJoinerControlsView* shownControls) { controls = shownControls; }
    PhotoJoinerControlsView* getControls() const { return controls.get(); }

    LayerTool* placementTool = nullptr;
    LayerTool* moveImageTool = nullptr;
    LayerTool* addPlacementTool = nullptr;
    LayerTool* lightTool = nullptr;
    BackgroundSettings background;
    PackedColor tileBackgroundColor = packColor(255, 255, 255, 255);
    bool tileBackgroundShown = false;
    std::unique_ptr<SxShading> shading;
    bool selectFirstPending = false;
    std::vector<std::unique_ptr<PhotoJoinerPlacement>> tiles;
    bool moveImageChecked = false;
    std::unique_ptr<PhotoJoinerAutoTileData> autoTileData;
    bool needsTileGeneration = true;
    float selectionSizeShift = 0.1f;
    float selectionRotationShift = 0.1f;
    float selectionLocationShift = 0.1f;
    float selectionImageShift = 0.1f;
    float tileInset = 0.0f;
    float dropShadowHeight = 0.5f;
    float dropShadowStrength = 0.5f;
    SxRef<SxImageRgbaBytes> compositeImage;

protected:
    // The lighting every new or randomised effect starts with.
    static std::unique_ptr<SxShading> createDefaultShading();
    // After tiles were dropped or replaced: the tools that edit them forget the tiles they knew by
    // address. Derived effects tell the tools of their other items too.
    virtual void toolItemsReplaced();

    // The render of the tile effects: the layer's own render step, the composite image, the tiles
    // generated by generate when the list is empty and generation is pending, their render values
    // redrawn, the pass run over them, then the posted messages.
    void renderTiles(LayerRenderContext& context, const std::function<void()>& generate, TileRenderPass& pass);
    // After a render, on the message thread: select the first tile when that is pending, and refresh
    // the panels after a preview render.
    void postRenderMessages(bool fullSizeRender);

    PackImageLoader packImageLoader { loadResourcePackRgbaImage };
    PackItemNames packItemNames;

private:
    juce::WeakReference<PhotoJoinerControlsView> controls;
    ReliefTextureCache reliefTexture;
    // The tiles' preview placements while a full-size render has them at the photo's size.
    PreviewTilePlacements previewPlacements;

    void forgetTools();
    // Selects the first tile, if any, once the message thread gets to it.
    void postSelectFirstTile();
    // Carries one tile and its photo placement from a picture of fromSize to one of toSize.
    static PreviewTilePlacements::Rescale tileRescale(juce::Point<float> toSize, juce::Point<float> fromSize);
    void saveCustomImages(SxPropertySet& set, const LayerSaveOptions& options) const;
    void attachCustomImages(const SxPropertySet& set, const LayerSaveOptions& options, juce::Point<float> imageSize);
};
