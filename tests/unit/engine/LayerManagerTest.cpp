/*
 * Exercises LayerManager as a stack with the photo at index 0 and effect layers above it, rendered
 * from bottom to top. The tests set flags on recording layers and read back what these were given,
 * how often they ran and which images they still hold. render takes a region, an interactive flag
 * and a flag for taking the result; a taken result belongs to the caller, who must release it,
 * while any other stays with its layer. Further tests cover marking layers for a new render, the
 * order of the list and selection.
 */
#include "LayerTestDoubles.h"
#include "StaticImageLayer.h"

#include <gtest/gtest.h>

namespace
{
    // A stack over a photo of the given size, with the photo layer at index 0.
    struct Stack
    {
        // The photo goes in before any other layer, because the stack treats index 0 as its base.
        // base is only a borrowed pointer; the manager owns the layer.
        explicit Stack(int width = 100, int height = 80)
            : photoImage(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height))),
              photo(photoImage.get())
        {
            manager.setCallback(&owner);
            auto photoLayer = std::make_unique<StaticImageLayer>();
            photoLayer->setPhotoImage(photo);
            base = static_cast<StaticImageLayer*>(manager.appendLayer(std::move(photoLayer)));
        }

        // The marker ends up in the first byte of the layer's output, so data[0] tells which layer
        // made an image. appendLayer hands back the very layer it was given, which makes the
        // downcast valid.
        RecordingLayer* add(uint8_t marker, bool dependsOnBelow = true)
        {
            return static_cast<RecordingLayer*>(
                manager.appendLayer(std::make_unique<RecordingLayer>(marker, dependsOnBelow)));
        }

        // Members are destroyed from last to first: the manager and its layers go before the owner
        // and the photo they were given. photo is initialised from photoImage and so has to follow
        // it.
        SxRef<SxImageRgbaBytes> photoImage;
        SxImageRgbaBytes* photo;
        RecordingStackOwner owner;
        LayerManager manager;
        StaticImageLayer* base = nullptr;
    };

    std::vector<Layer*> layersOf(const LayerManager& manager)
    {
        return manager.getLayers();
    }
} // namespace

TEST(LayerStackRender, PhotoAloneRendersThePhotoAndTakingTheResultCopiesIt)
{
    Stack stack;
    EXPECT_EQ(stack.manager.render(nullptr, false, false), stack.photo);

    // Without effects the result is the photo itself, which the photo layer still needs, so a
    // caller that takes the result gets a copy and releases only that.
    SxImageRgbaBytes* taken = stack.manager.render(nullptr, false, true);
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, stack.photo);
    EXPECT_EQ(taken->width, 100);
    EXPECT_EQ(taken->height, 80);
    taken->release();

    stack.base->setVisible(false);
    EXPECT_EQ(stack.manager.render(nullptr, false, false), stack.photo) << "the photo layer always renders";
}

TEST(LayerStackRender, EmptyStackOrMissingPhotoRendersNothing)
{
    LayerManager empty;
    EXPECT_EQ(empty.render(nullptr, false, true), nullptr);

    Stack stack;
    stack.add(1);
    stack.base->setPhotoImage(nullptr);
    EXPECT_EQ(stack.manager.render(nullptr, false, true), nullptr);
    const SxBounds region(0, 0, 10, 10);
    EXPECT_EQ(stack.manager.render(&region, false, false), nullptr);
}

TEST(LayerStackRender, ChainPassesEachOutputToTheNextVisibleLayer)
{
    Stack stack;
    stack.owner.scale = 2.5f;
    RecordingLayer* a = stack.add(1);
    RecordingLayer* hidden = stack.add(2);
    RecordingLayer* c = stack.add(3);
    hidden->setVisible(false);

    SxImageRgbaBytes* result = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(result, c->getOutputImage());
    EXPECT_EQ(result->data[0], 3);
    EXPECT_EQ(a->receivedInput, stack.photo);
    EXPECT_EQ(hidden->renderCount, 0);
    EXPECT_EQ(c->receivedInput, a->getOutputImage()) << "a hidden layer is skipped";
    EXPECT_EQ(c->receivedBase, stack.photo);
    // Bounds are inclusive, so a 100 by 80 photo ends at column 99 and row 79.
    EXPECT_EQ(c->receivedBounds, SxBounds(0, 0, 99, 79));
    EXPECT_FLOAT_EQ(c->receivedScale, 2.5f);
    EXPECT_EQ(c->getRenderContext().inputImage, c->receivedInput) << "each layer keeps a copy of its context";

    stack.manager.render(nullptr, false, false);
    EXPECT_EQ(a->renderCount, 1);
    EXPECT_EQ(c->renderCount, 1) << "unchanged layers return their cached output";
}

TEST(LayerStackRender, RegionIsClippedIntoThePhotoForTheLayersAbove)
{
    struct Case
    {
        SxBounds region, expected;
    };
    // A region that sticks out is cut at the photo's edges: columns 90 to 150 become 90 to 99.
    // Default-constructed bounds stand for the whole photo instead of giving an empty result.
    const Case cases[] = {
        { { -20, -20, 50, 50 }, { 0, 0, 50, 50 } },
        { { 10, 20, 30, 40 }, { 10, 20, 30, 40 } },
        { { 90, 70, 150, 120 }, { 90, 70, 99, 79 } },
        { SxBounds(), { 0, 0, 99, 79 } },
    };
    for (const Case& c : cases)
    {
        Stack stack;
        RecordingLayer* layer = stack.add(1);
        stack.manager.render(&c.region, true, false);
        EXPECT_EQ(layer->receivedBounds, c.expected);
        EXPECT_TRUE(layer->getRenderContext().interactive);
    }
}

// setRenderContext stores a context that the next render uses up. If it lingered, an ordinary
// render after a thumbnail or full-size one would still carry its scale and flags.
TEST(LayerStackRender, PendingContextServesOneRenderOnly)
{
    Stack stack;
    RecordingLayer* layer = stack.add(1);
    LayerRenderContext pending;
    pending.renderScale = 0.25f;
    pending.thumbnailRender = true;
    pending.fullSizeRender = true;
    stack.manager.setRenderContext(pending);
    stack.manager.render(nullptr, false, false);
    EXPECT_FLOAT_EQ(layer->getRenderContext().renderScale, 0.25f);
    EXPECT_TRUE(layer->getRenderContext().thumbnailRender);
    EXPECT_TRUE(layer->getRenderContext().fullSizeRender);

    stack.manager.render(nullptr, false, false);
    EXPECT_FLOAT_EQ(layer->getRenderContext().renderScale, 1.0f);
    EXPECT_FALSE(layer->getRenderContext().thumbnailRender);
    EXPECT_FALSE(layer->getRenderContext().fullSizeRender);
}

// In full-size mode an output is dropped when nothing above needs it any more, so fewer large
// images exist at once. The cases show when an output has to stay.
TEST(LayerStackRender, FullSizeRenderReleasesIntermediateOutputs)
{
    struct Case
    {
        const char* label;
        int effectLayers;
        bool fullSize;
        int secondPassLayer; // stack index of a layer wanting a second pass, 0 for none
        bool topPassesInputOn;
        std::vector<bool> outputKept; // per effect layer, bottom to top, after the render
        uint8_t resultMarker;
    };
    // The result is taken, so the top layer gives up its output even in the preview case. With a
    // second pass the result is a copy of layer 2's second-pass image, marked 2 + 100, and layer 3
    // keeps its output. When the top layer returns its input, the result comes from layer 2, which
    // keeps its image as well.
    const Case cases[] = {
        { "three effects", 3, true, 0, false, { false, false, false }, 3 },
        { "preview keeps all", 3, false, 0, false, { true, true, false }, 3 },
        { "one effect", 1, true, 0, false, { false }, 1 },
        { "below wants a second pass", 3, true, 2, false, { false, true, true }, 102 },
        { "top passes its input on", 3, true, 0, true, { false, true, true }, 2 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Stack stack;
        std::vector<RecordingLayer*> effects;
        for (int i = 0; i < c.effectLayers; ++i)
            effects.push_back(stack.add((uint8_t)(i + 1)));
        if (c.secondPassLayer > 0)
            effects[(size_t)c.secondPassLayer - 1]->secondPass = true;
        effects.back()->passThrough = c.topPassesInputOn;
        stack.manager.setFullSizeMode(c.fullSize);

        SxImageRgbaBytes* result = stack.manager.render(nullptr, false, true);
        ASSERT_NE(result, nullptr);
        for (size_t i = 0; i < effects.size(); ++i)
            EXPECT_EQ(effects[i]->getOutputImage() != nullptr, (bool)c.outputKept[i]) << "layer " << i + 1;
        EXPECT_EQ(result->data[0], c.resultMarker);
        result->release();
    }
}

TEST(LayerStackRender, TakingTheResultHandsOverTheTopOutputWithoutCopying)
{
    Stack stack;
    stack.add(1);
    RecordingLayer* top = stack.add(2);
    SxImageRgbaBytes* topOutput = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(topOutput, top->getOutputImage());
    // The extra reference keeps the image alive, so equality with taken below cannot come from a
    // freed address being used again.
    topOutput->addRef();

    SxImageRgbaBytes* taken = stack.manager.render(nullptr, false, true);
    EXPECT_EQ(taken, topOutput);
    EXPECT_EQ(top->getOutputImage(), nullptr);
    EXPECT_EQ(top->renderCount, 1);
    taken->release();
    topOutput->release();

    SxImageRgbaBytes* next = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(top->renderCount, 2) << "the layer makes a new output after giving one up";
    EXPECT_EQ(next, top->getOutputImage());
}

// Second passes run after the normal chain, from the bottom up, over the image produced so far.
// The last second-pass image stays with its layer, so unlike a normal top output it is copied for
// the caller.
TEST(LayerStackRender, SecondPassRunsOverTheFinalImageAndItsResultIsCopied)
{
    Stack stack;
    RecordingLayer* a = stack.add(1);
    RecordingLayer* b = stack.add(2);
    RecordingLayer* c = stack.add(3);
    a->secondPass = true;
    c->secondPass = true;
    stack.manager.setFullSizeMode(true);

    SxImageRgbaBytes* result = stack.manager.render(nullptr, false, true);
    EXPECT_EQ(a->secondPassCount, 1);
    EXPECT_EQ(b->secondPassCount, 0);
    EXPECT_EQ(c->secondPassCount, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, c->getSecondPassImage());
    EXPECT_NE(c->getOutputImage(), nullptr) << "the copy leaves the layer's images in place";
    EXPECT_NE(a->getSecondPassImage(), nullptr) << "layer 2 in between made no second-pass image";
    EXPECT_EQ(result->data[0], 103);
    result->release();

    // Layers 2 and 3 now both run a second pass, so layer 2's image is not needed once layer 3 has
    // made its own. In the run before, layer 1's image stayed because the layer directly above
    // made none.
    a->secondPass = false;
    b->secondPass = true;
    result = stack.manager.render(nullptr, false, true);
    EXPECT_EQ(a->getSecondPassImage(), nullptr);
    EXPECT_EQ(b->getSecondPassImage(), nullptr) << "released once the layer above made its own";
    EXPECT_EQ(result->data[0], 103);
    result->release();

    // The top layer stopped wanting a second pass but still holds its old image:
    // the image the chain ends on must survive.
    c->secondPass = false;
    result = stack.manager.render(nullptr, false, true);
    EXPECT_NE(b->getSecondPassImage(), nullptr);
    EXPECT_EQ(result->data[0], 102);
    result->release();
}

// Marking walks up from the given layer, which invalidateLayersFrom includes and
// invalidateLayersAbove leaves out. An independent layer is passed over but does not end the walk:
// top sits above one and is marked all the same. The last argument decides whether the owner is
// told.
TEST(LayerStackInvalidation, MarksTheLayerAndTheDependentLayersAbove)
{
    Stack stack;
    RecordingLayer* background = stack.add(1, false);
    RecordingLayer* effect = stack.add(2);
    RecordingLayer* independent = stack.add(3, false);
    RecordingLayer* top = stack.add(4);
    auto clearAll = [&]
    {
        for (Layer* layer : stack.manager.getLayers())
            layer->setNeedsRender(false);
    };

    clearAll();
    stack.manager.invalidateLayersFrom(stack.base, false);
    EXPECT_TRUE(stack.base->needsRender());
    EXPECT_FALSE(background->needsRender());
    EXPECT_TRUE(effect->needsRender());
    EXPECT_FALSE(independent->needsRender());
    EXPECT_TRUE(top->needsRender());
    EXPECT_EQ(stack.owner.changes, 0);

    clearAll();
    stack.manager.invalidateLayersFrom(independent, true);
    EXPECT_TRUE(independent->needsRender());
    EXPECT_FALSE(effect->needsRender());
    EXPECT_EQ(stack.owner.changes, 1);

    clearAll();
    EXPECT_FALSE(stack.manager.invalidateLayersAbove(top, false)) << "nothing above the top layer";
    EXPECT_TRUE(stack.manager.invalidateLayersAbove(independent, false));
    EXPECT_TRUE(top->needsRender());
    clearAll();
    top->setVisible(false);
    stack.manager.deleteLayer(top);
    EXPECT_FALSE(stack.manager.invalidateLayersAbove(effect, false));
    // Only an independent layer remains above effect. The call before returned false, and this
    // layer's own mark turns the answer to true, so the result says that something above needs
    // rendering, not that the call marked it.
    independent->markNeedsRender();
    EXPECT_TRUE(stack.manager.invalidateLayersAbove(effect, true)) << "an independent layer already marked";
    EXPECT_EQ(stack.owner.changes, 2);
    Layer stranger;
    EXPECT_FALSE(stack.manager.invalidateLayersAbove(&stranger, false));
}

TEST(LayerStackInvalidation, DeletingALayerMarksTheDependentLayersThatWereAbove)
{
    Stack stack;
    RecordingLayer* a = stack.add(1);
    RecordingLayer* b = stack.add(2);
    RecordingLayer* independent = stack.add(3, false);
    for (Layer* layer : stack.manager.getLayers())
        layer->setNeedsRender(false);
    stack.manager.deleteLayer(a);
    EXPECT_EQ(layersOf(stack.manager), (std::vector<Layer*> { stack.base, b, independent }));
    EXPECT_TRUE(b->needsRender());
    EXPECT_FALSE(independent->needsRender());
    EXPECT_FALSE(stack.base->needsRender());
    Layer stranger;
    // stranger is a local object the manager does not own, so the call must neither free it nor
    // remove another layer.
    stack.manager.deleteLayer(&stranger);
    EXPECT_EQ(stack.manager.getNumLayers(), 3);
}

TEST(LayerStackRender, ANewPhotoSizeMakesTheLayersAboveRenderAgain)
{
    Stack stack;
    RecordingLayer* layer = stack.add(1);
    stack.manager.render(nullptr, false, false);
    auto other = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(50, 40));
    stack.base->setPhotoImage(other.get());
    SxImageRgbaBytes* result = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(layer->renderCount, 2);
    EXPECT_EQ(result->width, 50);
    // other goes out of scope before stack, so the photo layer first gets back the stack's own
    // photo, which outlives the manager.
    stack.base->setPhotoImage(stack.photo);
}

TEST(LayerStackList, AddingInsertsAboveTheSelectedLayer)
{
    Stack stack;
    Layer* background = stack.manager.appendLayer(std::make_unique<RecordingBackgroundLayer>());
    Layer* effect = stack.manager.addLayer(std::make_unique<Layer>());
    EXPECT_EQ(layersOf(stack.manager), (std::vector<Layer*> { stack.base, background, effect }));
    EXPECT_EQ(effect->getManager(), &stack.manager);

    stack.manager.selectLayer(background, true);
    Layer* inserted = stack.manager.addLayer(std::make_unique<Layer>());
    // background is at 1, so the new layer takes 2 and effect moves up to 3.
    EXPECT_EQ(stack.manager.indexOf(inserted), 2);

    auto sub = std::make_unique<Layer>();
    Layer* subLayer = sub.get();
    sub->setParentLayer(effect);
    effect->addSubLayer(std::move(sub));
    stack.manager.selectLayer(subLayer, true);
    EXPECT_EQ(stack.manager.getSelectedLayer(), subLayer);
    EXPECT_FALSE(background->isSelected());
    // A selected sub-layer has no index of its own in the stack, so its parent counts instead.
    // effect is at 3, and the new layer lands at 4.
    Layer* aboveParent = stack.manager.addLayer(std::make_unique<Layer>());
    EXPECT_EQ(stack.manager.indexOf(aboveParent), 4);
    EXPECT_EQ(stack.owner.selectionChanges, 2);
}

TEST(LayerStackList, InsertingReplacingAndRemoving)
{
    Stack stack;
    Layer* a = stack.manager.appendLayer(std::make_unique<Layer>());
    Layer* b = stack.manager.appendLayer(std::make_unique<Layer>());
    Layer* below = stack.manager.insertLayerBelow(std::make_unique<Layer>(), b);
    // Index 0 belongs to the photo layer, so a request for 0 ends at 1.
    Layer* atZero = stack.manager.insertLayerAt(std::make_unique<Layer>(), 0);
    EXPECT_EQ(layersOf(stack.manager), (std::vector<Layer*> { stack.base, atZero, a, below, b }));
    Layer stranger;
    EXPECT_EQ(stack.manager.insertLayerBelow(std::make_unique<Layer>(), &stranger), nullptr);
    EXPECT_EQ(stack.manager.getNumLayers(), 5);

    std::unique_ptr<Layer> removed = stack.manager.removeLayer(a);
    EXPECT_EQ(removed.get(), a);
    // removed keeps a alive, so the pointer may still be asked about although it is no longer in
    // the list.
    EXPECT_EQ(stack.manager.removeLayer(a), nullptr);
    EXPECT_EQ(layersOf(stack.manager), (std::vector<Layer*> { stack.base, atZero, below, b }));
}

TEST(LayerStackList, ReplacingTheFirstEffectLayerHandsItBack)
{
    Stack stack;
    Layer* background = stack.manager.appendLayer(std::make_unique<RecordingBackgroundLayer>());
    Layer* effect = stack.manager.appendLayer(std::make_unique<Layer>());
    EXPECT_EQ(stack.manager.getFirstEffectLayer(), background);
    auto replacement = std::make_unique<Layer>();
    replacement->setNeedsRender(false);
    Layer* added = replacement.get();
    // The replacement does not take the old layer's place: it goes on top, and effect drops to
    // index 1. It is marked for rendering although its flag was cleared before.
    std::unique_ptr<Layer> old = stack.manager.replaceFirstEffectLayer(std::move(replacement));
    EXPECT_EQ(old.get(), background);
    EXPECT_EQ(layersOf(stack.manager), (std::vector<Layer*> { stack.base, effect, added }));
    EXPECT_TRUE(added->needsRender());

    LayerManager photoOnly;
    photoOnly.appendLayer(std::make_unique<StaticImageLayer>());
    EXPECT_EQ(photoOnly.getFirstEffectLayer(), nullptr);
    // With no effect layer to hand back the result is null, but the new layer is added all the
    // same.
    EXPECT_EQ(photoOnly.replaceFirstEffectLayer(std::make_unique<Layer>()), nullptr);
    EXPECT_EQ(photoOnly.getNumLayers(), 2);
}

TEST(LayerStackList, BackgroundLayerMovesDownToIndexOne)
{
    Stack stack;
    Layer* first = stack.manager.appendLayer(std::make_unique<Layer>());
    Layer* second = stack.manager.appendLayer(std::make_unique<Layer>());
    Layer* background = stack.manager.appendLayer(std::make_unique<RecordingBackgroundLayer>());
    EXPECT_EQ(stack.manager.findBackgroundLayer(), background);
    // Goes from index 3 to 1 while the others keep their order; a second call changes nothing.
    stack.manager.moveBackgroundLayerDown();
    EXPECT_EQ(layersOf(stack.manager), (std::vector<Layer*> { stack.base, background, first, second }));
    EXPECT_EQ(background->getManager(), &stack.manager);
    stack.manager.moveBackgroundLayerDown();
    EXPECT_EQ(stack.manager.indexOf(background), 1);

    Stack plain;
    Layer* only = plain.manager.appendLayer(std::make_unique<Layer>());
    plain.manager.moveBackgroundLayerDown();
    EXPECT_EQ(layersOf(plain.manager), (std::vector<Layer*> { plain.base, only }));
}

TEST(LayerStackList, EmptyingTheStack)
{
    struct Case
    {
        bool includeBase, deleteLayers;
        int remaining, handedBack;
    };
    // Each stack holds the photo and two effects. includeBase decides whether the photo goes as
    // well, and deleteLayers as false hands the removed layers to the caller: three with the
    // photo, two without.
    const Case cases[] = {
        { true, true, 0, 0 },
        { true, false, 0, 3 },
        { false, true, 1, 0 },
        { false, false, 1, 2 },
    };
    for (const Case& c : cases)
    {
        Stack stack;
        stack.add(1);
        stack.add(2);
        std::vector<std::unique_ptr<Layer>> handedBack = stack.manager.removeAllLayers(c.includeBase, c.deleteLayers);
        EXPECT_EQ(stack.manager.getNumLayers(), c.remaining);
        EXPECT_EQ((int)handedBack.size(), c.handedBack);
        if (c.remaining == 1)
        {
            EXPECT_EQ(stack.manager.getLayer(0), stack.base);
        }
    }
}

TEST(LayerStackSelection, SelectionQueries)
{
    Stack stack;
    Layer* a = stack.manager.appendLayer(std::make_unique<Layer>());
    Layer* b = stack.manager.appendLayer(std::make_unique<Layer>());
    EXPECT_EQ(stack.manager.getSelectedLayer(), nullptr);
    // Index 0 comes back both for no selection and for a selected photo layer, so the index alone
    // cannot tell the two apart.
    EXPECT_EQ(stack.manager.getSelectedLayerIndex(), 0);
    stack.manager.selectLayer(stack.base, true);
    EXPECT_EQ(stack.manager.getSelectedLayerIndex(), 0);

    stack.manager.selectLayer(b, false);
    EXPECT_EQ(stack.manager.getSelectedLayers(), (std::vector<Layer*> { stack.base, b }));
    // Passing true clears the flags of the other layers and leaves a's own untouched, so nothing
    // is selected afterwards. Passing false, as below, clears a's flag too.
    stack.manager.setLayerSelected(a, true);
    EXPECT_FALSE(stack.base->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(a->isSelected()) << "the given layer's own flag stays as it was";
    stack.manager.selectLayer(a, true);
    stack.manager.setLayerSelected(a, false);
    EXPECT_TRUE(stack.manager.getSelectedLayers().empty());
}

TEST(LayerStackList, VisibleLayerAbove)
{
    Stack stack;
    Layer* a = stack.manager.appendLayer(std::make_unique<Layer>());
    Layer* b = stack.manager.appendLayer(std::make_unique<Layer>());
    EXPECT_TRUE(stack.manager.hasVisibleLayerAbove(a));
    // Only visible layers count: hiding b leaves nothing above a, and b itself is the top layer.
    b->setVisible(false);
    EXPECT_FALSE(stack.manager.hasVisibleLayerAbove(a));
    EXPECT_FALSE(stack.manager.hasVisibleLayerAbove(b));

    LayerManager other;
    Layer stranger;
    stranger.setManager(&other);
    EXPECT_FALSE(stack.manager.hasVisibleLayerAbove(&stranger));
    EXPECT_EQ(stranger.getManager(), &other) << "a layer of another stack keeps its stack";
}
