// An undo restore of the window's stack (the photo, the background layer and a
// jigsaw cut into its pieces, over the preview of a generated 24-megapixel
// photo) on its fast path: the snapshot's active layer is reloaded after every
// other layer has been found to hold what the snapshot holds for it. With the
// jigsaw active that check saves the background layer; with the background
// active it saves the jigsaw and its pieces, the dearest case. The restore
// alone is timed, not the render that follows it.
// Usage: bench_UndoRestore [repeats] (default 20).

#include "BackgroundLayer.h"
#include "BenchSupport.h"
#include "EffectCategories.h"
#include "LayerSaveOptions.h"
#include "LayerStackState.h"
#include "PhotoDocument.h"
#include "ProductDefinition.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{
    // An undo snapshot of the stack with `active` as its active layer, as the window takes one.
    SxPropertySet snapshotWithActive(LayerManager& stack, int active)
    {
        stack.selectLayer(stack.getLayer(active), true);
        SxPropertySet snapshot;
        stack.saveLayersToPropertySet(snapshot, LayerSaveOptions { true, false });
        snapshot.setInt(LayerStackState::activeUndoLayerKey, active);
        return snapshot;
    }
} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    juce::ScopedJuceInitialiser_GUI framework;
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        PhotoDocument document(effects);
        seedSystemRandom(20261217);
        if (!bench::openGeneratedPhoto(document, 6000, 4000))
            return 1;
        LayerManager& stack = document.getLayers();
        if (stack.render(nullptr, false, false) == nullptr)
            return 1;
        const auto* jigsaw = dynamic_cast<const PuzzlePieces*>(stack.getLayer(2));
        if (dynamic_cast<BackgroundLayer*>(stack.getLayer(1)) == nullptr || jigsaw == nullptr)
            return 1;
        std::printf("%d pieces\n", static_cast<int>(jigsaw->tiles.size()));

        // Changes the active layer, restores the snapshot and counts the restores that rebuilt
        // the stack instead (the layer objects replaced).
        const auto undoOf = [&](int active, const char* label, const std::function<void(Layer&)>& change)
        {
            const SxPropertySet snapshot = snapshotWithActive(stack, active);
            int rebuilt = 0;
            bench::measure(
                label, repeats,
                [&]
                {
                    const Layer* other = stack.getLayer(3 - active);
                    change(*stack.getLayer(active));
                    stack.restoreLayersFromPropertySet(snapshot, &document, LayerSaveOptions { true, false });
                    rebuilt += stack.getLayer(3 - active) != other;
                });
            std::printf("  rebuilt %d of %d times\n", rebuilt, repeats);
        };
        undoOf(2, "undo, jigsaw active (background checked)",
               [](Layer& layer) { static_cast<PuzzlePieces&>(layer).bevelSize = 0.25f; });
        undoOf(1, "undo, background active (jigsaw checked)",
               [](Layer& layer) { static_cast<BackgroundLayer&>(layer).getSettings().strength = 0.5f; });
    }
    return 0;
}
