// Reads a preset file's bytes as the style browser does and renders a small
// preview of a photo with it, as choosing the preset does: no stored value may
// make the render hang, allocate without bound or crash. A jigsaw without
// stored pieces is cut from a small template (a real one is 5000 pixels long,
// too slow to fuzz).

#include "EffectCategories.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "PresetFiles.h"
#include "PresetRendering.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "StaticImageLayer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
    // A 48 x 36 photo, which the preview is.
    class SmallPreview : public LayerCallback
    {
    public:
        SmallPreview()
        {
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 48; ++x)
                    photo->setPixel(packColor(255, static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7), 90), x, y);
        }
        SxImageRgbaBytes* getPreviewImage() override { return photo.get(); }
        SxImageRgbaBytes* getOriginalImage() override { return photo.get(); }

        SxRef<SxImageRgbaBytes> photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(48, 36));
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EffectCategories effects;
    static const bool registered = []
    {
        registerLayerTypes(effects);
        return true;
    }();
    (void)registered;

    const SxPropertySet settings = PresetFiles::readSettings(juce::MemoryBlock(data, size), PresetFiles::Kind::effect);
    if (settings.isEmpty())
        return 0;

    SmallPreview preview;
    LayerManager layers;
    auto photoLayer = std::make_unique<StaticImageLayer>();
    photoLayer->setPhotoImage(preview.photo.get());
    layers.appendLayer(std::move(photoLayer));
    if (!restoreLayersAbovePhoto(layers, &preview, settings))
        return 0;

    for (Layer* layer : layers.getLayers())
        if (auto* pieces = dynamic_cast<PuzzlePieces*>(layer); pieces != nullptr && pieces->needsTileGeneration)
        {
            SxRef<SxImageAlphaByte> cut = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(160, 120));
            std::memset(cut->data, 255, 160 * 120);
            pieces->createPiecesFromTemplate(*cut, { 48, 36 });
            pieces->needsTileGeneration = false;
        }
    SxRef<SxImageRgbaBytes>::adopt(layers.render(nullptr, false, true));
    return 0;
}
