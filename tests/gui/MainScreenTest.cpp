/*
 * Opens the real main window on an X display and checks layout, tool choice, column sliding,
 * cropping, saving and quitting against what the component and the settings file show. A test
 * hands a TestComponent to the fixture, which puts it in a window, then calls the component's
 * handlers directly or sends real key and pointer events. Much of the work finishes through the
 * message loop, so tests pump messages until a condition holds before they check a result. The
 * crop tests choose their panel through the services object, which has to be in place before the
 * window takes the component.
 */
#include "MainScreen.h"
#include "AdjustColumn.h"
#include "AppSettings.h"
#include "ColumnSlide.h"
#include "CropController.h"
#include "CropFlow.h"
#include "CropInsideComponent.h"
#include "DisplayPointer.h"
#include "Folders.h"
#include "GateLayer.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "OneShotTimers.h"
#include "SxAlertComponent.h"
#include "SxComponentTree.h"
#include "SxMainMenuButton.h"
#include "SxOkCancelAlert.h"
#include "SxScrollingSegmentController.h"
#include "SxSegmentButtons.h"
#include "TestFiles.h"
#include "TinyFileSizeLimit.h"
#include "UrlOpener.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

using namespace testing_support;

namespace
{
    // A crop panel that hands back the rectangle a test chose and remembers
    // the one it was given.
    class FakeCropPanel : public CropPanel
    {
    public:
        SxBounds getCropRect(int& aspectIndex) const override
        {
            // The 2 is an arbitrary but recognisable value: the crop test later expects the same
            // index back through setCropRect, which shows that the flow keeps the aspect along
            // with the rectangle.
            aspectIndex = 2;
            return chosen;
        }
        void setCropRect(const SxBounds& rectangle, int aspectIndex) override
        {
            restored = rectangle;
            restoredAspect = aspectIndex;
        }
        // Static because the panel is made inside createCropPanel, where a test has no hold on it.
        // The values outlive the panel and carry over to the next test in the same process, so a
        // test that applies a crop sets chosen before it opens the panel.
        static inline SxBounds chosen { 0.0f, 0.0f, 1.0f, 1.0f };
        static inline SxBounds restored;
        static inline int restoredAspect = -1;
    };

    class TestServices : public MainScreenServices
    {
    public:
        std::unique_ptr<CropPanel> createCropPanel() override { return std::make_unique<FakeCropPanel>(); }
    };

    // The program's own crop panel, which asks before it clears the layers.
    class AskingCropServices : public MainScreenServices
    {
    public:
        std::unique_ptr<CropPanel> createCropPanel() override { return std::make_unique<CropController>(true); }
    };

    // The product's main component with a host kind and categories a test
    // picks; it notes what the crop panel's apply button reported and whether
    // the panel was still in its box then.
    class TestComponent : public ZarnelloAppComponent
    {
    public:
        // The initialisers run in the order the members are declared, secondCategory before kind.
        // In kind(kind) the outer name is the member and the inner one the parameter.
        explicit TestComponent(int kind = 0, bool twoCategories = false) : secondCategory(twoCategories), kind(kind)
        {
            // Set here so that a plain TestComponent gets the fake panel. A test that wants the
            // asking panel calls setServices again on the finished object, before the window takes
            // it.
            setServices(std::make_unique<TestServices>());
        }
        // The screen is built for the test's host kind, with no host session
        // and no exchange files behind it.
        void initialiseSession() override
        {
            // The base runs first, so the assignment after it has the last word on hostKind. The
            // other way round, the base could overwrite the test's kind.
            ZarnelloAppComponent::initialiseSession();
            hostKind = kind;
        }
        void registerLayerTypes(EffectCategories& effects) override
        {
            ZarnelloAppComponent::registerLayerTypes(effects);
            if (secondCategory)
            {
                // The extra category comes after those of the base class, where the category test
                // finds it at index 1. Setting the index back to 0 keeps the first category
                // current, so that choosing "Other" later is a real change.
                effects.addCategory("Other", {});
                effects.setCurrentCategoryIndex(0);
            }
        }
        void controlChanged(juce::Component* sender) override
        {
            // The panel is looked at before the base class handles the click, since that handling
            // may close the crop and take the panel out of its box. Afterwards the parent would no
            // longer tell how things stood when the report came in.
            const CropPanel* panel = getCropFlow() != nullptr ? getCropFlow()->getPanel() : nullptr;
            // The sender is matched by pointer, not by name, because the same button reports both
            // outcomes: its name reads "applyButton" for a cut and "cropCancel" for Escape. The
            // bool is true while the panel still has a parent, that is, while it sits in its box.
            if (sender != nullptr && panel != nullptr && sender == panel->getApplyButton())
                cropReports.push_back({ sender->getName(), panel->getParentComponent() != nullptr });
            ZarnelloAppComponent::controlChanged(sender);
        }
        const bool secondCategory;
        const int kind;
        std::vector<std::pair<juce::String, bool>> cropReports;
    };

    // Writes a plain orange PNG. JUCE's FileOutputStream appends to a file that already exists, so
    // the path has to be a new one; the fixture's fresh folder sees to that. The stream is flushed
    // when it goes out of scope at the end of the function.
    void writePhoto(const std::filesystem::path& path, int width, int height)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), juce::Colours::orange);
        juce::FileOutputStream out(juce::File(juce::String(path.string())));
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    // Reads the whole file as bytes. A file that cannot be opened gives an empty string, so a
    // search in it ends in npos, just as when the text is missing from an existing file.
    std::string textOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    class MainScreenTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp makes GoogleTest skip the test body, so without a display
            // the test stops here with a clear message instead of failing later in window code.
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            writePhoto(config / "photo.png", 300, 200);
        }

        // Hands the component to a new window, waits until the window shows and returns the
        // component, which the window owns from then on. The reference is good until window is
        // reset or replaced. Assigning to window builds the new one before the old one is
        // destroyed, so a test that opens twice resets it in between. The check is an EXPECT
        // because ASSERT needs a function that returns void.
        TestComponent& open(std::unique_ptr<TestComponent> component)
        {
            window = std::make_unique<VoskMainWindow>(std::move(component));
            EXPECT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
            return dynamic_cast<TestComponent&>(window->getMainComponent());
        }

        // Opens the fixture's 300 x 200 photo and waits for its render to end, since the toolbar
        // stays disabled while a render runs. A failed ASSERT leaves this helper but not the test
        // that called it.
        void openPhoto(TestComponent& component)
        {
            ASSERT_TRUE(component.getDocument().openImage(juce::File(juce::String((config / "photo.png").string()))));
            ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
        }

        static juce::Rectangle<int> boundsOf(TestComponent& component, const char* name)
        {
            return component.getScreen()->getButton(name)->getBounds();
        }

        // The order of these members matters. The variable is set from the folder's path, so the
        // folder is made first; on the way out they go in reverse, so the window is destroyed
        // while its settings folder and the variable are still there.
        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace

TEST_F(MainScreenTest, StandaloneTopBarAtTheSmallestWidth)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    ASSERT_EQ(component.getWidth(), 1024);
    // The pixel positions below hold for a component 1024 wide, which is why the width is asserted
    // first. The first button ends at 16 + 50 = 66, and a gap of 16 puts the next at 82.
    EXPECT_EQ(boundsOf(component, "getPhotoButton"), juce::Rectangle<int>(16, 1, 50, 30));
    EXPECT_EQ(boundsOf(component, "savePhotoButton").getPosition(), juce::Point<int>(82, 1));
    const char* const centre[] = { "cropButton", "zoomInButton",  "undoButton",
                                   "redoButton", "zoomOutButton", "originalButton" };
    // The centre buttons stand 60 apart in the order of the array: 237, 297, 357, 417, 477 and
    // 537.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(boundsOf(component, centre[i]).getX(), 237 + 60 * i) << centre[i];
    EXPECT_EQ(boundsOf(component, "infoButton").getX(), 1024 - 180);
    EXPECT_FALSE(component.getScreen()->getButton("newsButton")->isVisible());
    EXPECT_FALSE(component.getScreen()->getButton("randomizeButton")->isVisible());
    EXPECT_EQ(component.getScreen()->getButton("getPhotoButton")->getParentComponent(), &component);

    juce::Button& crop = *component.getScreen()->getButton("cropButton");
    EXPECT_FALSE(crop.isEnabled()) << "no photo yet";
    EXPECT_FALSE(component.isToolbarEnabled());
    openPhoto(component);
    EXPECT_TRUE(crop.isEnabled());
    EXPECT_TRUE(component.isToolbarEnabled());

    // The jigsaw's piece tool is current once the photo is open; the hand tool
    // waits in the tool row and takes over when clicked.
    const Layer* jigsaw = component.getDocument().getLayers().getSelectedLayer();
    ASSERT_NE(jigsaw, nullptr);
    SxToolItem* current = component.getCurrentTool();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getToolButton().getName(), "placementTool");
    // The two getters return pointers to different base classes of the same tool. The dynamic_cast
    // goes across from SxToolItem to LayerTool, so that the comparison is between pointers of one
    // type.
    EXPECT_EQ(dynamic_cast<LayerTool*>(current), jigsaw->getCurrentTool());
    juce::Button& hand = component.getPanTool()->getToolButton();
    EXPECT_EQ(hand.getParentComponent(), component.getScreen()->toolTabController.get());
    EXPECT_TRUE(hand.isShowing());
    // In JUCE triggerClick posts the click as a message instead of running it at once, so the tool
    // changes only when messages are pumped, hence the wait that follows.
    hand.triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return component.getCurrentTool() == component.getPanTool(); }));
    EXPECT_FALSE(current->isSelected());
}

TEST_F(MainScreenTest, AFilterHostGetsTheApplyButtonAndTheLowStrip)
{
    TestComponent& component = open(std::make_unique<TestComponent>(HostKind::filterPlugin, true));
    MainScreen& screen = *component.getScreen();
    // In this host the photo and crop buttons still exist and can be looked up by name, but they
    // are not added to any component. A null parent is therefore the sign that the user does not
    // get them.
    EXPECT_EQ(screen.getButton("getPhotoButton")->getParentComponent(), nullptr);
    EXPECT_EQ(screen.getButton("cropButton")->getParentComponent(), nullptr);
    // The apply button is the ordinary save button under its usual name, with another place, size
    // and tooltip for this host.
    juce::Button& apply = *screen.getButton("savePhotoButton");
    EXPECT_EQ(apply.getBounds(), juce::Rectangle<int>(15, 5, 130, 24));
    EXPECT_EQ(apply.getTooltip(), "Apply your image back to Host.");
    EXPECT_EQ(screen.styleBrowser->getHeight(), 140);
}

// Without the tool row the hand tool's button sits in the top bar, the tool
// row's strip hides behind the top bar and the canvas starts under it.
TEST_F(MainScreenTest, WithoutTheToolRowTheHandSitsInTheTopBarAndTheCanvasUnderIt)
{
    // Overrides just the one answer that decides the layout; everything else stays as in the other
    // tests, so the differences checked below come from the missing tool row.
    class WithoutToolRow : public TestComponent
    {
    public:
        bool usesToolRow() const override { return false; }
    };
    TestComponent& component = open(std::make_unique<WithoutToolRow>());
    ASSERT_EQ(component.getWidth(), 1024);
    MainScreen& screen = *component.getScreen();
    EXPECT_EQ(screen.toolTabController, nullptr);
    juce::Button& hand = component.getPanTool()->getToolButton();
    EXPECT_EQ(hand.getParentComponent(), &component);
    // With the 256 wide column taken off, the sum is (1024 - 256 - 130) / 2 = 319, then 319 - 62 +
    // 135 + 60 = 452. The hand therefore spans 452 to 502, at the same height and size as its
    // neighbours in the bar.
    EXPECT_EQ(hand.getBounds(), juce::Rectangle<int>((1024 - 256 - 130) / 2 - 62 + 135 + 60, 1, 50, 30));

    EXPECT_EQ(screen.subToolBar->getBounds(), juce::Rectangle<int>(0, 0, 1024, 30));
    // JUCE paints children in index order, lowest first, so a smaller index means further back.
    // Both strips start at the top of the component, and this order is what keeps the top bar over
    // the sub tool bar.
    EXPECT_LT(component.getIndexOfChildComponent(screen.subToolBar.get()),
              component.getIndexOfChildComponent(screen.topBar.get()))
        << "behind the top bar";
    EXPECT_EQ(screen.subToolInside->getBounds(), juce::Rectangle<int>(0, 34, 1024, 29));
    // The + 1 terms let the canvas reach one pixel under the column's left edge and the browser's
    // top edge. With the browser at y = 520, for instance, the height is 520 - 30 + 1 = 491 and
    // the canvas ends at 521.
    EXPECT_EQ(component.getCanvas().getBounds(),
              juce::Rectangle<int>(0, 30, screen.effectColumn->getX() + 1, screen.styleBrowser->getY() - 30 + 1));
    for (const char* name : { "cropButton", "undoButton", "zoomInButton" })
        EXPECT_EQ(boundsOf(component, name).getY(), 1) << name;
}

TEST_F(MainScreenTest, TabShowsBothPanelsThenHidesThem)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    MainScreen& screen = *component.getScreen();
    // The display delivers the key to the main component, which has the focus.
    const auto pressTab = [&]
    {
        // The focus is asked for again on every round, because the display may grant it only some
        // time after the window shows. The key goes down and up as real display events, and each
        // change is awaited until JUCE has noticed it, so that two presses in a row stay two
        // presses. A failed ASSERT in here ends the lambda, not the test.
        ASSERT_TRUE(dispatchMessagesUntil(
            [&]
            {
                component.grabKeyboardFocus();
                dispatchPendingMessages();
                return juce::Component::getCurrentlyFocusedComponent() == &component;
            }));
        ASSERT_TRUE(setDisplayKey(XK_Tab, true));
        dispatchMessagesUntil([] { return juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::tabKey); });
        ASSERT_TRUE(setDisplayKey(XK_Tab, false));
        dispatchMessagesUntil([] { return !juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::tabKey); });
    };
    const auto columnSettled = [&]
    {
        // The end of the slide is not enough: the shown and hidden timers mark work that is still
        // due after it. The column ignores clicks during a slide, so the next Tab should come only
        // once these three are quiet.
        return !component.getColumnSlide()->isSliding() && !component.getTimers().isRunning(ColumnSlide::shownTimer) &&
               !component.getTimers().isRunning(ColumnSlide::hiddenTimer);
    };
    pressTab();
    EXPECT_GE(screen.effectColumn->getX(), 1024) << "the toolbar group is off without a photo";
    EXPECT_GE(screen.styleBrowser->getY(), component.getHeight());

    openPhoto(component);
    pressTab();
    // Shown, the 256 wide column starts at x = 768 and ends where the browser begins. Hidden, it
    // sits at x = 1024, just past the right edge, and the browser's top is at the component's
    // bottom.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return screen.effectColumn->getX() == 1024 - 256 && columnSettled(); }));
    EXPECT_EQ(screen.styleBrowser->getBottom(), component.getHeight());
    EXPECT_EQ(screen.effectColumn->getBottom(), screen.styleBrowser->getY());

    pressTab();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return screen.effectColumn->getX() == 1024 && columnSettled(); }));
    EXPECT_EQ(screen.styleBrowser->getY(), component.getHeight());
}

TEST_F(MainScreenTest, AClickDuringASlideIsIgnoredAndAHiddenColumnStaysHiddenNextTime)
{
    {
        TestComponent& component = open(std::make_unique<TestComponent>());
        MainScreen& screen = *component.getScreen();
        const auto settled = [&]
        {
            return !component.getColumnSlide()->isSliding() &&
                   !component.getTimers().isRunning(ColumnSlide::shownTimer) &&
                   !component.getTimers().isRunning(ColumnSlide::hiddenTimer);
        };
        // Both handlers are called back to back with no messages pumped in between, so the second
        // call is bound to arrive while the first one's slide is still under way.
        component.buttonClicked(screen.leftArrowButton.get());
        component.buttonClicked(screen.arrowRightButton.get());
        ASSERT_TRUE(dispatchMessagesUntil(settled));
        EXPECT_EQ(screen.effectColumn->getX(), 1024 - 256) << "the hide click came during the slide";
        EXPECT_EQ(screen.arrowRightButton->getAlpha(), 1.0f);
        EXPECT_NE(textOf(platform::settingsFile()).find("name=\"effectControlComponentOpened\" val=\"1\""),
                  std::string::npos);

        component.buttonClicked(screen.arrowRightButton.get());
        ASSERT_TRUE(dispatchMessagesUntil(settled));
        EXPECT_EQ(screen.effectColumn->getX(), 1024);
        // The settings file holds false as an empty val, not as "0", so the search is for the
        // empty attribute.
        EXPECT_NE(textOf(platform::settingsFile()).find("name=\"effectControlComponentOpened\" val=\"\""),
                  std::string::npos);
        // The first window has to be gone before the second opens, so that the second one starts
        // from the settings file alone. The references above end with this block and cannot be
        // used by mistake on the new window.
        window.reset();
    }
    TestComponent& again = open(std::make_unique<TestComponent>());
    again.onInitializeComplete();
    dispatchPendingMessages();
    // With the flag stored as off, finishing the start-up must not begin to show the column: its
    // timer stays idle and its left edge rests at the window's full width. The browser has no
    // stored value from this test and follows its default.
    EXPECT_FALSE(again.getTimers().isRunning(ColumnSlide::shownTimer));
    EXPECT_EQ(again.getScreen()->effectColumn->getX(), again.getWidth());
    EXPECT_EQ(again.getScreen()->styleBrowser->getBottom(), again.getHeight()) << "the browser opens by default";
}

TEST_F(MainScreenTest, ShowingTheColumnWhileTheShowArrowFadesInEndsTheFade)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    MainScreen& screen = *component.getScreen();
    juce::Component& showArrow = *screen.leftArrowButton;
    const auto settled = [&]
    {
        return !component.getColumnSlide()->isSliding() && !component.getTimers().isRunning(ColumnSlide::shownTimer) &&
               !component.getTimers().isRunning(ColumnSlide::hiddenTimer);
    };
    component.buttonClicked(screen.leftArrowButton.get());
    ASSERT_TRUE(dispatchMessagesUntil(settled));
    ASSERT_EQ(screen.effectColumn->getX(), 1024 - 256);

    // Hidden again: once the slide has ended the show arrow fades in, and the column is asked
    // back at once, as quick Tab presses do.
    component.buttonClicked(screen.arrowRightButton.get());
    ASSERT_TRUE(dispatchMessagesUntil(settled));
    // This guards the test itself. If the fade had already ended, the click that follows would
    // meet a settled arrow and the case in the test's name would not be tried.
    ASSERT_LT(showArrow.getAlpha(), 1.0f) << "the show arrow is still fading in";
    component.buttonClicked(screen.leftArrowButton.get());

    // The settled check covers the column's slide and timers but not the fades of the arrows, so
    // the animator's count has to reach zero as well before the alpha values are final.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return settled() && EaseComponentAnimator::animatingInProcess() == 0; }));
    EXPECT_EQ(screen.effectColumn->getX(), 1024 - 256);
    EXPECT_EQ(screen.arrowRightButton->getAlpha(), 1.0f);
    EXPECT_EQ(showArrow.getAlpha(), 0.0f);
    EXPECT_FALSE(showArrow.isVisible()) << "no arrow left over the column's header";
}

TEST_F(MainScreenTest, AStoredSplitterBeyondItsLimitLaysOutAtTheLimit)
{
    {
        // The value is written by a separate settings object that is saved and destroyed before
        // the window opens, so the component meets it as it would one left by an earlier run. It
        // is negative because the bar's place is kept as minus the layers panel's share of the
        // column, as the last check shows.
        AppSettings settings(platform::settingsFile());
        settings.set(AppSettings::layerSplitterBarSize, -0.9);
        ASSERT_TRUE(settings.saveIfNeeded());
    }
    TestComponent& component = open(std::make_unique<TestComponent>());
    MainScreen& screen = *component.getScreen();
    const int height = screen.effectColumn->getHeight();
    ASSERT_GT(height, 0);
    // Each panel keeps between a quarter and four fifths of the column.
    EXPECT_LE(screen.layersPanel->getHeight(), 0.8 * height);
    EXPECT_GE(screen.effectControls->getHeight(), 0.25 * height - 1.0);
    // The 8 is the bar between the panels. In a column 600 high the layers panel may have at most
    // 480 by its own limit, but the controls need at least 149 and the bar takes 8, so 600 - 149 -
    // 8 = 443 is the real ceiling. The stored share then has to be no more than about 0.74 instead
    // of the 0.9 written before.
    EXPECT_EQ(screen.layersPanel->getHeight() + 8 + screen.effectControls->getHeight(), height);
    const double stored = component.getAppSettings()->getLayerSplitterBarSize();
    EXPECT_GE(stored, -0.8);
    EXPECT_LE(stored, -0.25);
    EXPECT_NEAR(stored, -screen.layersPanel->getHeight() / (double)height, 0.01);
}

TEST_F(MainScreenTest, CompareShowsThePreviewWhilePressedAndNothingWithoutAPhoto)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    GenericAppDocument& canvas = component.getCanvas();
    juce::Button& compare = *component.getScreen()->getButton("originalButton");
    // The handler is the same for press and release, and the button's state tells it which one
    // happened, so the state is set by hand before each call.
    compare.setState(juce::Button::buttonDown);
    component.controlChanged(&compare);
    EXPECT_EQ(canvas.getShownImage(), nullptr);
    EXPECT_FALSE(component.isShowingOriginal());

    openPhoto(component);
    SxImageRgbaBytes* const rendered = canvas.getShownImage();
    ASSERT_NE(rendered, nullptr);
    // If the rendered image and the preview were the same object, the switch checked next would
    // prove nothing.
    ASSERT_NE(rendered, component.getDocument().getPreviewImage());
    compare.setState(juce::Button::buttonDown);
    component.controlChanged(&compare);
    EXPECT_EQ(canvas.getShownImage(), component.getDocument().getPreviewImage());
    EXPECT_TRUE(component.isShowingOriginal());
    compare.setState(juce::Button::buttonNormal);
    component.controlChanged(&compare);
    // After the release the image is compared with the preview and not with the earlier rendered
    // pointer, so a rendered image made anew in the meantime passes as well.
    EXPECT_NE(canvas.getShownImage(), component.getDocument().getPreviewImage());
    EXPECT_NE(canvas.getShownImage(), nullptr);
    EXPECT_FALSE(component.isShowingOriginal());
}

TEST_F(MainScreenTest, SpaceHoldsThePanToolExceptWhileTypingText)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    openPhoto(component);
    // Shortly after it shows, the window gives the keys to the main component once; the
    // editor below takes them only after that.
    ASSERT_TRUE(dispatchMessagesUntil(
        [&] { return !component.getTimers().isRunning(GenericAppComponent::focusCanvasTimer); }));
    // One of the jigsaw's tools other than the one it prefers.
    const auto otherJigsawTool = [&]() -> SxToolItem*
    {
        Layer* jigsaw = component.getDocument().getLayers().getSelectedLayer();
        for (LayerTool* tool : jigsaw->getTools())
            if (tool != jigsaw->getCurrentTool())
                return dynamic_cast<SxToolItem*>(tool);
        return nullptr;
    };
    SxToolItem* other = otherJigsawTool();
    ASSERT_NE(other, nullptr);
    // With a tool other than the preferred one current, the release must bring back the tool that
    // was remembered. Falling back to the jigsaw's preferred tool would fail the check.
    component.currentObjectChanged(other);
    ASSERT_EQ(component.getCurrentTool(), other);
    // The key's state comes from the display; the state change is told to
    // the main component as its focused child's parent would tell it.
    const auto space = [&](bool down)
    {
        ASSERT_TRUE(setDisplayKey(XK_space, down));
        dispatchMessagesUntil([&] { return juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey) == down; });
        component.keyStateChanged(down);
    };

    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            // Without a window manager the display sends keys to the window under the pointer.
            const juce::Point<int> inside = component.localPointToGlobal(juce::Point<int>(300, 300));
            moveDisplayPointer(inside.x, inside.y);
            component.grabKeyboardFocus();
            dispatchPendingMessages();
            return juce::Component::getCurrentlyFocusedComponent() == &component;
        }));
    space(true);
    EXPECT_EQ(component.getCurrentTool(), component.getPanTool());
    space(false);
    EXPECT_EQ(component.getCurrentTool(), other);

    // An undo while the space bar is down rebuilds the jigsaw and its tools: the release
    // goes to the new jigsaw's own tool, never to the one that went with the old.
    const SxUndo& history = component.getUndoController().getHistory();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return history.getCursor() >= 0; })) << "the photo's first snapshot";
    // The first snapshot puts the cursor at 0 and this one moves it to 1, which gives the undo an
    // earlier state to return to.
    component.saveUndoState();
    ASSERT_EQ(history.getCursor(), 1);
    space(true);
    component.undo();
    // The layer is fetched again after the undo. From here on the pointer in other belongs to the
    // jigsaw that was replaced and must not be used.
    const Layer* restored = component.getDocument().getLayers().getSelectedLayer();
    ASSERT_NE(restored, nullptr);
    space(false);
    EXPECT_NE(component.getCurrentTool(), component.getPanTool());
    EXPECT_EQ(component.getCurrentTool(), dynamic_cast<SxToolItem*>(restored->getCurrentTool()));
    component.currentObjectChanged(otherJigsawTool());

    // The space bar let go while a render greys the toolbar still ends the pan at once, and
    // leaves no pan behind for a later key to end.
    SxToolItem* const chosen = component.getCurrentTool();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); })) << "the undo's render";
    // The gate holds the next render inside its layer until it is opened, so the toolbar is sure
    // to be off when the space bar is let go. The earlier render has to end first, or the wait for
    // one held render would not be about the layer added here.
    const ClosedGate closed;
    space(true);
    ASSERT_EQ(component.getCurrentTool(), component.getPanTool());
    component.getDocument().addEffectLayer(GateLayer(closed.gate), true);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return closed.gate->waitingRenders() == 1; }));
    ASSERT_FALSE(component.isToolbarEnabled());
    space(false);
    EXPECT_EQ(component.getCurrentTool(), chosen);
    // Without opening the gate the held render could not finish, and the wait after it would run
    // out.
    closed.gate->open();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
    ASSERT_EQ(component.getCurrentTool(), chosen);

    juce::TextEditor editor;
    // The editor lives on the stack and is a child of the component for the rest of the test; it
    // is taken out again before it is destroyed.
    component.addAndMakeVisible(editor);
    editor.setBounds(300, 300, 100, 24);
    ASSERT_TRUE(dispatchMessagesUntil(
        [&]
        {
            editor.grabKeyboardFocus();
            dispatchPendingMessages();
            return juce::Component::getCurrentlyFocusedComponent() == &editor;
        }));
    space(true);
    // With the editor focused a space is text, so the current tool must stay the one chosen
    // before, both while the key is down and after it comes up.
    EXPECT_EQ(component.getCurrentTool(), otherJigsawTool());
    space(false);
    component.removeChildComponent(&editor);
}

TEST_F(MainScreenTest, CropCutsThePhotoAndRemembersItsClampedRectangle)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    openPhoto(component);
    juce::Button& cropButton = *component.getScreen()->getButton("cropButton");
    CropFlow& crop = *component.getCropFlow();

    // The whole photo is chosen first: the cut runs through every step but has to leave the size
    // at 300 x 200.
    FakeCropPanel::chosen = SxBounds(0.0f, 0.0f, 1.0f, 1.0f);
    component.controlChanged(&cropButton);
    ASSERT_TRUE(crop.isOpen());
    EXPECT_TRUE(crop.getBox()->isCurrentlyModal());
    EXPECT_FALSE(component.isToolbarEnabled());
    component.controlChanged(crop.getPanel()->getApplyButton());
    // The cut photo is rendered; the toolbar comes back when that render ends.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
    EXPECT_FALSE(crop.isOpen());
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 300);
    EXPECT_EQ(component.getDocument().getOriginalImage()->height, 200);
    EXPECT_TRUE(component.isToolbarEnabled());

    // The numbers are left, top, right and bottom as fractions of the photo. The right edge of
    // 1.02 is pulled back to 1.0, so the cut is (1.0 - 0.5) x 300 = 150 wide and 0.5 x 200 = 100
    // high. The clamped rectangle is also the one remembered for the next opening.
    FakeCropPanel::chosen = SxBounds(0.5f, 0.0f, 1.02f, 0.5f);
    component.controlChanged(&cropButton);
    ASSERT_TRUE(crop.isOpen());
    component.controlChanged(crop.getPanel()->getApplyButton());
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 150);
    EXPECT_EQ(component.getDocument().getOriginalImage()->height, 100);
    EXPECT_EQ(crop.getLastCropRect(), SxBounds(0.5f, 0.0f, 1.0f, 0.5f));

    component.controlChanged(&cropButton);
    ASSERT_TRUE(crop.isOpen());
    EXPECT_EQ(FakeCropPanel::restored, SxBounds(0.5f, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ(FakeCropPanel::restoredAspect, 2);
    crop.getBox()->dismiss();
    EXPECT_FALSE(crop.isOpen());
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 150) << "dismissal changes nothing";

    // The crop works from the uncropped photo kept in this file, which is how it can offer the old
    // rectangle again on a photo that is already cut. With the file gone the flow has to refuse
    // instead of opening an empty panel.
    std::filesystem::remove(platform::productFolder() / "origBeforeEdit.tmp");
    component.controlChanged(&cropButton);
    EXPECT_FALSE(crop.isOpen()) << "no uncropped photo, no panel";
    EXPECT_NE(dynamic_cast<SxAlertComponent*>(sx::findDescendantByName(component, "cropUnreadableAlert")), nullptr)
        << "the user is told why";
    dispatchPendingMessages();
}

// Every program of the user writes its raw copy under the one name. A copy that
// is not the one the window wrote for its photo, whether another photo's or its
// own photo's altered, is refused with a word: the crop never shows it, and the
// photo stays. Opening the photo again writes its copy anew.
TEST_F(MainScreenTest, CropRefusesARawCopyItDidNotWriteAndSaysSo)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    openPhoto(component);
    juce::Button& cropButton = *component.getScreen()->getButton("cropButton");
    CropFlow& crop = *component.getCropFlow();
    // The window's own copy has to be finished before other files are put under the same name; a
    // write still under way could replace them, and the crop would then rightly accept the copy.
    ASSERT_TRUE(component.getDocument().getPhoto().rawCopy->finish());

    SxRef<SxImageRgbaBytes> altered = SxRef<SxImageRgbaBytes>::adopt(component.getDocument().getOriginalImage()->clone());
    // Flips one bit in the last pixel of the last row: byte 299 x 4 + 1 = 1197 of a row of 1200.
    // The size stays 300 x 200, so the copy can be told from the true one only by its content,
    // right to its end.
    altered->getRow(199)[299 * 4 + 1] ^= 1;
    const SxRef<SxImageRgbaBytes> another = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(30, 20));
    // Counts the alerts in the whole component tree. It is a std::function because a lambda held
    // in auto cannot call itself by name. A count is needed because the first alert may still be
    // there at the second refusal, and a plain search would find that one again.
    const std::function<int(juce::Component&)> alertsIn = [&](juce::Component& parent)
    {
        int count = 0;
        for (juce::Component* child : parent.getChildren())
            count += (dynamic_cast<SxAlertComponent*>(child) != nullptr && child->getName() == "cropReplacedAlert" ? 1 : 0) +
                     alertsIn(*child);
        return count;
    };
    int alerts = 0;
    // First a copy of another size, then one of the same size with other content, so that neither
    // a check of the size alone nor one of the content alone is left untried.
    for (const SxImageRgbaBytes* written : { another.get(), altered.get() })
    {
        ASSERT_TRUE(written->writeRawFile(rawCopyFileName));
        component.controlChanged(&cropButton);
        EXPECT_FALSE(crop.isOpen()) << written->width;
        EXPECT_EQ(alertsIn(component), ++alerts) << "the user is told why";
        EXPECT_EQ(component.getDocument().getOriginalImage()->width, 300);
    }

    openPhoto(component);
    component.controlChanged(&cropButton);
    EXPECT_TRUE(crop.isOpen()) << "the photo opened again has its own copy";
    crop.getBox()->dismiss();
    dispatchPendingMessages();
}

// When the window could not write its photo's raw copy (a full disk), an older
// copy another program left under the one name is still there: the crop says
// the copy could not be written, and why, not that another photo replaced it.
TEST_F(MainScreenTest, CropSaysWhyTheRawCopyCouldNotBeWritten)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    const SxRef<SxImageRgbaBytes> older = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(30, 20));
    ASSERT_TRUE(older->writeRawFile(rawCopyFileName));
    {
        // The photo's copy does not fit under the file-size limit, as on a full disk.
        const TinyFileSizeLimit limit;
        openPhoto(component);
        // The copy's failure is collected while the limit still applies. The limit ends with this
        // block, so the older copy written next succeeds and a readable file lies under the name,
        // though not this photo's.
        EXPECT_FALSE(component.getDocument().getPhoto().rawCopy->finish());
    }
    ASSERT_TRUE(older->writeRawFile(rawCopyFileName)) << "another program writes its copy afterwards";

    component.controlChanged(component.getScreen()->getButton("cropButton"));
    EXPECT_FALSE(component.getCropFlow()->isOpen());
    // The file on disk does belong to another picture, so the replaced alert would seem to fit.
    // The failed write has to win, because it is the real reason why the photo's own copy is not
    // there.
    EXPECT_EQ(sx::findDescendantByName(component, "cropReplacedAlert"), nullptr);
    const auto* said = sx::findDescendantByName(component, "cropNotWrittenAlert");
    ASSERT_NE(said, nullptr) << "the user is told why";
    // The lambda is called on the spot and gives the first child that paints the alert's text, or
    // null, which the next check catches.
    const auto* message = [&]() -> const SxAlertPaintComponent*
    {
        for (juce::Component* child : said->getChildren())
            if (auto* text = dynamic_cast<SxAlertPaintComponent*>(child))
                return text;
        return nullptr;
    }();
    ASSERT_NE(message, nullptr);
    // EFBIG is the system's error for a write past the file-size limit. Taking the words from
    // strerror keeps the check independent of how the system phrases them.
    EXPECT_TRUE(message->text.contains("could not be written (" + juce::String(std::strerror(EFBIG)) + ")"))
        << message->text;
    dispatchPendingMessages();
}

// The crop panel is a square of two thirds of the screen's smaller side where
// its box fits the window below the top bar. In a window too low for it, as the
// smallest one on a 1920 x 1080 screen, the square is as large as fits, so that
// the box, with Apply and the aspect segments, lies inside the window.
TEST_F(MainScreenTest, TheCropBoxFitsTheWindowBelowTheTopBar)
{
    auto made = std::make_unique<TestComponent>();
    made->setServices(std::make_unique<AskingCropServices>());
    TestComponent& component = open(std::move(made));
    openPhoto(component);
    CropFlow& crop = *component.getCropFlow();
    const juce::Rectangle<int> screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
    // Two thirds of the smaller side: a 1920 x 1080 screen gives the smaller of 1280 and 720, so
    // 720.
    const int twoThirds = juce::jmin((int)(screen.getWidth() / 1.5), (int)(screen.getHeight() / 1.5));
    const int topBarBottom = component.getScreen()->topBar->getBottom();

    struct Size
    {
        int width, height;
        bool fits;
    };
    // The first window is too low for the full square, the second has room for it. Its 1000 pixels
    // of height need a screen at least that high, and the assertion on the height stops the test
    // if the window did not get its size.
    for (const Size size : { Size { 1024, 660, false }, Size { 1400, 1000, true } })
    {
        SCOPED_TRACE(testing::Message() << "window " << size.width << " x " << size.height);
        window->setSize(size.width, size.height);
        ASSERT_EQ(window->getBounds().getHeight(), size.height);
        component.controlChanged(component.getScreen()->getButton("cropButton"));
        ASSERT_TRUE(crop.isOpen());
        CropPanel& panel = *crop.getPanel();
        // A component's bounds are relative to its parent, here the box, so the panel's area is
        // converted to the main component's coordinates before it is compared with the top bar.
        const juce::Rectangle<int> inComponent = component.getLocalArea(&panel, panel.getLocalBounds());
        EXPECT_EQ(panel.getWidth(), panel.getHeight());
        if (size.fits)
            EXPECT_EQ(panel.getWidth(), twoThirds);
        else
            EXPECT_EQ(panel.getWidth() + 2 * SxCallOutBox::borderSize, component.getHeight() - topBarBottom)
                << "the largest square whose box fits below the top bar";
        EXPECT_TRUE(component.getLocalBounds().contains(crop.getBox()->getBounds()))
            << crop.getBox()->getBounds().toString();
        EXPECT_GE(inComponent.getY(), topBarBottom);
        const juce::Button& apply = *panel.getApplyButton();
        EXPECT_TRUE(component.getLocalBounds().contains(component.getLocalArea(&apply, apply.getLocalBounds())));
        crop.getBox()->dismiss();
        ASSERT_FALSE(crop.isOpen());
    }
    dispatchPendingMessages();
}

// A cropped photo and a reset of the layers each start a fresh document, which
// the settings record under "feshProject" (a key of its own, spelled so).
TEST_F(MainScreenTest, ACropAndAResetOfTheLayersEachMarkAFreshDocument)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    openPhoto(component);
    juce::PropertiesFile& stored = component.getAppSettings()->file();
    // Clears the flag, makes the change, waits for the render it starts and returns the stored
    // text. Clearing it first matters: opening the photo may have set the flag already, and the
    // "1" must come from the change under test.
    const auto freshAfter = [&](const std::function<void()>& change)
    {
        component.getAppSettings()->setBool(AppSettings::feshProject, false);
        change();
        EXPECT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
        return stored.getValue("feshProject");
    };

    EXPECT_EQ(freshAfter(
                  [&]
                  {
                      FakeCropPanel::chosen = SxBounds(0.0f, 0.0f, 0.5f, 0.5f);
                      component.controlChanged(component.getScreen()->getButton("cropButton"));
                      ASSERT_TRUE(component.getCropFlow()->isOpen());
                      component.controlChanged(component.getCropFlow()->getPanel()->getApplyButton());
                  }),
              "1")
        << "after a crop";
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 150);

    EXPECT_EQ(freshAfter([&] { component.getLayersDelegate().resetLayers(); }), "1") << "after a reset";
}

TEST_F(MainScreenTest, ApplyingTheCropDuringARenderWaitsForItsEnd)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    openPhoto(component);
    CropFlow& crop = *component.getCropFlow();
    FakeCropPanel::chosen = SxBounds(0.0f, 0.0f, 0.5f, 0.5f);
    component.controlChanged(component.getScreen()->getButton("cropButton"));
    ASSERT_TRUE(crop.isOpen());

    const ClosedGate closed;
    const std::shared_ptr<RenderGate>& gate = closed.gate;
    component.getDocument().addEffectLayer(GateLayer(gate), true);
    // One waiting render means that the render has reached the gate and will stay there, so the
    // apply that follows is certain to fall inside it.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return gate->waitingRenders() == 1; }));
    component.controlChanged(crop.getPanel()->getApplyButton());
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 300) << "nothing is cut while the render runs";

    gate->open();
    // Two waits are needed: the cut comes only after the held render has ended, and the cut photo
    // then starts a render of its own, during which the toolbar is still off.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return component.getDocument().getOriginalImage()->width == 150; }));
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component.isRenderInProgress(); }));
    EXPECT_EQ(component.getDocument().getOriginalImage()->height, 100);
    EXPECT_FALSE(crop.isOpen());
    // This is the reason for the delay: a cut made at once could have removed the layer while its
    // render was still using it.
    EXPECT_FALSE(gate->layerWentDuringItsRender());
    EXPECT_TRUE(component.isToolbarEnabled());
}

TEST_F(MainScreenTest, TheCropPanelAsksBeforeItsCutAndEscapeReportsOnceThePanelIsOut)
{
    auto made = std::make_unique<TestComponent>();
    made->setServices(std::make_unique<AskingCropServices>());
    TestComponent& component = open(std::move(made));
    openPhoto(component);
    CropFlow& crop = *component.getCropFlow();
    // Gives the panel now open, or null if the crop did not open. A panel goes away with its crop,
    // so the pointer has to be fetched again for each opening.
    const auto openPanel = [&]() -> CropController*
    {
        component.controlChanged(component.getScreen()->getButton("cropButton"));
        return crop.isOpen() ? dynamic_cast<CropController*>(crop.getPanel()) : nullptr;
    };
    // Waits for the question to be modal and to have stopped sliding, then clicks OK or Cancel.
    // The result tells whether a question appeared at all; when none did, nothing is clicked.
    const auto answer = [&](bool ok)
    {
        SxOkCancelAlert* question = nullptr;
        const bool asked = dispatchMessagesUntil(
            [&]
            {
                // The question asked now is the modal one: an earlier one may
                // still be on its way out.
                question = dynamic_cast<SxOkCancelAlert*>(juce::Component::getCurrentlyModalComponent());
                return question != nullptr && !question->isSliding();
            });
        if (asked)
            question->buttonClicked(ok ? question->getOkButton() : question->getCancelButton());
        return asked;
    };
    // The flow can count as closed while the box is still a child of the component, so this waits
    // for the box itself to leave and for the render to end before the test looks at the toolbar
    // or opens the next panel.
    const auto boxGone = [&]
    {
        return dispatchMessagesUntil(
            [&]
            {
                for (juce::Component* child : component.getChildren())
                    if (dynamic_cast<SxCallOutBox*>(child) != nullptr)
                        return false;
                return !component.isRenderInProgress();
            });
    };

    // Apply, then Cancel: the panel goes, the photo stays, the owner hears nothing.
    CropController* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    panel->getApplyButton()->triggerClick();
    ASSERT_TRUE(answer(false));
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !crop.isOpen(); }));
    EXPECT_TRUE(boxGone());
    EXPECT_TRUE(component.cropReports.empty());
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 300);
    EXPECT_TRUE(component.isToolbarEnabled());

    // Escape: the panel leaves its box before the owner hears "cropCancel".
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Escape is sent once the panel holds the keyboard focus, as it would when a user presses it.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return panel->hasKeyboardFocus(false); }));
    pressKey(*panel, juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !crop.isOpen(); }));
    EXPECT_TRUE(boxGone());
    ASSERT_EQ(component.cropReports.size(), 1u);
    EXPECT_EQ(component.cropReports[0], std::make_pair(juce::String("cropCancel"), false));
    EXPECT_EQ(component.getDocument().getOriginalImage()->width, 300);
    EXPECT_TRUE(component.isToolbarEnabled());

    // Square, Apply, OK: the apply button is reported and the photo cut square.
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Segment 1 is the square one. Its click is posted, so the test waits for the crop area to
    // take on the mode before it applies, or the cut could still have the old shape.
    panel->getSegments()->getButtons()[1]->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return panel->getCropArea()->getAspectMode() == 1; }));
    panel->getApplyButton()->triggerClick();
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !crop.isOpen(); }));
    EXPECT_TRUE(boxGone());
    ASSERT_EQ(component.cropReports.size(), 2u);
    EXPECT_EQ(component.cropReports[1], std::make_pair(juce::String("applyButton"), true));
    const SxImageRgbaBytes& cut = *component.getDocument().getOriginalImage();
    // The shorter side of the 300 x 200 photo is 200, and 80 % of it is 160. The tolerance of 2
    // leaves room for rounding between the panel's pixels and the photo's.
    EXPECT_NEAR(cut.width, 160, 2) << "80 % of the shorter side";
    EXPECT_NEAR(cut.height, cut.width, 2);
    EXPECT_TRUE(component.isToolbarEnabled());
}

TEST_F(MainScreenTest, APhotoBringsItsLayersAdjustPages)
{
    TestComponent& component = open(std::make_unique<TestComponent>(0, true));
    openPhoto(component);
    MainScreen& screen = *component.getScreen();
    Layer* jigsaw = component.getDocument().getLayers().getSelectedLayer();
    ASSERT_NE(jigsaw, nullptr);
    EXPECT_EQ(screen.adjustTitleLabel->getText(), "ADJUST : " + jigsaw->getDisplayName());
    EXPECT_GT(screen.mainTabController->getNumPages(), 0);
    EXPECT_EQ(screen.mainTabController->getCurrentIndex(), jigsaw->getIndex());

    // With no layer given, the pages of the previous one are taken away and nothing replaces them.
    component.showLayerPanels(nullptr);
    EXPECT_EQ(screen.mainTabController->getNumPages(), 0);

    // Category 0 is current already, so choosing it changes nothing. The file is read before and
    // after a forced save to show that the key was neither written at once nor left waiting in
    // memory.
    component.categoryChosen(0, 0, false);
    EXPECT_EQ(textOf(platform::settingsFile()).find("LastCategory"), std::string::npos);
    component.getAppSettings()->saveIfNeeded();
    EXPECT_EQ(textOf(platform::settingsFile()).find("LastCategory"), std::string::npos);
    // The odd capitals show that the name is matched without regard to case: "oTHER" finds "Other"
    // at index 1.
    component.categoryChosenByName("oTHER", 0, false);
    EXPECT_EQ(component.getEffectCategories().getCurrentCategoryIndex(), 1);
    component.getAppSettings()->saveIfNeeded();
    EXPECT_NE(textOf(platform::settingsFile()).find("name=\"LastCategory\" val=\"1\""), std::string::npos);
}

TEST_F(MainScreenTest, NoVisibleEffectLayerMeansNoSave)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    openPhoto(component);
    LayerManager& layers = component.getDocument().getLayers();
    Layer* jigsaw = layers.getSelectedLayer();
    jigsaw->setVisible(false);
    component.saveImage();
    auto* alert = dynamic_cast<SxAlertComponent*>(sx::findDescendantByName(component, "NoLayerAlert"));
    ASSERT_NE(alert, nullptr);
    // The first alert is removed so that the second search cannot find it again. Deleting a JUCE
    // component also takes it out of its parent.
    delete alert;

    // The first case had an effect layer that was hidden, this one has none left. The jigsaw
    // pointer must not be used after the removal.
    layers.removeLayer(jigsaw);
    component.saveImage();
    EXPECT_NE(sx::findDescendantByName(component, "NoLayerAlert"), nullptr) << "background only";
}

TEST_F(MainScreenTest, TheNewsButtonFollowsTheNewsCountAndWebPagesGoThroughTheOneOpener)
{
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a browser and returns true, as for a launch that worked. It is set
    // before the window opens, so the exact comparison at the end would also show a page opened
    // during start-up. It refers to the local list and therefore has to be taken out again before
    // the test ends.
    UrlOpener::setLauncher(
        [&](const std::vector<std::string>& arguments)
        {
            launched.push_back(arguments);
            return true;
        });
    TestComponent& component = open(std::make_unique<TestComponent>());
    ASSERT_NE(component.getNewsController(), nullptr);
    auto& news = dynamic_cast<SxNotifyButton&>(*component.getScreen()->getButton("newsButton"));
    // The badge shows the second number, 2, and not the first, 3. With both at zero the button
    // goes away altogether.
    component.newsCountChanged(3, 2);
    EXPECT_TRUE(news.isVisible());
    EXPECT_EQ(news.getNotificationCount(), 2);
    component.newsCountChanged(0, 0);
    EXPECT_FALSE(news.isVisible());

    component.controlChanged(component.getScreen()->getButton("productsButton"));
    component.controlChanged(component.getScreen()->getButton("infoButton"));
    UrlOpener::setLauncher(nullptr);
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>> {
                            { "xdg-open", "https://www.zarnello.example/products.html" },
                            { "xdg-open", "https://www.zarnello.example/zarnello-pro/info-desktop.php?MAS=1" } }));
}

TEST_F(MainScreenTest, AskingToQuitLeavesOpenPopOversToTheWindowsTeardown)
{
    TestComponent& component = open(std::make_unique<TestComponent>());
    EXPECT_FALSE(component.isQuitting());
    // The call does more than answer: it also marks the component as quitting, so the flag is
    // checked before and after it.
    EXPECT_TRUE(component.confirmQuitWhileHosted()) << "standalone, the quit goes ahead";
    EXPECT_TRUE(component.isQuitting()) << "a call-out box now ignores its dismissal";
}
