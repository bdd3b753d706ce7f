/*
 * Puts a real main window on a display, drives it by command IDs, key presses and mouse clicks,
 * and checks menus, modal panels, layer opacity and undo history. Renders and closing panels
 * finish on the message loop, so the tests pump messages until a condition holds before they look
 * at the result. Much turns on the top-bar group: an open photo enables it, while a modal panel or
 * tool mode disables it and the editing commands with it. The later undo tests open no photo; they
 * use a component with its own layer stack that counts render requests.
 */
#include "AppCommands.h"
#include "BackgroundLayer.h"
#include "Folders.h"
#include "GuiHarness.h"
#include "LayerApplication.h"
#include "LayerManager.h"
#include "LayerManagerCallback.h"
#include "MessagePump.h"
#include "StaticImageLayer.h"
#include "SxComponentTree.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    // JUCE's commandModifier is Ctrl on Linux and Windows and the Command key on Apple systems.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;

    // The real main window and component, with settings in a temporary folder.
    class MainCommandsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
            // window that was never made.
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            // The window takes over the component, so references from component() are good only as
            // long as the window lives.
            window = std::make_unique<VoskMainWindow>(std::make_unique<ZarnelloAppComponent>());
            ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
        }

        GenericAppComponent& component() { return window->getMainComponent(); }

        // Passing false runs the command before the call returns, so its effect can be checked at
        // once. A disabled command gives false.
        bool invoke(juce::CommandID id) { return component().getCommandManager().invokeDirectly(id, false); }

        // Opens a small photo and waits for its first render: the top-bar group turns on.
        void openPhoto()
        {
            // A second call writes the same path again and opens it as a new photo.
            writeFile(config.path() / "photo.png", encodePng(PngSpec {}));
            // A fatal assert in a helper leaves just the helper. The calling test goes on unless
            // it wraps the call in ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(
                component().getDocument().openImage(juce::File(juce::String((config.path() / "photo.png").string()))));
            ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isRenderInProgress(); }));
        }

        // An edit for Undo to take back: a snapshot of the stack after the photo's first one.
        void makeUndoStep()
        {
            // The photo's own snapshot is entry 0, so a second one is needed before there is
            // anything to step back to. The wait includes the render and the top bar because undo
            // is refused while the bar is off.
            component().saveUndoState();
            ASSERT_TRUE(dispatchMessagesUntil(
                [&]
                {
                    return component().getUndoController().getHistory().canUndo() &&
                           !component().isRenderInProgress() && component().isToolbarEnabled();
                }));
        }

        // The texts of the menu's items, "-" for a separator.
        std::vector<std::string> menuTexts(int index)
        {
            // The iterator stays on the top level, so the items of a submenu would not be listed.
            // The menu is kept in a local because the iterator refers to it.
            std::vector<std::string> texts;
            const auto menu = component().getMenuForIndex(index, {});
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                texts.push_back(it.getItem().isSeparator ? "-" : it.getItem().text.toStdString());
            return texts;
        }

        // A key as the window's peer delivers it to the focused component.
        bool keyHandled(const juce::KeyPress& key)
        {
            // The mapping set answers false both for a key without a command and for one whose
            // command is disabled; true means the command was invoked.
            return component().getCommandManager().getKeyMappings()->keyPressed(key, &component());
        }

        // The order of these members matters: the folder must exist before its path goes into the
        // environment, and both must be there before SetUp builds the window. Destruction runs
        // backwards, so the window goes first, while its settings folder still exists.
        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace

TEST_F(MainCommandsTest, TheWindowsMenusListTheirItemsInOrder)
{
    ASSERT_NE(window->getMenuBarComponent(), nullptr);
    // The indices given to menuTexts below follow this order: 0 is File, 3 is Help.
    EXPECT_EQ(component().getMenuBarNames(), juce::StringArray({ "File", "Edit", "Window", "Help" }));
    using Texts = std::vector<std::string>;
    // No application object runs in the test, so File ends without Quit.
    EXPECT_EQ(menuTexts(0), Texts({ "Get Photo...", "Save Photo...", "-", "Save Preset", "-", "Preferences", "-" }));
    EXPECT_EQ(menuTexts(1), Texts({ "Undo", "Redo", "-", "Select All" }));
    EXPECT_EQ(menuTexts(2), Texts({ "Zoom In", "Zoom Out", "Fit In Window", "Actual Size", "-", "Hide Panels" }));
    EXPECT_EQ(menuTexts(3), Texts({ "About Zarnello Pro", "-", "Voskari Info", "Voskari Products" }));
    // F1 has to be the one shortcut for the About command; a second mapping would fail the size
    // check.
    const auto keys =
        component().getCommandManager().getKeyMappings()->getKeyPressesAssignedToCommand(AppCommandIDs::about);
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0], juce::KeyPress(juce::KeyPress::F1Key));
}

TEST_F(MainCommandsTest, CommandsFollowTheTopBarGroup)
{
    // The group is off until a photo is open: the editing commands are disabled.
    EXPECT_FALSE(component().isToolbarEnabled());
    EXPECT_FALSE(invoke(AppCommandIDs::cut));
    EXPECT_FALSE(keyHandled(juce::KeyPress('z', ctrl, 0)));
    // This command does not depend on the group and runs without a photo.
    EXPECT_TRUE(invoke(AppCommandIDs::checkForUpdates));

    openPhoto();
    ASSERT_TRUE(component().isToolbarEnabled());
    // The three commands are tried twice, by ID here and by shortcut below, so a lost key mapping
    // shows up apart from a disabled command.
    for (const juce::CommandID id : { AppCommandIDs::cut, AppCommandIDs::copy, AppCommandIDs::paste })
        EXPECT_TRUE(invoke(id)) << juce::String::toHexString(id);
    for (const char key : { 'x', 'c', 'v' })
        EXPECT_TRUE(keyHandled(juce::KeyPress(key, ctrl, 0))) << key;
    // Undo and Redo also wait for a step to take that way.
    const juce::KeyPress undoKey('z', ctrl, 0), redoKey('z', ctrl | juce::ModifierKeys::shiftModifier, 0);
    EXPECT_FALSE(keyHandled(undoKey)) << "nothing to undo on a photo just opened";
    // The history now holds entries 0 and 1 with the cursor on 1: undo has a step to take, redo
    // has none until undo has run.
    ASSERT_NO_FATAL_FAILURE(makeUndoStep());
    EXPECT_FALSE(keyHandled(redoKey)) << "nothing undone";
    EXPECT_TRUE(keyHandled(undoKey));
    // The undo's render holds the top bar until it ends.
    ASSERT_TRUE(
        dispatchMessagesUntil([&] { return !component().isRenderInProgress() && component().isToolbarEnabled(); }));
    EXPECT_TRUE(keyHandled(redoKey));

    // Calling perform directly passes by the command manager's own lookup, so the refusal has to
    // come from the target.
    juce::ApplicationCommandTarget::InvocationInfo unknown(0x2013);
    EXPECT_FALSE(component().getCommandTarget().perform(unknown));
}

TEST_F(MainCommandsTest, F1ShowsTheAboutBoxAndAClickOutsideRemovesIt)
{
    openPhoto();
    pressKey(component(), juce::KeyPress(juce::KeyPress::F1Key));
    // A SafePointer turns null when its component is deleted, which is how the wait after the
    // click sees the box go.
    juce::Component::SafePointer<juce::Component> box(sx::findDescendantByName(component(), "aboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isCurrentlyModal());
    EXPECT_FALSE(component().isToolbarEnabled());
    EXPECT_EQ(box->getWidth(), 400);
    EXPECT_EQ(box->getHeight(), 266);

    MouseDriver mouse;
    // Five pixels in from the lower left corner of the component, away from the box.
    mouse.click(component(), { 5, component().getHeight() - 5 });
    EXPECT_TRUE(pumpUntil([&] { return box == nullptr; }));
    EXPECT_TRUE(component().isToolbarEnabled());
}

TEST_F(MainCommandsTest, PreferencesSlideInFromTheTopAndASecondOpenIsRefused)
{
    openPhoto();
    ASSERT_TRUE(invoke(AppCommandIDs::preferences));
    juce::Component::SafePointer<juce::Component> panel(component().getPreferencesPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "preferenceDialog");
    // The panel is centred and starts out of sight: y -236 plus height 235 puts its lower edge at
    // -1, just above the component. In a component 1000 wide, x would be (1000 - 450) / 2 = 275.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>((component().getWidth() - 450) / 2, -236, 450, 235));
    EXPECT_TRUE(panel->isCurrentlyModal());

    EXPECT_TRUE(pumpUntil([&] { return !component().animator.isAnimating(panel); }));
    // At rest the top 26 rows stay above the component and the lower edge is at -26 + 235 = 209.
    EXPECT_EQ(panel->getY(), -26);

    // Called directly, so the refusal is tested in showPreferences itself and not in the command's
    // enabled state.
    component().showPreferences();
    EXPECT_EQ(component().getPreferencesPanel(), panel.getComponent());
    // Counting the children by name would also find a second dialog that getPreferencesPanel does
    // not report.
    int named = 0;
    for (auto* child : component().getChildren())
        named += child->getName() == "preferenceDialog" ? 1 : 0;
    EXPECT_EQ(named, 1);

    // A click elsewhere leaves it where it is, modal.
    MouseDriver mouse;
    // The middle is below the panel's lower edge at 209 as long as the component is at least 418
    // high.
    mouse.click(component(), { component().getWidth() / 2, component().getHeight() / 2 });
    pumpFor(50); // a panel the click closed would be gone by now
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isCurrentlyModal());
    EXPECT_EQ(panel->getY(), -26);
    EXPECT_FALSE(component().isToolbarEnabled());

    auto* done = sx::findDescendantByName(*panel, "savePreferenceDoneButton");
    ASSERT_NE(done, nullptr);
    mouse.click(*done, done->getLocalBounds().getCentre());
    // Done deletes the panel and does not just hide it. The component's own pointer must be
    // cleared as well, or it would dangle.
    EXPECT_TRUE(pumpUntil([&] { return panel == nullptr; }));
    EXPECT_EQ(component().getPreferencesPanel(), nullptr);
    EXPECT_TRUE(component().isToolbarEnabled());
}

TEST_F(MainCommandsTest, APhotosFirstSnapshotFollowsItsFirstRenderAndCtrlZStepsBackToIt)
{
    // This reference is used again after the second photo, so the controller must stay the same
    // object while its history starts over.
    const UndoController& undo = component().getUndoController();
    openPhoto();
    // Top is the index of the newest snapshot; 0 means the photo's own is the sole entry. It may
    // arrive after openPhoto returns, hence the wait.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return undo.getHistory().getTop() == 0; }));
    EXPECT_EQ(undo.getHistory().getCursor(), 0);
    LayerManager& layers = component().getDocument().getLayers();
    // The selected layer is looked up on each call, so no pointer is held across an undo that
    // might replace the layer objects.
    const auto opacity = [&] { return layers.getSelectedLayer()->getLayerOpacity(); };
    const float loaded = opacity();

    layers.getSelectedLayer()->setLayerOpacity(0.5f);
    // Snapshots are taken after a change: entry 0 holds the loaded opacity, entry 1 holds 0.5.
    // Undo moves the cursor from 1 to 0 and redo moves it back.
    component().saveUndoState();
    pressKey(component(), juce::KeyPress('z', ctrl, 0));
    EXPECT_FLOAT_EQ(opacity(), loaded);
    EXPECT_TRUE(component().isRenderInProgress()) << "the restored stack renders again";
    // While that render runs, redo changes nothing.
    pressKey(component(), juce::KeyPress('z', ctrl | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_FLOAT_EQ(opacity(), loaded);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isRenderInProgress(); }));
    pressKey(component(), juce::KeyPress('z', ctrl | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_FLOAT_EQ(opacity(), 0.5f);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isRenderInProgress(); }));

    // Settings are held in memory until saved, so they are written out before the file is read.
    ASSERT_TRUE(component().getAppSettings()->saveIfNeeded());
    std::ifstream in(platform::settingsFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The count matches the two snapshots, entries 0 and 1; stepping back and forth has not
    // changed it.
    EXPECT_NE(text.find("name=\"freshProjectUndoCount\" val=\"2\""), std::string::npos) << text;

    // Another photo starts a new history.
    openPhoto();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return undo.getHistory().getTop() == 0; }));
    // With a single entry there is nothing below the cursor, so the key leaves it at 0. A cursor
    // that moved would mean the first photo's steps had survived.
    pressKey(component(), juce::KeyPress('z', ctrl, 0));
    EXPECT_EQ(undo.getHistory().getCursor(), 0);
}

namespace
{
    // A canvas tool on the tool row that records the keys it is handed.
    class KeyRecordingTool : public SxToolItem, public CanvasTool
    {
    public:
        juce::Button& getToolButton() override { return button; }
        juce::Component* getOptionPanel() override { return nullptr; }
        // Returning true reports the key as used.
        bool documentKeyPressed(const juce::KeyPress& key) override
        {
            keys.push_back(key);
            return true;
        }
        juce::TextButton button { "keyRecordingTool" };
        std::vector<juce::KeyPress> keys;
    };
} // namespace

TEST_F(MainCommandsTest, SelectAllHandsCtrlAToTheSelectedCanvasToolOnlyWhenNothingElseHoldsTheCanvas)
{
    // Being a local, the tool is destroyed before the fixture's window, so it must no longer be
    // the current tool when the test ends.
    KeyRecordingTool tool;
    const juce::KeyPress ctrlA('a', ctrl, 0);
    auto& target = static_cast<SxAppHost&>(component());
    target.currentObjectChanged(&tool);
    // selectAll is called directly here and below, so its own checks are tested even where the
    // command would be disabled.
    component().selectAll();
    EXPECT_TRUE(tool.keys.empty()) << "no photo";

    openPhoto();
    // A photo makes its layer's tool current.
    target.currentObjectChanged(&tool);
    ASSERT_EQ(component().getCurrentTool(), &tool);
    // The key goes through the mapping set to the command, and from there to the tool's
    // documentKeyPressed as the same key press.
    EXPECT_TRUE(keyHandled(ctrlA));
    ASSERT_EQ(tool.keys.size(), 1u);
    EXPECT_EQ(tool.keys[0], ctrlA);
    EXPECT_EQ(tool.getDocument(), &component().getCanvas());

    component().renderPreviewAsync();
    // Makes sure the render is still running when selectAll is tried; had it ended, the next check
    // would test nothing.
    ASSERT_TRUE(component().isRenderInProgress());
    component().selectAll();
    EXPECT_EQ(tool.keys.size(), 1u) << "during a render";
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isRenderInProgress(); }));

    juce::Component panel;
    component().addAndMakeVisible(panel);
    component().beginModalPanel(&panel, false);
    component().selectAll();
    EXPECT_EQ(tool.keys.size(), 1u) << "under a modal panel";
    // The panel is a local too, so its modal state is ended before it goes out of scope.
    component().endModalPanel(&panel);

    // This also lets go of the recording tool before it is destroyed.
    target.currentObjectChanged(component().getPanTool());
    // The command is still enabled and takes the key, so the unchanged count is what shows that
    // the tool was passed over.
    EXPECT_TRUE(keyHandled(ctrlA));
    EXPECT_EQ(tool.keys.size(), 1u) << "not the current tool";
}

TEST_F(MainCommandsTest, ALayersToolModeKeepsTheZoomCommandsAndStopsTheEditingOnes)
{
    openPhoto();
    // With a step to take back, a refused undo below can be blamed on the tool mode and not on an
    // empty history.
    ASSERT_NO_FATAL_FAILURE(makeUndoStep());
    GenericAppDocument& canvas = component().getCanvas();
    // A newly opened photo is shown fitted, so this is the zoom that Ctrl+0 must return to.
    const float fitted = canvas.getZoom();
    // The test owns the page, which has to outlive the tool mode begun on it.
    std::unique_ptr<LayerPanel> page = LayerApplication::getInstance()->createTabPage(false);
    ASSERT_NE(page, nullptr);

    LayerApplication::getInstance()->beginToolMode(*page);
    EXPECT_TRUE(component().isInToolMode());
    EXPECT_FALSE(component().isToolbarEnabled());
    EXPECT_FALSE(keyHandled(juce::KeyPress('z', ctrl, 0)));
    ASSERT_TRUE(keyHandled(juce::KeyPress('=', ctrl, 0)));
    // The zoom is waited for, as it need not change within the key call. The one percent margin
    // keeps rounding from passing as a zoom: from 0.5 it must exceed 0.505.
    EXPECT_TRUE(dispatchMessagesUntil([&] { return canvas.getZoom() > fitted * 1.01f; }));
    ASSERT_TRUE(keyHandled(juce::KeyPress('0', ctrl, 0)));
    EXPECT_TRUE(dispatchMessagesUntil([&] { return std::abs(canvas.getZoom() - fitted) < 1e-4f; }));
    ASSERT_TRUE(keyHandled(juce::KeyPress('1', ctrl, 0)));
    EXPECT_TRUE(dispatchMessagesUntil([&] { return std::abs(canvas.getZoom() - 1.0f) < 1e-4f; }));

    LayerApplication::getInstance()->endToolMode();
    EXPECT_FALSE(component().isInToolMode());
    EXPECT_TRUE(component().isToolbarEnabled());
    // The undo step made before the tool mode is still there.
    EXPECT_TRUE(keyHandled(juce::KeyPress('z', ctrl, 0)));
}

namespace
{
    // The product's main component recording how its shipped presets are written.
    class PresetRecordingComponent : public ZarnelloAppComponent
    {
    public:
        // Records the flag and writes nothing, so the order of forced and unforced installs can be
        // read back.
        void installDefaultPresets(bool force) override { installs.push_back(force); }
        std::vector<bool> installs;
    };
} // namespace

TEST(MainComponentPresets, ThePreferencesRebuildButtonWritesTheShippedPresetsAgain)
{
    TemporaryFolder config;
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().c_str());
    auto made = std::make_unique<PresetRecordingComponent>();
    // Taken before the move: moving the unique_ptr hands over ownership but leaves the object
    // where it is.
    PresetRecordingComponent& component = *made;
    VoskMainWindow window(std::move(made));
    ASSERT_TRUE(dispatchMessagesUntil([&] { return window.isShowing(); }));
    EXPECT_EQ(component.installs, std::vector<bool>({ false })) << "at the start, only when missing";

    ASSERT_TRUE(component.getCommandManager().invokeDirectly(AppCommandIDs::preferences, false));
    auto* rebuild = dynamic_cast<juce::Button*>(sx::findDescendantByName(component, "rebuildButton"));
    ASSERT_NE(rebuild, nullptr);
    // triggerClick posts a message and returns before the button's action runs, so the result is
    // waited for.
    rebuild->triggerClick();
    EXPECT_TRUE(dispatchMessagesUntil([&] { return component.installs.size() == 2; }));
    EXPECT_EQ(component.installs, std::vector<bool>({ false, true }));
}

namespace
{
    // The main component over a stack of the photo layer and one selected
    // background layer, as after a photo was opened; the stack's render
    // requests are counted.
    class StackedComponent : public ZarnelloAppComponent
    {
    public:
        StackedComponent()
        {
            // From here on the stack reports to this object, so the appends below may already
            // raise renderRequests.
            stack.setCallback(this);
            stack.appendLayer(std::make_unique<StaticImageLayer>());
            // The stack owns the layer; background is a plain pointer, valid until the layer is
            // removed.
            background = stack.appendLayer(std::make_unique<BackgroundLayer>());
            stack.selectLayer(background, true);
        }
        // Empties the stack while this class's members are still alive, as removing layers may
        // call back into the object.
        ~StackedComponent() override { stack.removeAllLayers(true, true); }

        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        LayerManager* getLayerStack() override { return &stack; }
        // Counting takes the place of the base's handling, so the tests can send one key after
        // another without waiting for a render.
        void layerStackChanged(bool, const SxBounds*) override { ++renderRequests; }

        LayerManager stack;
        Layer* background = nullptr;
        SxRef<SxImageRgbaBytes> preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(8, 8));
        int renderRequests = 0;
    };

    class MainUndoTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            auto made = std::make_unique<StackedComponent>();
            // The pointer is kept before ownership moves to the window, and must not be used once
            // the window is gone.
            stacked = made.get();
            window = std::make_unique<VoskMainWindow>(std::move(made));
            ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
            // No photo is opened here to enable the top-bar group. Ending a modal panel enables it
            // too, and undo needs it on.
            stacked->endModalPanel(nullptr);
        }

        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        StackedComponent* stacked = nullptr;
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace

TEST_F(MainUndoTest, CtrlZAndCtrlShiftZStepThroughTheChangesAndRenderAgain)
{
    // The photo's first snapshot, then two changes, each followed by its snapshot.
    stacked->getUndoController().reset();
    stacked->saveUndoState();
    for (const float opacity : { 0.5f, 0.25f })
    {
        stacked->background->setLayerOpacity(opacity);
        stacked->saveUndoState();
    }

    // Building the stack and changing the opacity may have counted too; from here the count covers
    // the key presses alone.
    stacked->renderRequests = 0;
    pressKey(*stacked, juce::KeyPress('z', ctrl, 0));
    // Read through the pointer from before the undo, so the restore must put the value into the
    // existing layer and not swap in a new one.
    EXPECT_FLOAT_EQ(stacked->background->getLayerOpacity(), 0.5f);
    EXPECT_EQ(stacked->renderRequests, 1);
    pressKey(*stacked, juce::KeyPress('z', ctrl | juce::ModifierKeys::shiftModifier, 0));
    EXPECT_FLOAT_EQ(stacked->background->getLayerOpacity(), 0.25f);
    // The count runs on: one request for the undo, one for the redo.
    EXPECT_EQ(stacked->renderRequests, 2);
    // Restoring must not append the saved layers to those already there.
    EXPECT_EQ(stacked->stack.getNumLayers(), 2);

    ASSERT_TRUE(stacked->getAppSettings()->saveIfNeeded());
    std::ifstream in(platform::settingsFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Three snapshots were taken, and the step back and forward has not altered the number.
    EXPECT_NE(text.find("name=\"freshProjectUndoCount\" val=\"3\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"freshProject\" val=\"\""), std::string::npos) << text;
}

TEST_F(MainUndoTest, UndoAndRedoAreDisabledWhileTheTopBarIsOff)
{
    stacked->getUndoController().reset();
    stacked->saveUndoState();
    stacked->background->setLayerOpacity(0.5f);
    // There is now a step to take back, so the refusal below can come only from the top bar being
    // off.
    stacked->saveUndoState();

    juce::Component panel;
    stacked->addAndMakeVisible(panel);
    stacked->beginModalPanel(&panel, false);
    ASSERT_FALSE(stacked->isToolbarEnabled());
    EXPECT_FALSE(stacked->getCommandManager().invokeDirectly(AppCommandIDs::undo, false));
    EXPECT_FLOAT_EQ(stacked->background->getLayerOpacity(), 0.5f);
    stacked->endModalPanel(&panel);
    EXPECT_TRUE(stacked->getCommandManager().invokeDirectly(AppCommandIDs::undo, false));
    // Back at the first snapshot, which held the layer's initial full opacity.
    EXPECT_FLOAT_EQ(stacked->background->getLayerOpacity(), 1.0f);
}
