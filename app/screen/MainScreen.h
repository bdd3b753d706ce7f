#pragma once

#include "MainScreenLayout.h"
#include "MainScreenServices.h"
#include "SxColorComponent.h"
#include "SxLabel.h"
#include "SxMainLookAndFeel.h"
#include "SxMainTabController.h"
#include "SxPanTool.h"
#include "SxTabSegmentController.h"
#include "SxToolTabController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class AppSettings;

// The children of the main screen: the top bar with its buttons and shadow,
// the tool row under it, the Adjust column at the right (layers panel,
// splitter and Adjust panel with its title, randomise button and tab
// controllers), the two arrows that slide the column, and the style browser
// along the bottom. Built once into the main component, in the order the
// screen stacks them, each placed by a bounds expression; the screen owns
// them and they go with it. The canvas, owned elsewhere, is placed among them.
// At the end the column lies beyond the right edge, the browser below the
// bottom edge, the news button is hidden, and the toolbar group is disabled.
// Message thread only.
class MainScreen
{
public:
    struct Wiring
    {
        juce::Component& parent;
        // Hears every button except the zoom buttons.
        juce::Button::Listener& buttons;
        // Hears the zoom buttons (the canvas); none when null.
        juce::Button::Listener* zoomButtons = nullptr;
        // Hears the column's moves and resizes.
        juce::ComponentListener& columnListener;
        AppSettings& settings;
        MainScreenServices& services;
        SxToolRowSource& toolSource;
        // Placed under the tool row and left of the column; may be null.
        juce::Component* canvas = nullptr;
    };

    MainScreen(const MainScreenLayout::Facts& facts, const Wiring& wiring);
    ~MainScreen();

    // Lays out layers panel, splitter and Adjust panel over the column's
    // height (with layers only); with storeSizes the two panels' proportions
    // go to the settings.
    void layoutColumn(bool storeSizes);

    // Switches the toolbar group: the save, crop, zoom, compare and randomise
    // buttons, the Adjust panel's randomise button, the style browser and the
    // tool row; enabling takes get-photo along. The undo and redo buttons
    // follow the history as well (setStepButtonsEnabled).
    void setGroupEnabled(bool enabled);
    void setStepButtonsEnabled(bool undo, bool redo);

    // A new save button for a start by that host kind in place of the one
    // built, shown in the top bar and heard by `listener`.
    juce::Button& replaceSaveButton(int hostKind, juce::Button::Listener& listener);

    // The top-bar button of that component name; null when none was built.
    juce::Button* getButton(const juce::String& name) const;

    const MainScreenLayout::Facts facts;

    std::unique_ptr<SxColorComponent> topBar;
    std::unique_ptr<juce::ImageComponent> topBarShadow;
    std::map<juce::String, std::unique_ptr<juce::Button>> topBarButtons;
    std::unique_ptr<StyleBrowserPanel> styleBrowser;
    std::unique_ptr<SxColorComponent> effectColumn;
    std::unique_ptr<SxColorComponent> columnTitleStrip;
    std::unique_ptr<LayersPanel> layersPanel;
    std::unique_ptr<SxComponent> effectControls;
    std::unique_ptr<SxColorComponent> adjustTitleBar;
    std::unique_ptr<SxTabSegmentController> tabSegmentController;
    std::unique_ptr<SxLabel> adjustTitleLabel;
    std::unique_ptr<SxImageButton> randomizeEffectButton;
    std::unique_ptr<SxMainTabController> mainTabController;
    juce::StretchableLayoutManager columnLayout;
    std::unique_ptr<GenericAppComponentStretchableLayoutResizerBar> layerSplitter;
    std::unique_ptr<SxImageButton> arrowRightButton;
    std::unique_ptr<SxImageButton> leftArrowButton;
    std::unique_ptr<SxColorComponent> subToolBar;
    std::unique_ptr<juce::ImageComponent> subToolInside;
    std::unique_ptr<SxToolTabController> toolTabController;
    std::unique_ptr<SxPanTool> panTool;

private:
    void buildTopBar(const Wiring& wiring);
    // Adds a built top-bar button to the screen with its bounds, listener and tooltip.
    void showTopBarButton(juce::Button& button, const MainScreenLayout::TopBarButton& spec,
                          juce::Button::Listener* listener);
    void buildColumn(const Wiring& wiring);
    // With layers: the layers panel over the Adjust panel, a splitter between them.
    void buildLayeredColumn(const Wiring& wiring);
    // Without layers: the one layer's pages under the column's title strip.
    void buildPlainColumn();
    void buildArrows(juce::Button::Listener& listener);
    void buildToolRow(const Wiring& wiring);

    AppSettings& settings;
};
