// Loads a fragment layer from a pair stream, renders it over a small photo and
// saves it again: no stored fragment, size or outline may make this hang,
// allocate without bound or crash.

#include "LayerCallback.h"
#include "PhotoFragment.h"
#include "SxPropertySet.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace
{
    class FuzzPreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return photo.get(); }

        const SxRef<SxImageRgbaBytes> photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(64, 48));
    };

    // A white square on black, so that generation has a shape to break without the pack.
    SxRef<SxImageRgbaBytes> squareShape(const juce::String& group, const juce::String&)
    {
        if (group != "Shapes")
            return {};
        auto shape = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(16, 16));
        SxBounds inner(2.0f, 2.0f, 13.0f, 13.0f);
        shape->fill(packColor(255, 0, 0, 0));
        shape->fillRect(inner, packColor(255, 255, 255, 255));
        return shape;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPropertySet set;
    juce::MemoryInputStream stream(data, size, false);
    set.readPairs(stream);

    FuzzPreviewOwner owner;
    PhotoFragment layer;
    layer.setCallback(&owner);
    layer.setPackImageLoader(squareShape);
    layer.loadFromPropertySet(set, {});

    LayerRenderContext context;
    context.inputImage = owner.photo.get();
    context.baseOutputImage = owner.photo.get();
    context.fullSizeRender = size > 0 && (data[0] & 1) != 0;
    layer.renderCached(context);

    SxPropertySet saved;
    layer.saveToPropertySet(saved, {});
    layer.setCallback(nullptr);
    return 0;
}
