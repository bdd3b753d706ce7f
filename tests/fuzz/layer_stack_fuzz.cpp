// Restores and appends a stored layer stack from a pair stream, renders it and
// saves it again: no count in the stream may make this hang, allocate without
// bound or crash.

#include "LayerManager.h"
#include "LayerRegistry.h"
#include "StaticImageLayer.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

class FuzzStackLayer : public Layer
{
public:
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<FuzzStackLayer>(); }
};

class FuzzStackBackground : public Layer
{
public:
    FuzzStackBackground() { dependsOnLayerBelow = false; }
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<FuzzStackBackground>(); }
    bool isBackgroundLayer() const override { return true; }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = []
    {
        LayerRegistry::layers().addPrototype(std::make_unique<FuzzStackBackground>());
        LayerRegistry::layers().addPrototype(std::make_unique<FuzzStackLayer>());
        return true;
    }();
    (void)registered;

    SxPropertySet set;
    juce::MemoryInputStream stream(data, size, false);
    set.readPairs(stream);

    const SxRef<SxImageRgbaBytes> photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(4, 3));
    LayerManager manager;
    auto photoLayer = std::make_unique<StaticImageLayer>();
    photoLayer->setPhotoImage(photo.get());
    manager.appendLayer(std::move(photoLayer));

    LayerSaveOptions options;
    options.forUndo = size > 0 && (data[0] & 1) != 0;
    manager.restoreLayersFromPropertySet(set, nullptr, options);
    manager.appendLayersFromPropertySet(set, nullptr);
    manager.moveBackgroundLayerDown();
    manager.setFullSizeMode(size > 1 && (data[1] & 1) != 0);
    SxRef<SxImageRgbaBytes>::adopt(manager.render(nullptr, false, true));

    SxPropertySet saved;
    manager.saveLayersToPropertySet(saved, options);
    return 0;
}
