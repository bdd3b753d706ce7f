// An undo state of a stack with a cut jigsaw brings back the very picture it
// was taken from, whatever was done in between and whichever way the stack is
// restored.

#include "JigsawGrainCache.h"
#include "JigsawScene.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "LayerStackState.h"
#include "LayerTestDoubles.h"
#include "LayerTypes.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"
#include "SxPropertySet.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int width = 240;
    constexpr int height = 180;

    // A photo layer and a jigsaw layer over it, cut at the first render from the cut sheets the
    // content generator draws; the paper relief comes from wherever a restored layer takes it too.
    class JigsawStack
    {
    public:
        JigsawStack()
        {
            manager.setCallback(&stackOwner);
            auto photoLayer = std::make_unique<StaticImageLayer>();
            photoLayer->setPhotoImage(photo.get());
            manager.appendLayer(std::move(photoLayer));

            JigsawGrainCache::clear();
            seedSystemRandom(2024);
            auto layer = std::make_unique<PuzzlePiecesPro>();
            layer->setCallback(&preview);
            // The loader holds a token for as long as this layer lives.
            const auto token = std::make_shared<int>();
            firstJigsaw = token;
            layer->setCutSheetLoader([token](const juce::String& group, const juce::String& item)
                                     { return testing_support::drawnCutSheet(group, item); });
            manager.selectLayer(manager.appendLayer(std::move(layer)), true);
        }

        // Whether the jigsaw the stack was made with is still in it: a rebuilt stack deletes it,
        // though its new jigsaw may well take the old one's address.
        bool hasFirstJigsaw() const { return !firstJigsaw.expired(); }

        PuzzlePiecesPro& jigsaw() const { return static_cast<PuzzlePiecesPro&>(*manager.getLayer(1)); }

        std::vector<uint8_t> render()
        {
            const SxImageRgbaBytes* image = manager.render(nullptr, false, false);
            if (image == nullptr)
                return {};
            return { image->data, image->data + image->rowBytes() * static_cast<size_t>(image->height) };
        }

        // An undo state as the program takes one; with one selected layer it names that layer, and
        // the restore then reads the layer's settings back into the layer in place.
        SxPropertySet takeUndoState(bool namingTheLayer) const
        {
            SxPropertySet state;
            LayerSaveOptions options;
            options.forUndo = true;
            manager.saveLayersToPropertySet(state, options);
            if (namingTheLayer)
                state.setInt(LayerStackState::activeUndoLayerKey, manager.getSelectedLayerIndex());
            return state;
        }

        void restore(const SxPropertySet& state)
        {
            LayerSaveOptions options;
            options.forUndo = true;
            manager.restoreLayersFromPropertySet(state, &preview, options);
        }

    private:
        SxRef<SxImageRgbaBytes> photo = testing_support::makeGeneratedPhoto(width, height);
        testing_support::PreviewOwner preview { width, height };
        RecordingStackOwner stackOwner;
        std::weak_ptr<int> firstJigsaw;

    public:
        LayerManager manager;
    };

    // How many pixels of two pictures of the same size differ.
    size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        if (a.size() != b.size())
            return std::max(a.size(), b.size()) / 4;
        size_t count = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            count +=
                !std::equal(a.begin() + static_cast<std::ptrdiff_t>(i), a.begin() + static_cast<std::ptrdiff_t>(i + 4),
                            b.begin() + static_cast<std::ptrdiff_t>(i));
        return count;
    }

    // A user's step between taking the undo state and undoing it.
    struct Step
    {
        const char* name;
        bool changesThePicture;
        std::function<void(PuzzlePiecesPro&)> apply;
    };

    const Step steps[] = {
        { "nothing", false, [](PuzzlePiecesPro&) {} },
        { "hidden", true, [](PuzzlePiecesPro& layer) { layer.setVisible(false); } },
        { "a piece dragged, turned and lifted to the top", true,
          [](PuzzlePiecesPro& layer)
          {
              for (const auto& tile : layer.tiles)
                  tile->isSelected = false;
              PhotoJoinerPlacement& piece = *layer.tiles[layer.tiles.size() / 3];
              piece.isSelected = true;
              piece.center += { 17.3f, -9.6f };
              piece.orientation += 0.21;
              piece.updateCorners();
              layer.markSelectedMoved();
              layer.bringSelectedToFront();
          } },
        { "cut again with other settings", true,
          [](PuzzlePiecesPro& layer)
          {
              layer.getPuzzleData().seed = 0.37f;
              layer.bevelSize = 0.9f;
              layer.tiles.clear();
              layer.needsTileGeneration = true;
          } },
    };
} // namespace

class PuzzlePiecesUndo : public testing::Test
{
protected:
    void SetUp() override
    {
        LayerRegistry::layers().clear();
        registerLayerTypes(LayerRegistry::layers());
    }
    void TearDown() override
    {
        EXPECT_TRUE(testing_support::dispatchPendingMessages());
        LayerRegistry::layers().clear();
    }

    FakeApplication application;
};

TEST_F(PuzzlePiecesUndo, RestoringTheUndoStateGivesBackTheSamePicture)
{
    for (const bool inPlace : { true, false })
        for (const Step& step : steps)
        {
            SCOPED_TRACE(testing::Message()
                         << step.name << (inPlace ? ", layer restored in place" : ", stack rebuilt"));
            JigsawStack stack;
            const std::vector<uint8_t> before = stack.render();
            ASSERT_GT(stack.jigsaw().tiles.size(), 20u);
            const SxPropertySet state = stack.takeUndoState(inPlace);

            step.apply(stack.jigsaw());
            stack.jigsaw().markNeedsRender();
            stack.manager.invalidateLayersFrom(&stack.jigsaw(), false);
            const std::vector<uint8_t> stepped = stack.render();
            EXPECT_EQ(differingPixels(before, stepped) > 0, step.changesThePicture);
            const SxPropertySet steppedState = stack.takeUndoState(inPlace);

            stack.restore(state);
            EXPECT_EQ(stack.hasFirstJigsaw(), inPlace);
            stack.manager.setAllNeedRender();
            EXPECT_EQ(differingPixels(before, stack.render()), 0u) << "undone";

            stack.restore(steppedState);
            stack.manager.setAllNeedRender();
            EXPECT_EQ(differingPixels(stepped, stack.render()), 0u) << "redone";
        }
}

TEST_F(PuzzlePiecesUndo, ACopyOfTheLayerDrawsTheSamePicture)
{
    JigsawStack stack;
    const std::vector<uint8_t> original = stack.render();
    std::unique_ptr<Layer> copy = stack.jigsaw().createInstance();
    copy->copyFrom(stack.jigsaw());
    const std::unique_ptr<Layer> replaced = stack.manager.replaceFirstEffectLayer(std::move(copy));
    ASSERT_NE(&stack.jigsaw(), replaced.get());
    stack.manager.setAllNeedRender();
    EXPECT_EQ(differingPixels(original, stack.render()), 0u);
}
