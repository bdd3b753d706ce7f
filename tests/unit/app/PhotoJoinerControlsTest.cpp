/*
 * Exercises the controls of the tile and fragment layers while the tile wizard is open. The
 * OpenWizard rig asks the factory for a layer's controls and hands them a press by name, after
 * which the wizard sits in a slide-in of the fake host. The tests then move sliders, reset or
 * delete the layer and close the slide-in, watching the undo count, the render mark and the
 * layer's tile data. Closing deletes components only after messages have run, so those checks go
 * through safe pointers and the message pump.
 */
#include "PhotoJoinerControls.h"
#include "FakeHost.h"
#include "LayerCallback.h"
#include "LayerControlsFactory.h"
#include "MessagePump.h"
#include "PhotoFragment.h"
#include "PhotoFragmentTilesWizard.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "PhotoTile.h"
#include "SxComponentTree.h"
#include "SxLabelSliderPro.h"
#include "SxSlideInComponent.h"
#include "TestImages.h"
#include "TileWizardPanels.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The layer's callback in these tests: undoStates counts the undo requests, so a test can tell
    // a change that saved state from one that did not.
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        void saveUndoState() override { ++undoStates; }

        SxRef<SxImageRgbaBytes> preview = makeImage(120, 80, packColor(255, 90, 90, 90));
        int undoStates = 0;
    };

    // Gives null if the factory made controls of another type. The check runs before release(), so
    // in that case the controls are still owned and are deleted here.
    std::unique_ptr<PhotoJoinerControls> controlsFor(PhotoJoiner& layer)
    {
        std::unique_ptr<LayerControls> made = createLayerControlsFor(layer);
        if (dynamic_cast<PhotoJoinerControls*>(made.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<PhotoJoinerControls>(static_cast<PhotoJoinerControls*>(made.release()));
    }

    // A tile layer with the controls the factory gives it and the wizard opened from "Auto Generate".
    struct OpenWizard
    {
        // Once the controls exist, the callback is set and the render mark cleared before the
        // press, so an undo state or render mark found afterwards comes from the press or from
        // later steps. The button carries nothing but its name, which is what the controls have to
        // go by, and it lives only as long as this constructor.
        explicit OpenWizard(std::unique_ptr<PhotoJoiner> tiles = std::make_unique<PhotoJoiner>())
            : layer(std::move(tiles)), controls(controlsFor(*layer))
        {
            layer->setCallback(&owner);
            layer->setNeedsRender(false);
            juce::Component button("autoGenerateButton");
            controls->controlChanged(&button);
        }
        // Null when the host holds no component of that name or type, so tests assert on it before
        // use.
        SxSlideInComponent* slideIn() const
        {
            return dynamic_cast<SxSlideInComponent*>(
                sx::findDescendantByName(*host.getEffectControlComponent(), "textSxSlideInComponent"));
        }
        // Goes through the controls to the open wizard, so it may be called only while both exist.
        SxLabelSliderPro& curl() const
        {
            return dynamic_cast<SxLabelSliderPro&>(*controls->getWizard()->getPopover()->findControl("curlSlider"));
        }

        // Declaration order matters here: the controls are built from *layer, so the layer comes
        // before them, and host and owner come first so that they outlive both.
        mutable FakeHost host;
        PreviewOwner owner;
        std::unique_ptr<PhotoJoiner> layer;
        std::unique_ptr<PhotoJoinerControls> controls;
    };

    // Plays a whole drag: the value is sent synchronously, then the drag end is reported by hand.
    // The tests count one undo state for the pair.
    void moveTo(SxLabelSliderPro& slider, double value)
    {
        slider.innerSlider->setValue(value, juce::sendNotificationSync);
        slider.sliderDragEnded(slider.innerSlider);
    }
} // namespace

TEST(PhotoJoinerControls, AutoGenerateOpensTheWizardInItsSlideInWithoutUndoOrRender)
{
    OpenWizard rig;
    ASSERT_NE(rig.controls->getWizard(), nullptr);
    ASSERT_NE(rig.slideIn(), nullptr);
    EXPECT_TRUE(rig.slideIn()->isParentOf(rig.controls->getWizard()));
    EXPECT_EQ(rig.owner.undoStates, 0);

    // A second press while it is open opens no second wizard.
    juce::Component button("autoGenerateButton");
    PhotoJoinerGenerateTilesWizard* first = rig.controls->getWizard();
    rig.controls->controlChanged(&button);
    EXPECT_EQ(rig.controls->getWizard(), first);

    // The slide-in's button closes it: the controls forget the wizard, which goes with the slide-in.
    juce::Component::SafePointer<juce::Component> wizard(first);
    // The wizard is forgotten at once, but its deletion may come later, so it is awaited through
    // the pump. The safe pointer turns null when the component is deleted.
    rig.slideIn()->close();
    EXPECT_EQ(rig.controls->getWizard(), nullptr);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
    rig.layer->setCallback(nullptr);
}

TEST(PhotoJoinerControls, AResetOfTheLayerWithTheWizardOpenLeavesTheSlidersWritingTheCurrentBlock)
{
    const std::function<std::unique_ptr<PhotoJoiner>()> layers[] = {
        [] { return std::make_unique<PhotoTile>(); },
        [] { return std::make_unique<PhotoFragment>(); },
    };
    for (const auto& make : layers)
    {
        OpenWizard rig(make());
        SCOPED_TRACE(rig.layer->getDisplayName());
        ASSERT_NE(rig.controls->getWizard(), nullptr);
        // The tile data is read through the layer again after the reset. A slider still tied to
        // the block from before it would leave the 0.61 out of the current one.
        rig.layer->resetToDefaults();
        moveTo(rig.curl(), 0.61);
        EXPECT_FLOAT_EQ(rig.layer->autoTileData->curl, 0.61f);
        EXPECT_EQ(rig.owner.undoStates, 1);
        rig.slideIn()->close();
        rig.layer->setCallback(nullptr);
    }

    OpenWizard rig;
    ASSERT_NE(rig.controls->getWizard(), nullptr);
    rig.layer->resetToDefaults();
    moveTo(rig.curl(), 0.61);
    EXPECT_FLOAT_EQ(rig.layer->autoTileData->curl, 0.61f);
    EXPECT_EQ(rig.owner.undoStates, 1) << "the wizard's change regenerates the tiles";
    // The first entry gives 0, while -1 stands for no selection to report: an unknown list name
    // here, and below a known list once the wizard is closed.
    EXPECT_EQ(rig.controls->getWizardListSelection("shapeImageList"), 0);
    EXPECT_EQ(rig.controls->getWizardListSelection("noSuchList"), -1);
    rig.slideIn()->close();
    EXPECT_EQ(rig.controls->getWizardListSelection("shapeImageList"), -1);
    rig.layer->setCallback(nullptr);
}

TEST(PhotoJoinerControls, ALayerDeletedWithItsWizardOpenIsNeverReachedAgain)
{
    OpenWizard rig;
    juce::Component::SafePointer<PhotoJoinerGenerateTilesWizard> wizard(rig.controls->getWizard());
    juce::Component::SafePointer<SxSlideInComponent> slideIn(rig.slideIn());
    ASSERT_NE(wizard, nullptr);
    // Fetched now because curl() reaches it through the controls, which are gone by the time the
    // slider is moved.
    SxLabelSliderPro& curl = rig.curl();

    // The layer goes first and its controls with it, as the layer's own teardown does.
    rig.layer.reset();
    rig.controls.reset();
    ASSERT_NE(wizard, nullptr) << "the wizard slides out with its slide-in";
    EXPECT_TRUE(slideIn->isClosing());
    // The slider outlives its layer while the slide-in is closing, so moving it must do nothing.
    // The close that follows comes when closing has already begun, and has to be harmless too.
    moveTo(curl, 0.2);
    slideIn->close();
    EXPECT_EQ(rig.owner.undoStates, 0);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr && wizard == nullptr; }));
}

TEST(PhotoJoinerControls, AWizardTakenOutByEscapeIsDeletedWithItsSlideIn)
{
    OpenWizard rig;
    juce::Component::SafePointer<PhotoJoinerGenerateTilesWizard> wizard(rig.controls->getWizard());
    ASSERT_NE(wizard, nullptr);
    // Escape detaches the wizard from its parent, so the slide-in no longer owns it as a child. It
    // must still be deleted once the slide-in closes.
    EXPECT_TRUE(wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(wizard->getParentComponent(), nullptr);
    rig.slideIn()->close();
    EXPECT_EQ(rig.controls->getWizard(), nullptr);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return wizard == nullptr; }));
    rig.layer->setCallback(nullptr);
}

TEST(PhotoJoinerControls, TheFragmentLayerOpensItsOwnWizardAndGivesEveryOtherControlTheCommonEnding)
{
    OpenWizard rig(std::make_unique<PhotoFragment>());
    auto* wizard = dynamic_cast<PhotoFragmentTilesWizard*>(rig.controls->getWizard());
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(rig.slideIn()->isParentOf(wizard));
    EXPECT_EQ(rig.owner.undoStates, 0);
    EXPECT_FALSE(rig.layer->needsRender());
    EXPECT_EQ(rig.controls->getWizardListSelection("shapeImageList"), -1) << "the panel has no shape list";

    // Fragments carry no border: the per-fragment border controls end as any other change.
    juce::Slider border;
    // A bare slider with the right name is enough to play the control. Undo count and render mark
    // were 0 and false just above, so both changes come from this one call.
    border.setName("borderSizeSlider");
    rig.controls->controlChanged(&border);
    EXPECT_EQ(rig.owner.undoStates, 1);
    EXPECT_TRUE(rig.layer->needsRender());
    rig.slideIn()->close();
    rig.layer->setCallback(nullptr);
}
