// Loads a jigsaw layer from a pair stream, cuts a small template with its stored
// cut-out and conform shapes, and saves it again: no stored value may make this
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

    // A sheet of bright cells 20 pixels apart.
    SxImageAlphaByte* gridSheet(const juce::String&, const juce::String&)
    {
        SxImageAlphaByte* sheet = SxImageAlphaByte::create(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                sheet->getRow(y)[x] = x % 20 < 2 || y % 20 < 2 ? 0 : 255;
        return sheet;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPropertySet set;
    juce::MemoryInputStream stream(data, size, false);
    set.readPairs(stream);

    PreviewOwner owner;
    PuzzlePiecesPro layer;
    layer.setCallback(&owner);
    layer.setCutSheetLoader(gridSheet);
    layer.loadFromPropertySet(set, {});

    SxRef<SxImageAlphaByte> cutTemplate = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(160, 120));
    std::memset(cutTemplate->data, 255, 160 * 120);
    layer.createPiecesFromTemplate(*cutTemplate, { 40, 30 });
    layer.createPuzzleMasks();

    SxPropertySet saved;
    layer.saveToPropertySet(saved, {});
    return 0;
}
