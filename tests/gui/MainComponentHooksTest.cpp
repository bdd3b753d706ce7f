// The main component's smaller duties: the start's reads and timers, the
// keyboard focus, the pointer's events on its children, the pages it tells a
// layer about, and what it hands a host back.
#include "AdjustTabPage.h"
#include "AppSettings.h"
#include "GateLayer.h"
#include "Layer.h"
#include "MainScreen.h"
#include "ProgramWindowFixture.h"
#include "SxMainTabController.h"
#include "SxPopoverComboBox.h"
#include "XDriver.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The product's main component, started standalone or by a host of the
    // given kind; it records the presses it sees and a quit is dropped.
    class HookedComponent : public ZarnelloAppComponent
    {
    public:
        HookedComponent(int kind, std::filesystem::path exchangeFolder)
            : kind(kind), exchangeFolder(std::move(exchangeFolder))
        {
        }

        void initialiseSession() override
        {
            ZarnelloAppComponent::initialiseSession();
            if (kind != HostKind::standalone)
                startHostSession(kind, ExchangePaths::in(exchangeFolder));
        }
        void mouseDown(const juce::MouseEvent& event) override { pressed.push_back(event.eventComponent); }

        std::vector<juce::Component*> pressed;

    private:
        void quitWith(int) override {}

        const int kind;
        const std::filesystem::path exchangeFolder;
    };

    // A layer with two Adjust pages that records the pages it is told were selected.
    class TwoPageLayer : public Layer
    {
    public:
        int getNumTabs() const override { return 2; }
        void tabSelected(LayerPanel* page) override { selected.push_back(page); }

        std::vector<LayerPanel*> selected;
    };

    class MainComponentHooksTest : public ProgramWindowFixture
    {
    protected:
        std::unique_ptr<GenericAppComponent> makeComponent() override
        {
            return std::make_unique<HookedComponent>(hostKind(), folder / "exchange");
        }
        virtual int hostKind() const { return HostKind::standalone; }

        HookedComponent& hooked() { return dynamic_cast<HookedComponent&>(component()); }

        // Two pixels of opaque red composed with a blue picture (opaque, then
        // half transparent) through the mask 255, 0.
        std::pair<PackedColor, PackedColor> composeSample()
        {
            SxImageRgbaBytes image(2, 1), source(2, 1);
            image.setPixel(packColor(255, 255, 0, 0), 0, 0);
            image.setPixel(packColor(255, 255, 0, 0), 1, 0);
            source.setPixel(packColor(255, 0, 0, 255), 0, 0);
            source.setPixel(packColor(128, 0, 0, 255), 1, 0);
            SxImageAlphaByte mask(2, 1);
            mask.getRow(0)[0] = 255;
            mask.getRow(0)[1] = 0;
            component().composeForHost(image, source, mask);
            return { image.getPixel(0, 0), image.getPixel(1, 0) };
        }

        // Gives a text editor on the main component the keyboard focus.
        void focusAnEditor(juce::TextEditor& editor)
        {
            editor.setBounds(300, 300, 100, 24);
            component().addAndMakeVisible(editor);
            ASSERT_TRUE(dispatchMessagesUntil(
                [&]
                {
                    editor.grabKeyboardFocus();
                    return editor.hasKeyboardFocus(false);
                }));
        }
    };

    // Started by a photo application as its external editor.
    class ExternalEditorStartTest : public MainComponentHooksTest
    {
    protected:
        int hostKind() const override { return HostKind::lightroom; }
    };
} // namespace

TEST_F(MainComponentHooksTest, AStandaloneStartReadsTheLastNotifyValueAndLoadsNothingFromAHost)
{
    component().getAppSettings()->set(AppSettings::lastNotifyValue, 7);
    component().onInitializeComplete();
    EXPECT_EQ(component().getLastNotifyValue(), 7);
    EXPECT_FALSE(component().getTimers().isRunning(GenericAppComponent::exchangeImageTimer));
}

TEST_F(MainComponentHooksTest, APressOnAChildReachesTheMainComponent)
{
    XDriver driver;
    ASSERT_TRUE(driver.isOpen()) << "needs a display with XTEST";
    GenericAppDocument& canvas = component().getCanvas();
    const juce::Point<int> inside = window->getLocalPoint(&canvas, canvas.getLocalBounds().getCentre());
    driver.click(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window->getPeer()->getNativeHandle())),
                 inside.x, inside.y);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !hooked().pressed.empty(); }));
    juce::Component* pressed = hooked().pressed.front();
    EXPECT_TRUE(pressed == &canvas || canvas.isParentOf(pressed)) << pressed->getName();
}

TEST_F(MainComponentHooksTest, TheKeyboardFocusReturnsOnceTheScreenIsBuilt)
{
    juce::TextEditor editor;
    ASSERT_NO_FATAL_FAILURE(focusAnEditor(editor));
    component().getTimers().start(GenericAppComponent::focusCanvasTimer, 1);
    ASSERT_TRUE(dispatchMessagesUntil(
        [&] { return !component().getTimers().isRunning(GenericAppComponent::focusCanvasTimer); }));
    // The canvas passes the focus on to the main component, which handles its keys.
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &component());
}

TEST_F(MainComponentHooksTest, ChoosingALayerStyleGivesTheMainComponentTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    // While a render runs the new layer waits for its end; the keys go to the main component at once.
    const ClosedGate closed;
    component().getDocument().addEffectLayer(GateLayer(closed.gate), true);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return closed.gate->waitingRenders() == 1; }));
    juce::TextEditor editor;
    ASSERT_NO_FATAL_FAILURE(focusAnEditor(editor));
    const int layers = component().getLayerStack()->getNumLayers();
    SxPopoverComboBox popover("addLayerButtonComboBox", 200, 200, false);
    component().getLayersDelegate().addLayerStyle(popover, 0);
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &component());

    closed.gate->open();
    EXPECT_TRUE(dispatchMessagesUntil([&] { return component().getLayerStack()->getNumLayers() == layers + 1; }))
        << "the layer is added once the render has ended";
    ASSERT_TRUE(waitForRenders());
}

TEST_F(MainComponentHooksTest, TheAdjustColumnTellsTheLayerEachPageSelected)
{
    TwoPageLayer layer;
    component().showLayerPanels(&layer);
    const std::vector<LayerPanel*> pages = layer.getUIComponents();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(layer.selected, std::vector<LayerPanel*> { pages[0] }) << "the page shown first";

    component().getScreen()->mainTabController->selectTab(1, true);
    EXPECT_EQ(layer.selected, (std::vector<LayerPanel*> { pages[0], pages[1] }));
    component().showLayerPanels(nullptr);
    layer.destroyUI();
}

TEST_F(MainComponentHooksTest, StandaloneNothingIsComposedForAHost)
{
    const auto [selected, unselected] = composeSample();
    EXPECT_EQ(selected, packColor(255, 255, 0, 0));
    EXPECT_EQ(unselected, packColor(255, 255, 0, 0));
}

TEST_F(ExternalEditorStartTest, TheHostsPictureGoesBackWhereTheMaskSaysWithItsAlpha)
{
    const auto [kept, effect] = composeSample();
    EXPECT_EQ(kept, packColor(255, 0, 0, 255)) << "where the mask is 255 the host's picture wins";
    EXPECT_EQ(effect, packColor(128, 255, 0, 0)) << "elsewhere the result, its alpha times the picture's";
}

TEST_F(ExternalEditorStartTest, ThePhotoIsFittedIntoTheCanvasOnceTheWindowIsUp)
{
    // The panels stay as they are, so the canvas keeps its size.
    component().getAppSettings()->setBool(AppSettings::presetManagerOpened, false);
    component().getAppSettings()->setBool(AppSettings::effectControlComponentOpened, false);
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    GenericAppDocument& canvas = component().getCanvas();
    const float fitted = canvas.getZoom();
    canvas.setZoom(fitted * 4.0f, false);

    component().onInitializeComplete();
    EXPECT_TRUE(component().getTimers().isRunning(GenericAppComponent::exchangeImageTimer));
    ASSERT_TRUE(dispatchMessagesUntil(
        [&] { return !component().getTimers().isRunning(GenericAppComponent::exchangeImageTimer); }));
    EXPECT_FLOAT_EQ(canvas.getZoom(), fitted);
}
