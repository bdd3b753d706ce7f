#pragma once

#include "GenericAppComponent.h"
#include "SxMainWindowLookAndFeel.h"
#include "SxQueuedEventsWake.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The program's one top-level window, with the system's own title bar and the
// main component's menu bar. Its constructor starts the main component
// (initialiseSession, buildMainScreen), sizes the component from the width of
// the displays (MainWindowSize), centres itself, restores the place the user
// left it at ("windowSavedState"), brought onto the screens it has now, and
// shows itself. From then on every move and resize is written to the settings
// file at once. The window is never smaller than 1024 x 660; where the display
// its place brings it to is smaller, it starts at, and may shrink to, that
// display's usable area, less the window manager's frame where that is known. Its close button asks the
// application to quit. The display's events that wait unread are made to
// arrive through this window.
class VoskMainWindow : public juce::DocumentWindow
{
public:
    explicit VoskMainWindow(std::unique_ptr<GenericAppComponent> mainComponent);
    ~VoskMainWindow() override;

    GenericAppComponent& getMainComponent() const { return component; }

    void resized() override;
    void moved() override;
    void closeButtonPressed() override;
    // The keys the window itself is given (as it becomes active again, after a
    // dialog or at start) go to the main component, which answers the
    // program's keys.
    void focusGained(FocusChangeType cause) override;

private:
    void saveWindowState();
    // The frame the window manager draws around the window, once it has told it.
    std::optional<juce::BorderSize<int>> knownFrame() const;
    static std::vector<juce::Rectangle<int>> usableAreas();

    GenericAppComponent& component;
    SxMainWindowLookAndFeel lookAndFeel;
    // Set once the saved place is restored; moves and resizes before are not saved.
    bool windowReady = false;
    SxQueuedEventsWake queuedEventsWake { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VoskMainWindow)
};
