#include "VoskMainWindow.h"

#include "MainWindowSize.h"
#include "StoredWindowState.h"

VoskMainWindow::VoskMainWindow(std::unique_ptr<GenericAppComponent> mainComponent)
    : juce::DocumentWindow("VoskMainWindow", juce::Colour(0xffd3d3d3), juce::DocumentWindow::allButtons, false),
      component(*mainComponent)
{
    // The system's title bar takes no room from the window, so the sizes
    // below are the window's own. The window goes on the desktop once, with
    // its final style: one already there is made again by each style change,
    // shown and focused, and a key pressed on a window then taken down is lost.
    setUsingNativeTitleBar(true);
    setResizable(true, false);
    addToDesktop();
    setTitleBarHeight(22);

    component.initialiseSession();
    component.buildMainScreen();

    const int desktopWidth = juce::Desktop::getInstance().getDisplays().getRectangleList(true).getBounds().getWidth();
    const juce::Point<int> size = MainWindowSize::initialContentSize(desktopWidth);
    component.setSize(size.x, size.y);
    setMenuBar(&component);
    // The command keys work whichever child has the focus.
    addKeyListener(component.getCommandManager().getKeyMappings());
    setContentOwned(mainComponent.release(), true);
    // The place the window had when the program last ran, on the screens of that run.
    AppSettings* const settings = component.getAppSettings();
    const std::optional<StoredWindowState> saved =
        settings != nullptr ? StoredWindowState::parse(settings->getWindowSavedState()) : std::nullopt;
    // The window manager's frame takes its share of the screen: the one around this window
    // where it is known already, else the one stored with the place, as far as it is plausible.
    const std::vector<juce::Rectangle<int>> areas = usableAreas();
    const juce::BorderSize<int> frame = MainWindowSize::plausibleFrame(
        knownFrame().value_or(saved && saved->frame ? *saved->frame : juce::BorderSize<int>()), areas);
    // That place brought onto the screens there are now, and the display it comes to, whose size
    // sets the limits: a screen smaller than the smallest window would leave the style browser below
    // its edge.
    std::optional<StoredWindowState> onTheseScreens = saved;
    if (onTheseScreens)
    {
        onTheseScreens->bounds = MainWindowSize::fittedPlace(saved->bounds, frame, areas);
        if (onTheseScreens->frame)
            onTheseScreens->frame = frame;
    }
    const juce::Rectangle<int> display = onTheseScreens && !areas.empty()
                                             ? MainWindowSize::usableAreaFor(onTheseScreens->bounds, frame, areas)
                                             : getParentMonitorArea();
    const juce::Rectangle<int> room = frame.subtractedFrom(display);
    const juce::Point<int> minimum = MainWindowSize::minimumSize(room);
    setResizeLimits(minimum.x, minimum.y, MainWindowSize::maximumWidth, MainWindowSize::maximumHeight);
    const juce::Point<int> firstSize = MainWindowSize::fittedSize({ getWidth(), getHeight() }, room);
    centreWithSize(firstSize.x, firstSize.y);
    setLookAndFeel(&lookAndFeel);

    if (settings != nullptr)
    {
        if (onTheseScreens)
            restoreWindowStateFromString(onTheseScreens->toString());
        settings->setBool(AppSettings::freshProject, true);
        windowReady = true;
    }
    setVisible(true);
}

VoskMainWindow::~VoskMainWindow()
{
    windowReady = false;
    removeKeyListener(component.getCommandManager().getKeyMappings());
    setMenuBar(nullptr);
    clearContentComponent();
    setLookAndFeel(nullptr);
}

std::optional<juce::BorderSize<int>> VoskMainWindow::knownFrame() const
{
    if (const juce::ComponentPeer* peer = getPeer())
        if (const juce::ComponentPeer::OptionalBorderSize frame = peer->getFrameSizeIfPresent())
            return *frame;
    return std::nullopt;
}

std::vector<juce::Rectangle<int>> VoskMainWindow::usableAreas()
{
    std::vector<juce::Rectangle<int>> areas;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.push_back(display.userArea);
    return areas;
}

void VoskMainWindow::saveWindowState()
{
    // The main component is gone once the window is being taken down.
    if (!windowReady)
        return;
    AppSettings* settings = component.getAppSettings();
    if (settings == nullptr)
        return;
    settings->set(AppSettings::windowSavedState, getWindowStateAsString());
    settings->saveIfNeeded();
}

void VoskMainWindow::resized()
{
    // The limits hold for every size, also one set by code or by the window
    // system; the corrected size comes through here again.
    const juce::Rectangle<int> before = getBounds();
    if (!isFullScreen() && !isMinimised())
        if (auto* limits = getConstrainer())
            limits->checkComponentBounds(this);
    if (getBounds() != before)
        return;
    saveWindowState();
    juce::DocumentWindow::resized();
}

void VoskMainWindow::moved()
{
    saveWindowState();
    juce::DocumentWindow::moved();
}

void VoskMainWindow::focusGained(FocusChangeType cause)
{
    juce::DocumentWindow::focusGained(cause);
    if (component.isShowing() && component.getWantsKeyboardFocus())
        component.grabKeyboardFocus();
}

void VoskMainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
