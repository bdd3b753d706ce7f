/*
 * Drives the main component through opening, rendering, undoing, saving and dropping photos, and
 * checks what the user sees meanwhile. Renders run on another thread, so a test typically starts
 * one, checks the state the call left behind, then dispatches messages until the render has ended
 * and checks the result. Preview renders and full-size jobs share one set of layers, and several
 * tests hold that they never overlap and that no modal box is left over. The file dialog and image
 * chooser are process-wide and are replaced by scripted ones that must be put back afterwards.
 */
#include "CanvasTool.h"
#include "FileDialogs.h"
#include "GenericAppDocument.h"
#include "GateLayer.h"
#include "GuiHarness.h"
#include "ImageChooser.h"
#include "Layer.h"
#include "LayerRenderContext.h"
#include "MessagePump.h"
#include "RenderHiResActivityThread.h"
#include "ScriptedFileDialogs.h"
#include "SxActivityContainer.h"
#include "SxAlertComponent.h"
#include "SxRoundRectangleButton.h"
#include "HostDetection.h"
#include "MainScreen.h"
#include "PresetFiles.h"
#include "PuzzlePieces.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace testing_support;

namespace
{
    // Sets the host kind in the constructor body, after the base class has been built, so the
    // component behaves as one inside a plug-in host. It is used without a window.
    class HostedComponent : public ZarnelloAppComponent
    {
    public:
        HostedComponent() { hostKind = HostKind::filterPlugin; }
    };

    // juce::File wants an absolute path, which the paths built on the temporary folder are.
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    // Looks at direct children only, so the result also tells which component a box was put on. A
    // box with alpha 0 is left out although it may still be modal, as after skipBusyOnce.
    std::vector<SxActivityContainer*> busyBoxesOn(juce::Component& parent)
    {
        std::vector<SxActivityContainer*> boxes;
        for (juce::Component* child : parent.getChildren())
            if (auto* box = dynamic_cast<SxActivityContainer*>(child);
                box != nullptr && box->isVisible() && box->getAlpha() > 0.0f)
                boxes.push_back(box);
        return boxes;
    }

    // A tool that counts how often the canvas asks it to draw over the image.
    class CountingTool : public CanvasTool
    {
    public:
        // Draws nothing, so the tool changes only the count and never the picture.
        void paintOverImage(juce::Graphics&, const SxBounds&) override { ++paints; }

        int paints = 0;
    };

    class MainComponentPhotoTest : public testing::Test
    {
    protected:
        // Writes the files the tests choose from: two PNG photos of equal size, a JPEG with an
        // upper-case extension, a file that is a PNG by name only, and a text file.
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            PngSpec spec;
            spec.width = 240;
            spec.height = 160;
            // PNG stores pixels per metre: 11811 x 0.0254 = 299.9994 per inch. The save test
            // therefore compares the resolution with a tolerance instead of exactly.
            spec.perUnitX = spec.perUnitY = 11811; // 300 pixels per inch
            writeFile(folder / "photo.png", encodePng(spec));
            writeFile(folder / "second.png", encodePng(spec));
            JpegSpec jpeg;
            jpeg.width = 120;
            jpeg.height = 80;
            writeFile(folder / "a.JPG", encodeJpeg(jpeg));
            // The extension passes for a photo while the content cannot be decoded, so opening
            // fails only when the file is read.
            writeFile(folder / "broken.png", Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g' });
            writeFile(folder / "notes.txt", Bytes { 'h', 'i' });
        }

        // Runs even when a failed ASSERT ends a test early, so scripted dialogs never reach the
        // next test.
        void TearDown() override { FileDialogs::replaceCurrent(nullptr); }

        // Dispatches messages while it waits instead of blocking the message thread. It gives
        // false when the time runs out first, so callers wrap it in ASSERT_TRUE.
        bool waitForRenders(GenericAppComponent& component)
        {
            return dispatchMessagesUntil([&] { return !component.isRenderInProgress(); });
        }

        // The program's window with its main component, on the screen.
        static std::unique_ptr<VoskMainWindow> showWindow()
        {
            auto window = std::make_unique<VoskMainWindow>(std::make_unique<ZarnelloAppComponent>());
            // EXPECT and not ASSERT, because GoogleTest's fatal checks need a function that
            // returns void.
            EXPECT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
            return window;
        }

        // The photo opened and its first render ended.
        void openRendered(GenericAppComponent& component, const char* name)
        {
            // The second argument is false for a photo opened in the ordinary way. A photo of the
            // command line or of a second launch passes true.
            component.openImage(fileAt(folder / name), false);
            ASSERT_TRUE(waitForRenders(component));
        }

        // configHome reads the path of config while it is initialised, so config has to be
        // declared first.
        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        TemporaryFolder folder;
    };
} // namespace

// Compares the threaded render with a plain synchronous one of the same layers, byte for byte. No
// messages are dispatched between openImage and waitForRenders, so the checks in between see the
// state the call itself left.
TEST_F(MainComponentPhotoTest, OpeningRendersBehindAModalBusyBoxAndShowsWhatASynchronousRenderGives)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();

    component.openImage(fileAt(folder / "photo.png"), false);
    ASSERT_TRUE(component.isRenderInProgress());
    SxActivityContainer* box = component.getBusyOverlay();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_EQ(box->getTitleLabel().getText(), "Rendering...");
    EXPECT_EQ(window->getName(), "photo.png");

    // Meanwhile a request is dropped and a region render refused.
    component.layerStackChanged(true, nullptr);
    // The region lies well inside the 240 x 160 photo, so the refusal comes from the running
    // render and not from an empty area.
    const SxBounds region(0.0f, 0.0f, 50.0f, 50.0f);
    EXPECT_FALSE(component.renderPreviewRegion(&region, true));
    EXPECT_EQ(busyBoxesOn(component.getCanvas()), std::vector<SxActivityContainer*> { box }) << "on the canvas";
    EXPECT_EQ(box->getBounds().getCentre(), component.getCanvas().getLocalBounds().getCentre())
        << "centred on the canvas";
    // The box is a child of the canvas, so the main component has none among its own children.
    EXPECT_TRUE(busyBoxesOn(component).empty());

    ASSERT_TRUE(waitForRenders(component));
    EXPECT_EQ(component.getBusyOverlay(), nullptr);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    SxImageRgbaBytes* shown = component.getCanvas().getShownImage();
    ASSERT_NE(shown, nullptr);
    // A copy is kept so that the comparison does not depend on whether the synchronous render
    // below draws into the picture being shown.
    const SxRef<SxImageRgbaBytes> asShown = SxRef<SxImageRgbaBytes>::adopt(shown->clone());
    LayerManager& layers = component.getDocument().getLayers();
    // Marks the layers as out of date. Without this the stack could hand back the output it
    // already has, and the comparison would prove nothing.
    layers.setAllNeedRender();
    SxImageRgbaBytes* synchronous = layers.render(nullptr, false, false);
    ASSERT_NE(synchronous, nullptr);
    // Equal sizes are asserted first because memcmp reads the same number of bytes, rowBytes times
    // height, from both pictures.
    ASSERT_EQ(synchronous->width, asShown->width);
    ASSERT_EQ(synchronous->height, asShown->height);
    EXPECT_EQ(std::memcmp(synchronous->data, asShown->data, synchronous->rowBytes() * size_t(synchronous->height)), 0);
}

// The jigsaw cuts its pieces anew on the render thread while the busy box's spinner repaints the
// canvas: until the render has ended the canvas draws the tool's overlays from a picture, never
// from the pieces the tool reads.
TEST_F(MainComponentPhotoTest, TheCanvasAsksTheToolToDrawOnlyOnceARenderThreadHasEnded)
{
    // Declared before the window so that it is destroyed after it: the canvas keeps a pointer to
    // the tool.
    CountingTool tool;
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");
    GenericAppDocument& canvas = component.getCanvas();
    canvas.setCurrentTool(&tool);
    tool.setSelected(true);

    component.getDocument().getLayers().setAllNeedRender();
    component.layerStackChanged(true, nullptr);
    ASSERT_TRUE(component.isRenderInProgress());
    // Forgets the paints from before the render, so the count covers only what the snapshot asks
    // for.
    tool.paints = 0;
    snapshotOf(canvas);
    EXPECT_EQ(tool.paints, 0) << "asked to draw while the render thread has the layers";

    ASSERT_TRUE(waitForRenders(component));
    snapshotOf(canvas);
    // This also shows that the tool was really connected, which gives the zero above its meaning.
    // The number is left open because repaints during the wait count too.
    EXPECT_GT(tool.paints, 0);
    // The canvas must not keep a pointer to a tool that is local to this test.
    canvas.setCurrentTool(nullptr);
}

// An undo or redo of one layer's change reloads that layer alone and renders behind the same
// modal "Rendering..." box, centred on the canvas, as any other render.
TEST_F(MainComponentPhotoTest, AnUndoOrRedoOfOneLayersChangeRendersBehindTheRenderingBoxOnTheCanvas)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");
    LayerManager& layers = component.getDocument().getLayers();
    auto* jigsaw = dynamic_cast<PuzzlePieces*>(layers.getSelectedLayer());
    ASSERT_NE(jigsaw, nullptr);
    const float bevel = jigsaw->bevelSize;
    // The field is changed directly, so saveUndoState has to be called by hand to record the step
    // that undo takes back.
    jigsaw->bevelSize = bevel + 0.25f;
    component.saveUndoState();

    // The order is fixed, since redo has nothing to repeat before undo has run. The values can be
    // compared exactly because bevel + 0.25f is worked out the same way here as when it was
    // stored.
    const struct
    {
        const char* step;
        void (GenericAppComponent::*act)();
        float bevelAfter;
    } steps[] = { { "undo", &GenericAppComponent::undo, bevel },
                  { "redo", &GenericAppComponent::redo, bevel + 0.25f } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        (component.*step.act)();
        // The same pointer means the same layer object. A stack that made the layer anew would
        // leave jigsaw pointing at the old one.
        EXPECT_EQ(layers.getSelectedLayer(), jigsaw) << "the layer is reloaded, not made anew";
        EXPECT_EQ(jigsaw->bevelSize, step.bevelAfter);
        ASSERT_TRUE(component.isRenderInProgress());
        SxActivityContainer* box = component.getBusyOverlay();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(busyBoxesOn(component.getCanvas()), std::vector<SxActivityContainer*> { box });
        EXPECT_EQ(box->getBounds().getCentre(), component.getCanvas().getLocalBounds().getCentre());
        EXPECT_EQ(box->getTitleLabel().getText(), "Rendering...");
        EXPECT_TRUE(box->isCurrentlyModal(false));
        // The toolbar is off for as long as the render runs and is checked again after it, so a
        // step that leaves it off fails.
        EXPECT_FALSE(component.isToolbarEnabled());

        ASSERT_TRUE(waitForRenders(component));
        EXPECT_EQ(component.getBusyOverlay(), nullptr);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        EXPECT_TRUE(component.isToolbarEnabled());
    }
}

// Follows one photo through the host's round trip: the settings are written to the host's file,
// the save button becomes an apply button, and the next finished render brings those settings back
// as a preset, once.
TEST_F(MainComponentPhotoTest, ForThePhotosHostTheSaveButtonAppliesAndTheKeptSettingsLoadOnceAfterARender)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");
    // The folder "kept" does not exist yet, so writing the settings has to create it.
    const juce::File kept = fileAt(folder / "kept" / "settings.pre");

    // Without a file name nothing is written; with one, the stack's settings are.
    component.writeHostSettings();
    component.setHostSettingsFile(kept.getFullPathName());
    component.writeHostSettings();
    ASSERT_TRUE(kept.existsAsFile());
    EXPECT_FALSE(PresetFiles::readFile(kept).isEmpty());

    component.updateSaveButtonForHost();
    EXPECT_TRUE(component.isHost(HostKind::photos));
    juce::Button* save = component.getScreen()->getButton("savePhotoButton");
    // A dynamic_cast of null gives null, so the one check below covers both a missing button and a
    // button of another type.
    auto* apply = dynamic_cast<SxRoundRectangleButton*>(save);
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(apply->getLabel(), nullptr);
    EXPECT_EQ(apply->getLabel()->getText(), "Apply to Photo");
    EXPECT_EQ(apply->getTooltip(), "Apply your image back to Photos.");
    EXPECT_EQ(apply->getParentComponent(), &component);
    // The bounds are relative to the main component, which the line above shows to be the parent.
    EXPECT_EQ(apply->getBounds(), juce::Rectangle<int>(15, 5, 130, 24));

    // The first render that ends loads the kept settings, as a chosen preset, 100 ms later.
    component.renderPreviewAsync();
    // The box is up only for a while, so the wait looks for its title at each step. Waiting for
    // the render to end first could miss it.
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            SxActivityContainer* box = component.getBusyOverlay();
            return box != nullptr && box->getTitleLabel().getText() == "Loading Preset";
        }));
    // Loading the preset renders again. Both the render and its box must be over before the next
    // render is asked for, or that request would be dropped.
    ASSERT_TRUE(waitForRenders(component));
    ASSERT_TRUE(dispatchMessagesUntil([&] { return component.getBusyOverlay() == nullptr; }));

    // Once per run: a later render loads nothing.
    component.renderPreviewAsync();
    ASSERT_TRUE(waitForRenders(component));
    ASSERT_TRUE(dispatchPendingMessages());
    // A load would start only 100 ms after the render, so a missing box alone would prove little
    // here. A timer that is not running shows that none is due.
    EXPECT_FALSE(component.getTimers().isRunning(GenericAppComponent::hostSettingsTimer)) << "no load on the way";
    EXPECT_EQ(component.getBusyOverlay(), nullptr);
}

// Follows a save in order: the full-size render behind its box, then the dialog, then the file. A
// second save, cancelled in the dialog, must leave no file.
TEST_F(MainComponentPhotoTest, SavingRendersBehindOneSavingBoxThenWritesTheChosenFile)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");

    auto dialogs = std::make_unique<ScriptedFileDialogs>(fileAt(folder / "result.png"));
    // The log is shared and is taken before the dialogs are moved away, so the requests stay
    // readable while FileDialogs owns the object that records them.
    const std::shared_ptr<ScriptedFileDialogs::Log> log = dialogs->log;
    const std::vector<FileDialogs::Request>& requests = log->requests;
    FileDialogs::replaceCurrent(std::move(dialogs));
    component.saveImage();
    // The call returned with the job running behind the one box, which reads "Saving...".
    RenderHiResActivityThread* job = component.getFullSizeJob();
    // The job is looked at only before messages are dispatched again, since it may be gone once
    // its render has ended.
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(component.isRenderInProgress());
    // The dialog is not asked for until the picture has been rendered.
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(job->getPanel().getTitleLabel().getText(), "Saving...");
    EXPECT_TRUE(job->getPanel().isCurrentlyModal(false));
    EXPECT_EQ(busyBoxesOn(component.getCanvas()), std::vector<SxActivityContainer*> { &job->getPanel() });

    ASSERT_TRUE(dispatchMessagesUntil([&] { return !requests.empty(); }));
    EXPECT_FALSE(component.isRenderInProgress());
    EXPECT_EQ(requests[0].title, "Save Image Location");
    EXPECT_EQ(requests[0].initialFile, fileAt(folder / "photo.png"));
    EXPECT_TRUE(requests[0].saving);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return std::filesystem::exists(folder / "result.png"); }));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_NE(component.getCanvas().getShownImage(), nullptr);

    EffectCategories effects;
    // A fresh document reads the file back, so the size and resolution come from what was written
    // and not from the window's memory. The preview's size would fail here: the file has the
    // photo's full 240 x 160 pixels.
    PhotoDocument saved(effects);
    ASSERT_TRUE(saved.openImage(fileAt(folder / "result.png")));
    EXPECT_EQ(saved.getPhoto().originalImage->width, 240);
    EXPECT_EQ(saved.getPhoto().originalImage->height, 160);
    EXPECT_NEAR(saved.getPhoto().imageResolutionX, 300.0f, 0.1f);

    // A cancelled dialog writes nothing.
    FileDialogs::replaceCurrent(std::make_unique<ScriptedFileDialogs>(juce::File()));
    // The first save left this file. Without removing it, the check that a cancel writes nothing
    // could not succeed.
    std::filesystem::remove(folder / "result.png");
    component.saveImage();
    ASSERT_TRUE(waitForRenders(component));
    // Two rounds, because a message handled in the first may post another, such as the dialog's
    // answer, that only the second handles.
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_FALSE(std::filesystem::exists(folder / "result.png"));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(MainComponentPhotoTest, ASaveWhoseRenderRunsOutOfMemorySaysSoAndTheWindowGoesOn)
{
    // Copies what is below it, but runs out of memory at full size.
    class MemoryHungryLayer : public Layer
    {
    public:
        // The stack can make its own layer from the temporary passed to addEffectLayer, which is
        // gone after that call.
        std::unique_ptr<Layer> createInstance() const override { return std::make_unique<MemoryHungryLayer>(); }
        juce::String getDisplayName() const override { return "Hungry Effect"; }
        void renderLayer(LayerRenderContext& context) override
        {
            // Only the full-size render throws. Preview renders succeed, so the window has a
            // picture to return to.
            if (context.fullSizeRender)
                throw std::bad_alloc();
            Layer::renderLayer(context);
            // The region is read from the input and written to the same left and top in the
            // output, so the layer leaves the picture as it was.
            outputImage->copyRegionFrom(*context.inputImage, context.bounds,
                                        { context.bounds.left, context.bounds.top });
        }
    };
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");
    component.getDocument().addEffectLayer(MemoryHungryLayer(), true);
    ASSERT_TRUE(waitForRenders(component));
    // Kept from before the save, to show at the end that the failed full-size render did not leave
    // the document at another size.
    const int previewWidth = component.getDocument().getPreviewImage()->width;

    auto dialogs = std::make_unique<ScriptedFileDialogs>(fileAt(folder / "result.png"));
    const std::shared_ptr<ScriptedFileDialogs::Log> log = dialogs->log;
    FileDialogs::replaceCurrent(std::move(dialogs));
    component.saveImage();
    // Looks for the message by name among the component's direct children, because nothing returns
    // a pointer to it.
    const auto alertShown = [&]
    {
        for (juce::Component* child : component.getChildren())
            if (child->getName() == "notEnoughMemoryAlert")
                return true;
        return false;
    };
    ASSERT_TRUE(dispatchMessagesUntil(alertShown)) << "the user is told why nothing is saved";
    ASSERT_TRUE(waitForRenders(component));
    // The scripted dialog would have answered with result.png at once, so an empty log shows that
    // saving stopped before the dialog.
    EXPECT_TRUE(log->requests.empty()) << "no save dialog for a picture that was not rendered";
    EXPECT_FALSE(std::filesystem::exists(folder / "result.png"));
    EXPECT_FALSE(component.getDocument().getLayers().isFullSizeMode()) << "the stack is back at the preview";
    EXPECT_NE(component.getCanvas().getShownImage(), nullptr);
    EXPECT_EQ(component.getDocument().getPreviewImage()->width, previewWidth);
}

// Uses a layer whose render waits at a gate, which fixes the order of events between threads. The
// preview render is held, the job is asked for, one render is let through, and the job is then
// held at the same gate while other requests are tried.
TEST_F(MainComponentPhotoTest, AFullSizeRenderAskedDuringAPreviewRenderHasTheLayersToItselfWhenThatEnds)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");

    const ClosedGate closed;
    const std::shared_ptr<RenderGate>& gate = closed.gate;
    LayerManager& layers = component.getDocument().getLayers();
    component.getDocument().addEffectLayer(GateLayer(gate), true);
    // From here the preview render stands inside the gate layer and cannot end until the test lets
    // it.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return gate->waitingRenders() == 1; }));
    // A layer the render has passed is marked again, so its end wants one more render.
    layers.getLayer(1)->setNeedsRender(true);

    // Two levels tell two failures apart: an empty optional means the callback was never called, a
    // null reference inside it means it was called without a picture.
    std::optional<SxRef<SxImageRgbaBytes>> picture;
    component.renderHiRes([&](SxRef<SxImageRgbaBytes> rendered) { picture = std::move(rendered); });
    EXPECT_EQ(component.getFullSizeJob(), nullptr) << "the job waits for the preview render";

    // Lets just the preview render pass. The gate stays closed for the job, which would otherwise
    // be over before the checks below.
    gate->letOneThrough();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return component.getFullSizeJob() != nullptr; }));
    EXPECT_EQ(component.getBusyOverlay(), nullptr) << "no preview render starts beside the job";
    ASSERT_TRUE(dispatchMessagesUntil([&] { return gate->waitingRenders() > 0; })) << "the job renders the gate";
    component.layerStackChanged(true, nullptr);
    const SxBounds region(0.0f, 0.0f, 50.0f, 50.0f);
    EXPECT_FALSE(component.renderPreviewRegion(&region, true));
    EXPECT_EQ(component.getBusyOverlay(), nullptr) << "requests during the job are dropped";

    // Opens the gate for good, so the job and any render after it can run to their end.
    gate->open();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return picture.has_value(); }));
    ASSERT_TRUE(*picture);
    // This is the photo's own width, so the job rendered at full size and not at the preview's.
    EXPECT_EQ((*picture)->width, 240);
    ASSERT_TRUE(waitForRenders(component));
    // The gate counts the renders inside it together. A preview render overlapping the job would
    // have raised this to 2.
    EXPECT_EQ(gate->mostRendersAtOnce(), 1);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(MainComponentPhotoTest, DropsOpenTheirFirstPhotoAndUnreadableFilesChangeNothing)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();

    // One photo among the files is enough for the drag to be accepted, and the upper-case
    // extension has to count as a photo.
    const juce::StringArray photoAndText { fileAt(folder / "a.JPG").getFullPathName(),
                                           fileAt(folder / "notes.txt").getFullPathName() };
    EXPECT_FALSE(component.isInterestedInFileDrag({ fileAt(folder / "notes.txt").getFullPathName() }));
    ASSERT_TRUE(component.isInterestedInFileDrag(photoAndText));
    component.filesDropped(photoAndText, 10, 10);
    EXPECT_EQ(window->getName(), "a.JPG");
    EXPECT_EQ(component.getAppSettings()->getImagePath(), fileAt(folder / "a.JPG").getFullPathName());
    // The next drop must meet an idle component, so that an unchanged photo is due to the file and
    // not to a render still running.
    ASSERT_TRUE(waitForRenders(component));

    // The name is accepted as a photo but reading it fails. The window title, the stored path and
    // the document must all keep the earlier photo.
    component.filesDropped({ fileAt(folder / "broken.png").getFullPathName() }, 10, 10);
    EXPECT_EQ(window->getName(), "a.JPG");
    EXPECT_EQ(component.getAppSettings()->getImagePath(), fileAt(folder / "a.JPG").getFullPathName());
    EXPECT_EQ(component.getDocument().getPhoto().currentImagePath, fileAt(folder / "a.JPG").getFullPathName());
    EXPECT_FALSE(component.isRenderInProgress());
    SxAlertComponent* alert = nullptr;
    for (juce::Component* child : component.getChildren())
        if (child->getName() == "photoUnreadableAlert")
            alert = dynamic_cast<SxAlertComponent*>(child);
    ASSERT_NE(alert, nullptr);
    // Deleting a JUCE component takes it out of its parent, so the message does not stay over the
    // window for the rest of the test.
    delete alert;

    HostedComponent hosted;
    EXPECT_FALSE(hosted.isInterestedInFileDrag(photoAndText));
}

// A photo that arrives during a render is kept until that render ends, so the layers are not
// exchanged under the render thread. The window's name shows which photo is open at each moment.
TEST_F(MainComponentPhotoTest, APhotoOfASecondLaunchDuringARenderOpensAfterIt)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();

    component.openImage(fileAt(folder / "photo.png"), false);
    ASSERT_TRUE(component.isRenderInProgress());
    component.openImage(fileAt(folder / "second.png"), true);
    EXPECT_EQ(window->getName(), "photo.png");

    ASSERT_TRUE(dispatchMessagesUntil([&] { return window->getName() == "second.png"; }));
    EXPECT_EQ(component.getDocument().getPhoto().currentImagePath, fileAt(folder / "second.png").getFullPathName());

    // A photo of the command line is fitted again 1500 ms after it opened.
    GenericAppDocument& canvas = component.getCanvas();
    const float fitted = canvas.getZoom();
    // Moves the zoom away from the fitted value, so that coming back to it can only be the second
    // fitting. The same photo in the same canvas fits at the same number, which allows the exact
    // comparison.
    canvas.zoomIn();
    ASSERT_NE(canvas.getZoom(), fitted);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return canvas.getZoom() == fitted; }));
    ASSERT_TRUE(waitForRenders(component));
}

TEST_F(MainComponentPhotoTest, ASkippedBusyBoxStillBlocksInputAndTheNextRenderShowsItAgain)
{
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");

    // Covers the next render only. The box is still made and still modal, but with alpha 0, so
    // input stays blocked without a box flashing up.
    component.skipBusyOnce();
    component.renderPreviewAsync();
    ASSERT_NE(component.getBusyOverlay(), nullptr);
    EXPECT_EQ(component.getBusyOverlay()->getAlpha(), 0.0f);
    EXPECT_TRUE(component.getBusyOverlay()->isCurrentlyModal(false));
    ASSERT_TRUE(waitForRenders(component));

    component.renderPreviewAsync();
    ASSERT_NE(component.getBusyOverlay(), nullptr);
    EXPECT_TRUE(component.getBusyOverlay()->isVisible());
    // The box of the second render is opaque again, so the skip did not outlast the render it was
    // meant for.
    EXPECT_EQ(component.getBusyOverlay()->getAlpha(), 1.0f);
    EXPECT_TRUE(component.getBusyOverlay()->isCurrentlyModal(false));
    ASSERT_TRUE(waitForRenders(component));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(MainComponentPhotoTest, CancellingTheOpenDialogEmptiesTheImagePathAndEachDialogStartsInTheLastPhotosFolder)
{
    // Cancels, noting the folder each dialog started in.
    class Cancelling : public ImageChooser
    {
    public:
        // The list belongs to the test, so the recorded folders can still be read after the
        // chooser has been replaced.
        explicit Cancelling(std::vector<juce::File>& startFolders) : startFolders(startFolders) {}
        void choose(const juce::File& startFolder, Callback onChosen) override
        {
            startFolders.push_back(startFolder);
            // Answers later through the message loop, not from inside choose. The callback is
            // copied into the lambda because the parameter is gone by then. An empty file stands
            // for a cancel.
            juce::MessageManager::callAsync([onChosen] { onChosen(juce::File()); });
        }

    private:
        std::vector<juce::File>& startFolders;
    };
    const auto window = showWindow();
    GenericAppComponent& component = window->getMainComponent();
    openRendered(component, "photo.png");

    std::vector<juce::File> startFolders;
    ImageChooser::replaceCurrent(std::make_unique<Cancelling>(startFolders));
    // The second round is the telling one: the first cancel has already emptied the stored path,
    // and the dialog must still start in the photo's folder. Dispatching the messages delivers
    // each cancel before the next dialog opens.
    for (int dialog = 0; dialog < 2; ++dialog)
    {
        component.getPhoto();
        EXPECT_TRUE(dispatchPendingMessages());
    }
    // TearDown puts back only the file dialogs, so the chooser is put back here, while the list it
    // refers to still exists.
    ImageChooser::replaceCurrent(nullptr);
    EXPECT_EQ(component.getAppSettings()->getImagePath(), "");
    // Only the stored path is emptied. The document keeps the photo that is open.
    EXPECT_EQ(component.getDocument().getPhoto().currentImagePath, fileAt(folder / "photo.png").getFullPathName());
    // Two equal entries, one for each dialog, so a missing or extra dialog fails as well as a
    // wrong folder.
    const std::vector<juce::File> photoFolder(2, fileAt(folder.path()));
    EXPECT_EQ(startFolders, photoFolder) << "a cancel forgets the path, not the folder";
}
