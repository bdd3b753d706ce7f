#pragma once

#include "PhotoJoiner.h"
#include "PhotoTileAutoTileData.h"
#include "PhotoTilePlacement.h"
#include "SxImageAlphaByte.h"

#include <optional>

// The bordered-tile effect: a tile effect whose tiles carry a band of one
// colour along their edges and, optionally, a shaped edge from the resource
// pack group "Borders". Its generator can pull tiles towards the picture's
// centre and lay bands of tiles along the rows or columns of a shape. The
// program's start-up does not register it; it lives wherever a prototype of
// it is registered.
class PhotoTile : public PhotoJoiner
{
public:
    PhotoTile();

    std::unique_ptr<Layer> createInstance() const override;
    juce::String getDisplayName() const override;
    // The bordered block's defaults (the layer keeps its block object, so a wizard holding it never sees it
    // freed), then the common reset, which ends with randomizeSettings.
    void resetToDefaults() override;
    void randomizeSettings() override;

    // The common keys first, then the bordered block's keys.
    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override;
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override;

    std::unique_ptr<PhotoJoinerPlacement> createPlacement() const override;
    void renderLayer(LayerRenderContext& context) override;
    // The open wizard's shape and border choices go into the block, then the tiles are generated again.
    void regenerateTiles(bool apply) override;
    // The per-tile border list gives the selected tiles the chosen entry of the pack group "Borders"; an
    // entry the group lacks changes no tile. Every other list goes to the common handler.
    void imageListItemChosen(juce::Component* list, int index) override;
    // The per-tile panel's border list ("borderImageList"), so that choices from it change the borders.
    void setBorderImageList(juce::Component* list) { borderImageList = list; }
    // The common teardown; the border list goes with the panel.
    void destroyUI() override;

    // What the per-tile panel's border controls do: the selected tiles take the value.
    void setSelectedBorderSize(float size);
    void setSelectedBorderShapeSize(float size);
    void setSelectedBorderColor(PackedColor colour);

    // The border the per-tile panel shows for the selected tiles: the averages of their band widths, shape
    // depths and of each colour byte (truncated). Nothing when no tile is selected.
    struct BorderAverage
    {
        float borderSize;
        float borderShapeSize;
        PackedColor borderColor;
    };
    std::optional<BorderAverage> averageSelectedBorder() const;

    // Replaces the tiles by a new layout made from the block.
    void generateTiles();
    // Creates one tile, appends it to the tiles and returns it. index counts the tiles added so far in this
    // generation, with the band runs too short for a tile among them; pull says whether the tile is drawn
    // towards the picture's centre.
    PhotoTilePlacement* addTile(int index, juce::Point<float> centre, juce::Point<float> size, bool pull);

    // The factor (0..1) by which the shaped edge keeps the picture pixel (x, y) of the tile. The shape's width
    // runs along each edge, repeating, and its rows run into the tile, row 0 on the edge.
    static float edgeShapeCoverage(const PhotoTilePlacement& tile, const SxImageAlphaByte& shape, float shapeDepth,
                                   float shapeScale, juce::Point<float> point);

    PhotoTileAutoTileData& getTileData() const { return static_cast<PhotoTileAutoTileData&>(*autoTileData); }

private:
    template <typename Change> void changeSelectedTiles(Change&& change);

    juce::Component* borderImageList = nullptr;
};
