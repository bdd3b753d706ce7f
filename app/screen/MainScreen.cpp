/*
 * Builds the main screen's children in one pass and later switches and re-lays them. The order of
 * building matters twice. Bounds expressions name siblings by component ID, so the top bar and
 * style browser come before the column, the column before the tool row, and the canvas is placed
 * after them. Each added child also stacks above the earlier ones, which the toFront and toBehind
 * calls then correct. Later changes go through the enable switches, the replacement of the save
 * button and the column's layout.
 */
#include "MainScreen.h"

#include "AppSettings.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SxMainMenuButton.h"
#include "SxRoundRectangleButton.h"

namespace
{
    const juce::Colour noOverlay = juce::Colours::transparentBlack;

    juce::Image uiImage(const juce::String& name)
    {
        return SxKitImages::get().getUIImage(name);
    }

    std::unique_ptr<SxColorComponent> colourBox(juce::uint8 grey)
    {
        auto box = std::make_unique<SxColorComponent>();
        box->setColor(packColor(255, grey, grey, grey));
        // An opaque component promises to cover its whole area, which holds here because the
        // colour has alpha 255.
        box->setOpaque(true);
        return box;
    }

    void setAllImages(juce::ImageButton& button, const juce::Image& image, bool resizeToImage)
    {
        // One image serves the normal, hover and pressed states without an overlay, so the button
        // looks the same in all three.
        sx::setButtonImages(button, resizeToImage, false, true, image, 1.0f, noOverlay, image, 1.0f, noOverlay, image,
                            1.0f, noOverlay);
    }

    // Picks the button class by the spec's kind. The apply button is made from text and colours
    // and uses neither the image nor the initial tooltip. The other two kinds start with the
    // initial tooltip, which showTopBarButton replaces when the button is shown.
    std::unique_ptr<juce::Button> makeTopBarButton(const MainScreenLayout::TopBarButton& spec)
    {
        using MainScreenLayout::ButtonKind;
        if (spec.kind == ButtonKind::applyToHost)
            return std::make_unique<SxRoundRectangleButton>(
                spec.name, "Apply to Photo", juce::String(), spec.cornerSize, packColor(255, 79, 195, 212),
                packColor(255, 129, 129, 129), packColor(255, 39, 39, 39), packColor(255, 49, 49, 49));
        if (spec.kind == ButtonKind::notify)
            return std::make_unique<SxNotifyButton>(spec.name, uiImage(spec.image), spec.initialTooltip);
        auto button = std::make_unique<SxMainMenuButton>(spec.name, uiImage(spec.image), spec.initialTooltip);
        // The spec of originalButton sets this: its listener has to tell a press from a release to
        // show the original and take it away again.
        button->reportsPress = spec.reportsPress;
        return button;
    }
} // namespace

MainScreen::MainScreen(const MainScreenLayout::Facts& screenFacts, const Wiring& wiring)
    : facts(screenFacts), settings(wiring.settings)
{
    buildTopBar(wiring);

    juce::Component& parent = wiring.parent;
    styleBrowser = wiring.services.createStyleBrowser();
    parent.addAndMakeVisible(*styleBrowser);
    sx::setBounds(*styleBrowser, MainScreenLayout::styleBrowserBounds(facts));
    styleBrowser->setComponentID("presetControlComponent");
    styleBrowser->buildUI();
    // With one category or none, the browser keeps what buildUI gave it.
    if (facts.categoryCount > 1)
    {
        styleBrowser->setPanelTitle(facts.currentCategoryName);
        styleBrowser->showCategory(facts.currentCategory);
    }

    buildColumn(wiring);
    buildArrows(wiring.buttons);
    // The column and the arrows were added after the browser and would cover it. The false leaves
    // the keyboard focus where it is.
    styleBrowser->toFront(false);
    buildToolRow(wiring);

    if (wiring.canvas != nullptr)
        sx::setBounds(*wiring.canvas, MainScreenLayout::canvasBounds);
    // The tool row was slipped in between the shadow and the top bar, so the shadow is raised last
    // to fall over the row.
    topBarShadow->toFront(false);
}

MainScreen::~MainScreen() = default;

void MainScreen::buildTopBar(const Wiring& wiring)
{
    juce::Component& parent = wiring.parent;
    topBar = colourBox(65);
    topBar->setComponentID("topBar");
    parent.addAndMakeVisible(*topBar);
    // Bounds strings read left, top, right, bottom, and left or top inside one means the
    // component's own edge, so this bar is 33 high.
    sx::setBounds(*topBar, "0, 0, left+parent.width, top+33");
    // The height goes into later strings as a plain number: with 33 the shadow spans y 33 to 41.
    // Those strings do not follow a later change of the bar's height.
    const int barHeight = topBar->getHeight();

    topBarShadow = std::make_unique<juce::ImageComponent>();
    topBarShadow->setImage(uiImage("bar_top-shadow"), juce::RectanglePlacement::stretchToFit);
    topBarShadow->setComponentID("topBarShadow");
    parent.addAndMakeVisible(*topBarShadow);
    sx::setBounds(*topBarShadow, "0, " + juce::String(barHeight) + ", topBar.width, top+8");
    topBarShadow->toBehind(topBar.get());
    topBarShadow->setEnabled(false);

    for (const MainScreenLayout::TopBarButton& spec : MainScreenLayout::topBarButtons(facts))
    {
        std::unique_ptr<juce::Button> button = makeTopBarButton(spec);
        // A button that is not shown gets no parent, bounds or listener, yet it is stored below so
        // that getButton still finds it.
        if (spec.shown)
        {
            showTopBarButton(*button, spec, spec.reportsToCanvas ? wiring.zoomButtons : &wiring.buttons);
            // Must follow showTopBarButton, which makes the button visible. The hidden button is
            // otherwise complete, so setVisible(true) is enough to bring it up.
            if (spec.startsHidden)
                button->setVisible(false);
        }
        topBarButtons[spec.name] = std::move(button);
    }
}

void MainScreen::showTopBarButton(juce::Button& button, const MainScreenLayout::TopBarButton& spec,
                                  juce::Button::Listener* listener)
{
    // The buttons are siblings of the bar, not its children, so parent.width in their bounds means
    // the main component's width.
    topBar->getParentComponent()->addAndMakeVisible(button);
    sx::setBounds(button, spec.bounds);
    button.addListener(listener);
    button.setTooltip(spec.tooltip);
}

// Chooses the button by the hostKind passed in; facts is constant and keeps the host kind of the
// build. The returned reference is valid until the next replacement.
juce::Button& MainScreen::replaceSaveButton(int hostKind, juce::Button::Listener& listener)
{
    const MainScreenLayout::TopBarButton spec = MainScreenLayout::saveButton(hostKind);
    std::unique_ptr<juce::Button> button = makeTopBarButton(spec);
    showTopBarButton(*button, spec, &listener);
    juce::Button& shown = *button;
    // The name is the same for every host kind, so this assignment destroys the earlier save
    // button, which leaves its parent as it goes. Pointers taken from getButton before this call
    // are then dangling.
    topBarButtons[spec.name] = std::move(button);
    return shown;
}

void MainScreen::buildColumn(const Wiring& wiring)
{
    effectColumn = colourBox(52);
    wiring.parent.addAndMakeVisible(*effectColumn);
    // The column starts beyond the right edge and waits for ColumnSlide. The expression reads
    // topBar and presetControlComponent, so both must already be in the parent under those IDs.
    sx::setBounds(*effectColumn, MainScreenLayout::columnHiddenBounds);
    effectColumn->setComponentID("effectControlComponent");
    columnTitleStrip = colourBox(77);
    effectColumn->addAndMakeVisible(*columnTitleStrip);
    sx::setBounds(*columnTitleStrip, "0,0,parent.width, 30");
    if (facts.usesLayers)
        buildLayeredColumn(wiring);
    else
        buildPlainColumn();
}

void MainScreen::buildPlainColumn()
{
    // One layer's pages fill the column below its title strip, which holds the title and the segments.
    adjustTitleLabel = std::make_unique<SxLabel>(juce::String(), juce::String());
    adjustTitleLabel->setFont(juce::Font(13.0f, juce::Font::plain));
    adjustTitleLabel->setJustificationType(juce::Justification::centred);
    adjustTitleLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    columnTitleStrip->addAndMakeVisible(*adjustTitleLabel);
    sx::setBounds(*adjustTitleLabel, "0,5, parent.width, top + 23");

    tabSegmentController = std::make_unique<SxTabSegmentController>();
    tabSegmentController->centred = false;
    columnTitleStrip->addAndMakeVisible(*tabSegmentController);
    sx::setBounds(*tabSegmentController, "40, 0, parent.width, parent.height");

    effectColumn->setComponentID("effectControlComponent");
    mainTabController = std::make_unique<SxMainTabController>();
    effectColumn->addAndMakeVisible(*mainTabController);
    sx::setBounds(*mainTabController, "0, 30, left + parent.width, parent.height");
    // The two controllers refer to each other without owning each other; replacing either one
    // means setting both links again.
    mainTabController->segments = tabSegmentController.get();
    tabSegmentController->owner = mainTabController.get();
}

void MainScreen::buildLayeredColumn(const Wiring& wiring)
{
    effectColumn->addComponentListener(&wiring.columnListener);
    layersPanel = wiring.services.createLayersPanel();
    layersPanel->setComponentID("layerContainer");
    effectColumn->addAndMakeVisible(*layersPanel);
    // The first split is even: in a column 600 high the layers panel takes y 0 to 296, the
    // splitter 296 to 304 and the Adjust panel 304 to 600. It holds until layoutColumn applies the
    // proportions from the settings.
    sx::setBounds(*layersPanel, "0, 0, parent.width, parent.height/2 - 4");
    layersPanel->update();

    effectControls = std::make_unique<SxComponent>(juce::String());
    effectControls->setComponentID("effectControlComponent");
    sx::setBounds(*effectControls, "0, parent.height/2 + 4, left + parent.width, parent.height");
    effectColumn->addAndMakeVisible(*effectControls);

    adjustTitleBar = colourBox(77);
    adjustTitleBar->setComponentID("effectTabSegmentTitleBar");
    effectControls->addAndMakeVisible(*adjustTitleBar);
    sx::setBounds(*adjustTitleBar, "0,0,parent.width,30");

    tabSegmentController = std::make_unique<SxTabSegmentController>();
    // The segments start at the left, beside the "ADJUST" title.
    tabSegmentController->centred = false;
    effectControls->addAndMakeVisible(*tabSegmentController);
    sx::setBounds(*tabSegmentController, "62, 0, left + parent.width - 62, 30");

    adjustTitleLabel = std::make_unique<SxLabel>(juce::String(), juce::String());
    adjustTitleLabel->setFont(juce::Font(14.0f, juce::Font::plain));
    effectControls->addAndMakeVisible(*adjustTitleLabel);
    adjustTitleLabel->setJustificationType(juce::Justification::left);
    adjustTitleLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    adjustTitleLabel->setText("ADJUST", juce::dontSendNotification);
    sx::setBounds(*adjustTitleLabel, "2,3, 300, top + 23");
    // The label reaches from x 2 to 300 and lies over the segments, which start at 62. Without
    // this it would take their clicks.
    adjustTitleLabel->setInterceptsMouseClicks(false, false);

    randomizeEffectButton = std::make_unique<SxImageButton>("randomizeEffectButton");
    effectControls->addAndMakeVisible(*randomizeEffectButton);
    sx::setButtonImages(*randomizeEffectButton, false, false, true, uiImage("tool_random-style_light"), 1.0f, noOverlay,
                        uiImage("tool_random-style-hover_light"), 1.0f, noOverlay, uiImage("tool_random-style-hover"),
                        1.0f, noOverlay);
    sx::setBounds(*randomizeEffectButton, "parent.width - 50, -7, left + 44, top + 44");
    randomizeEffectButton->setTooltip(
        "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.");
    randomizeEffectButton->addListener(&wiring.buttons);
    // The button spans y -7 to 37 and the tab controller, added later, starts at 35; without this
    // the controller would lie over the button's lower edge.
    randomizeEffectButton->setAlwaysOnTop(true);
    // Only a count of exactly one hides the button; with 0 it stays visible.
    randomizeEffectButton->setVisible(facts.effectsInCategory != 1);

    mainTabController = std::make_unique<SxMainTabController>();
    effectControls->addAndMakeVisible(*mainTabController);
    sx::setBounds(*mainTabController, "0, 35, left + parent.width, parent.height");
    mainTabController->segments = tabSegmentController.get();
    tabSegmentController->owner = mainTabController.get();

    // The 1 is the splitter's index in columnLayout, which has to match its place in the items
    // array of layoutColumn.
    layerSplitter =
        std::make_unique<GenericAppComponentStretchableLayoutResizerBar>(&columnLayout, 1, false, &wiring.parent);
    sx::setBounds(*layerSplitter, "0, parent.height / 2 -4, parent.width, top + 8");
    effectColumn->addAndMakeVisible(*layerSplitter);

    const double layers = (float)settings.getLayerSplitterBarSize();
    const double controls = (float)settings.getControlSplitterBarSize();
    // Negative sizes are fractions of the total height and positive ones are pixels. Each panel
    // may take 25 to 80 percent, which is 150 to 480 in a column 600 high, while the splitter is
    // fixed at 8.
    columnLayout.setItemLayout(0, -0.25, -0.8, layers);
    columnLayout.setItemLayout(1, 8, 8, 8);
    columnLayout.setItemLayout(2, -0.25, -0.8, controls);
}

void MainScreen::buildArrows(juce::Button::Listener& listener)
{
    juce::Component& parent = *effectColumn->getParentComponent();
    arrowRightButton = std::make_unique<SxImageButton>("arrowRightButton");
    parent.addAndMakeVisible(*arrowRightButton);
    // The column starts hidden, so its hide arrow starts transparent; ColumnSlide::show fades it
    // in.
    sx::setAlphaAndShow(*arrowRightButton, 0.0f);
    setAllImages(*arrowRightButton, uiImage("ui_arrow-right"), true);
    arrowRightButton->addListener(&listener);
    // Comes after setAllImages, whose resize to the image would otherwise undo the size of 41 by
    // 30.
    sx::setBounds(*arrowRightButton, MainScreenLayout::hideArrowBounds);
    arrowRightButton->setTooltip("Click to hide the Adjust Tab.");

    leftArrowButton = std::make_unique<SxImageButton>("leftArrowButton");
    parent.addAndMakeVisible(*leftArrowButton);
    setAllImages(*leftArrowButton, uiImage("ui_arrow-left"), true);
    leftArrowButton->addListener(&listener);
    sx::setBounds(*leftArrowButton, MainScreenLayout::showArrowBounds);
    leftArrowButton->setTooltip("Click to show the Adjust Tab.");
}

void MainScreen::buildToolRow(const Wiring& wiring)
{
    juce::Component& parent = wiring.parent;
    const int barHeight = topBar->getHeight();
    subToolBar = colourBox(77);
    subToolBar->setComponentID("subToolBarComp");
    parent.addAndMakeVisible(*subToolBar);
    subToolBar->toBehind(topBar.get());
    sx::setBounds(*subToolBar, MainScreenLayout::toolRowBounds(barHeight, facts.usesToolRow));

    subToolInside = std::make_unique<juce::ImageComponent>("subToolInsideControlComponent");
    parent.addAndMakeVisible(*subToolInside);
    sx::setBounds(*subToolInside, MainScreenLayout::toolRowInsideBounds(barHeight, facts.usesToolRow));
    // toBehind puts a component directly under the other one. Doing this after subToolBar places
    // the inside strip above subToolBar and still below the top bar.
    subToolInside->toBehind(topBar.get());

    const bool row = facts.usesToolRow;
    panTool = std::make_unique<SxPanTool>("panTool", uiImage(row ? "tool_move" : "tool_pan-clear"),
                                          uiImage(row ? "tool_move_active" : "tool_pan-hover"),
                                          uiImage(row ? "tool_move_active" : "tool_pan-down"));
    juce::Button& panButton = panTool->getToolButton();
    panButton.addListener(&wiring.buttons);
    if (row)
    {
        // In this layout the pan button has its listener but is given no parent here.
        toolTabController = std::make_unique<SxToolTabController>(wiring.toolSource);
        subToolInside->addAndMakeVisible(*toolTabController);
        sx::setBounds(*toolTabController, "4, 0, left + parent.width, top + parent.height");
    }
    else
    {
        parent.addAndMakeVisible(panButton);
        // The offset -62 + 135 + 60 is 133, half way between zoom in at 71 and zoom out at 195 in
        // the wide layout. With a parent width of 1200 the button starts at 407 + 133 = 540.
        sx::setBounds(panButton, "(parent.width - 256 - 130)/2 - 62 + 135 + 60, 1, left + 50, top + 30");
    }
}

void MainScreen::layoutColumn(bool storeSizes)
{
    // These are null in the plain column, and some of them also while the layered one is still
    // being built.
    if (layersPanel == nullptr || layerSplitter == nullptr || effectControls == nullptr)
        return;
    juce::Component* items[] = { layersPanel.get(), layerSplitter.get(), effectControls.get() };
    // The expressions from the build would put the even split back when the column is resized, so
    // they are dropped before the manager sets the bounds.
    for (juce::Component* item : items)
        item->setPositioner(nullptr);
    // The final false keeps each item's x and width; only y and height are set.
    columnLayout.layOutComponents(items, 3, 0, 0, effectColumn->getWidth(), effectColumn->getHeight(), true, false);
    if (storeSizes)
    {
        // The manager reports a negative fraction, the same form setItemLayout takes as a
        // preferred size: a panel 240 high in a column of 600 is stored as -0.4. The splitter's
        // size is fixed and not stored.
        settings.set(AppSettings::layerSplitterBarSize, (double)(float)columnLayout.getItemCurrentRelativeSize(0));
        settings.set(AppSettings::controlSplitterBarSize, (double)(float)columnLayout.getItemCurrentRelativeSize(2));
    }
}

void MainScreen::setGroupEnabled(bool enabled)
{
    const char* const group[] = { "savePhotoButton", "zoomInButton",   "cropButton",
                                  "zoomOutButton",   "originalButton", "randomizeButton" };
    // topBarButtons lists these names whatever the facts are, so the lookup does not answer null.
    // A name added to the group must be listed there too.
    for (const char* name : group)
        getButton(name)->setEnabled(enabled);
    // Disabling leaves this button as it was.
    if (enabled)
        getButton("getPhotoButton")->setEnabled(true);
    if (randomizeEffectButton != nullptr)
        randomizeEffectButton->setEnabled(enabled);
    // The browser's own modal panel (its thumbnails showing their badges) keeps the browser
    // live: the framework takes no click inside a disabled component.
    const juce::Component* modal = juce::Component::getCurrentlyModalComponent();
    // Enabling always goes through. A disable is skipped while the modal component lies inside the
    // browser, which then keeps its present state.
    if (enabled || modal == nullptr || !styleBrowser->isParentOf(modal))
        styleBrowser->setEnabled(enabled);
    if (toolTabController != nullptr)
        toolTabController->setEnabled(enabled);
}

void MainScreen::setStepButtonsEnabled(bool undo, bool redo)
{
    // Neither button is in the group above, so setGroupEnabled does not change them.
    getButton("undoButton")->setEnabled(undo);
    getButton("redoButton")->setEnabled(redo);
}

juce::Button* MainScreen::getButton(const juce::String& name) const
{
    // This also finds buttons that were built but not shown, so an answer other than null does not
    // mean the button is on the screen.
    const auto found = topBarButtons.find(name);
    return found != topBarButtons.end() ? found->second.get() : nullptr;
}
