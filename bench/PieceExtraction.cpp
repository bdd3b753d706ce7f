// The jigsaw cut of a 1400 x 933 preview: the 5000 x 3331 cut template from the first style's
// sheet, and the extraction of its pieces, plain and with cut-out and conform shapes.
#include "BenchSupport.h"

#include "CutTemplate.h"
#include "CutoutShapes.h"
#include "LayerCallback.h"
#include "PuzzlePieces.h"
#include "ShapeSheets.h"
#include "ShapeSilhouettes.h"

#include <cstdio>
#include <cstring>

namespace
{
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(1400, 933));
    };

    SxImageAlphaByte* fromGrey(const ShapeSheets::GreyImage& grey)
    {
        SxImageAlphaByte* image = SxImageAlphaByte::create(grey.width, grey.height);
        std::memcpy(image->data, grey.pixels.data(), grey.pixels.size());
        return image;
    }
} // namespace

int main()
{
    const ShapeSheets::GreyImage sheet = ShapeSheets::drawSheet(0);
    PreviewOwner owner;
    PuzzlePieces layer;
    layer.setCallback(&owner);
    layer.setCutSheetLoader([&](const juce::String&, const juce::String&) { return fromGrey(sheet); });
    layer.getPuzzleData().tileRatio = 0;
    layer.getPuzzleData().tileSize = 0.0f;
    layer.getPuzzleData().seed = 0.5f;

    const SxRef<SxImageAlphaByte> cutTemplate = SxRef<SxImageAlphaByte>::adopt(layer.buildCutTemplate());
    std::printf("template %d x %d\n", cutTemplate->width, cutTemplate->height);

    bench::measure("cut template 5000 x 3331", 3, [&] { SxRef<SxImageAlphaByte>::adopt(layer.buildCutTemplate()); });
    bench::measure("pieces of the template", 3,
                   [&]
                   {
                       const SxRef<SxImageAlphaByte> copy = SxRef<SxImageAlphaByte>::adopt(cutTemplate->clone());
                       layer.createPiecesFromTemplate(*copy, { 1400, 933 });
                   });
    std::printf("%zu pieces\n", layer.tiles.size());
    bench::measure("whole cut (template and pieces)", 3, [&] { layer.createPuzzleMasks(); });

    using ShapeSilhouettes::Group;
    for (size_t i = 0; i < 3; ++i)
    {
        const SxRef<SxImageAlphaByte> drawn =
            SxRef<SxImageAlphaByte>::adopt(fromGrey(ShapeSilhouettes::drawShape(Group::cutout, i)));
        auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
        shape->shapeMask = SxRef<SxImageAlphaByte>::adopt(makeListedCutoutShape(*drawn));
        shape->center = { 300.0f + 400.0f * static_cast<float>(i), 466.0f };
        shape->size = { 355.0f, 355.0f };
        shape->updateCorners();
        layer.layoutTiles.push_back(std::move(shape));
    }
    PuzzlePiecesAutoTileData& block = layer.getPuzzleData();
    block.conformShape = SxRef<SxImageAlphaByte>::adopt(fromGrey(ShapeSilhouettes::drawShape(Group::conform, 1)));
    block.conformPlacement = SxPlacement({ 700.0f, 466.0f }, { 900.0f, 900.0f }, 0.0);
    bench::measure("whole cut with 3 cut-out shapes and a conform shape", 3, [&] { layer.createPuzzleMasks(); });
    std::printf("%zu pieces\n", layer.tiles.size());
    return 0;
}
