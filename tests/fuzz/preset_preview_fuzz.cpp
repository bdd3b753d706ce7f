// Reads a preset file's bytes as the style browser does and renders a small
// preview of a photo with it, as choosing the preset does: no stored value may
// make the render hang, allocate without bound or crash.

#include "EffectCategories.h"
#include "PhotoDocument.h"
#include "PresetFiles.h"
#include "PresetRendering.h"
#include "ProductDefinition.h"

#include <cstddef>
#include <cstdint>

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

    PhotoDocument document(effects);
    auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(48, 36));
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x)
            photo->setPixel(packColor(255, static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7), 90), x, y);
    if (document.openPicture(photo))
        renderPresetOver(document, settings);
    return 0;
}
