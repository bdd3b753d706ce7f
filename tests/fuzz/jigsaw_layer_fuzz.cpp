// Loads a jigsaw layer from a pair stream, cuts a small template with its stored
// cut-out and conform shapes (a real template is 5000 pixels long, too slow to
// fuzz), and saves it again: no stored value may make this
// hang, allocate without bound or crash.

#include "LayerCallback.h"
#include "PuzzlePieces.h"
#include "SxPropertySet.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(40, 30));
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPropertySet set;
    juce::MemoryInputStream stream(data, size, false);
    set.readPairs(stream);

    PreviewOwner owner;
    PuzzlePiecesPro layer;
    layer.setCallback(&owner);
    layer.loadFromPropertySet(set, {});

    SxRef<SxImageAlphaByte> cutTemplate = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(160, 120));
    std::memset(cutTemplate->data, 255, 160 * 120);
    layer.createPiecesFromTemplate(*cutTemplate, { 40, 30 });

    SxPropertySet saved;
    layer.saveToPropertySet(saved, {});
    return 0;
}
