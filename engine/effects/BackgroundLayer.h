#pragma once

#include "BackgroundSettings.h"
#include "Layer.h"

// The backdrop the collage is drawn over: the photo, a colour of adjustable
// transparency or a tinted paper. It keeps its picture between renders and
// composites it over its input, so changes below it need no new picture.
class BackgroundLayer : public Layer
{
public:
    BackgroundLayer();

    std::unique_ptr<Layer> createInstance() const override;
    juce::String getDisplayName() const override;
    bool isBackgroundLayer() const override;
    bool usesTabButtons() const override;

    // Restores the settings; marks nothing and refreshes no panel.
    void resetToDefaults() override;
    // The background is never randomised.
    void randomizeSettings() override;
    void createTools() override;
    void rescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage) override;
    void rescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage) override;

    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override;
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override;

    void renderLayer(LayerRenderContext& context) override;
    // Composites the picture over the input within the context's bounds only.
    SxImageRgbaBytes* renderCached(LayerRenderContext& context) override;

    // A control of the panel wrote its bound field: undo snapshot, render, refresh.
    void controlChanged(juce::Component* sender) override;
    // The paper list (or another list) chose an entry; the panel itself is not refreshed.
    void imageListItemChosen(juce::Component* list, int index);
    // The panel's paper list, so that choices from it change the paper.
    void setPaperList(juce::Component* list) { paperList = list; }

    // Two hooks of the background's own for a layer derived from it; nothing in
    // the program calls them. The first does nothing, the second answers false.
    virtual void backgroundHook();
    virtual bool backgroundQuery() const;

    BackgroundSettings& getSettings() { return settings; }
    const SxImageRgbaBytes* getBackgroundImage() const { return backgroundImage.get(); }
    // Where papers come from; the resource pack unless a test replaces it.
    void setPackImageLoader(PackImageLoader loader) { packImageLoader = std::move(loader); }
    // Where the papers' names come from; the resource pack unless a test replaces them.
    void setPackItemNames(PackItemNames source) { packItemNames = std::move(source); }

private:
    // Renders the layer and draws the background picture, calling finishRow(y) on each row once it is drawn.
    void drawBackground(LayerRenderContext& context, const std::function<void(int)>& finishRow);
    // Renders the layer and draws the background row by row without keeping a picture of it, calling
    // finishRow(y, row) with each row; false, and nothing done, for a background that needs a whole picture.
    bool drawBackgroundRows(LayerRenderContext& context, const std::function<void(int, const uint8_t*)>& finishRow);

    BackgroundSettings settings;
    SxRef<SxImageRgbaBytes> backgroundImage;
    juce::Component* paperList = nullptr;
    PackImageLoader packImageLoader { loadResourcePackRgbaImage };
    PackItemNames packItemNames;
};
