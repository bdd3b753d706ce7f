#include "DefaultLooks.h"

#include "BackgroundLayer.h"
#include "LayerSaveOptions.h"
#include "PhotoDocument.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"

namespace
{
    PuzzlePieces* findJigsaw(LayerManager& layers)
    {
        for (Layer* layer : layers.getLayers())
            if (auto* jigsaw = dynamic_cast<PuzzlePieces*>(layer))
                return jigsaw;
        return nullptr;
    }
} // namespace

const std::vector<DefaultLooks::Look>& DefaultLooks::all()
{
    static const std::vector<Look> looks = {
        { "Classic", 101, 0, 0.8f, 0.5f, 0.5f, 0.05f, packColor(255, 255, 255, 255), nullptr },
        { "Small Pieces", 102, 1, 0.3f, 0.4f, 0.4f, 0.05f, packColor(255, 255, 255, 255), nullptr },
        { "Large Pieces", 103, 2, 1.0f, 0.7f, 0.6f, 0.05f, packColor(255, 255, 255, 255), nullptr },
        { "Round Knobs", 104, 4, 0.34f, 0.5f, 0.5f, 0.08f, packColor(255, 240, 236, 228), nullptr },
        { "Deep Relief", 105, 3, 0.7f, 1.0f, 0.9f, 0.1f, packColor(255, 255, 255, 255), nullptr },
        { "Flat Cut", 106, 5, 0.5f, 0.1f, 0.1f, 0.0f, packColor(255, 255, 255, 255), nullptr },
        { "Night Table", 107, 0, 0.6f, 0.6f, 0.8f, 0.12f, packColor(255, 34, 36, 44), nullptr },
        { "On Paper", 108, 2, 0.5f, 0.5f, 0.6f, 0.1f, packColor(255, 255, 255, 255), "PaperTexture_02" },
    };
    return looks;
}

SxPropertySet DefaultLooks::makeSettings(const Look& look, PhotoDocument& document)
{
    seedSystemRandom(look.seed);
    document.imageLoaded();
    PuzzlePieces* jigsaw = findJigsaw(document.getLayers());
    auto* backgroundLayer = dynamic_cast<BackgroundLayer*>(document.getLayers().findBackgroundLayer());
    if (jigsaw == nullptr || backgroundLayer == nullptr)
        return {};

    // The cut follows the block's style; the layer's own style number is kept equal to it.
    PuzzlePiecesAutoTileData& block = jigsaw->getPuzzleData();
    block.tileRatio = look.style;
    jigsaw->puzzleStyle = look.style;
    block.tileSize = look.pieceSize;
    block.grain = look.grain;
    jigsaw->bevelSize = look.bevelSize;
    for (const auto& light : jigsaw->shading->lights)
        light->shadowStrength = look.shadowStrength;

    // The jigsaw layer leaves its ground transparent: what shows between the pieces is the
    // background layer under it.
    BackgroundSettings& background = backgroundLayer->getSettings();
    background.styleMode = look.paper != nullptr ? BackgroundSettings::paperStyle : BackgroundSettings::colorStyle;
    background.color = look.backgroundColor;
    background.strength = 1.0f;
    if (look.paper != nullptr)
        background.paper = look.paper;

    SxPropertySet settings;
    document.getLayers().saveLayersToPropertySet(settings, LayerSaveOptions());
    return settings;
}
