#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxPaletteFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SxImageButton;
class SxPanelComponent;
class SxScroller;

// The saved palettes as a panel, "Color Palette Presets", that slides in over
// the host's effect column (the main component when there is none) and shows
// a two-column grid of previews with their names (SxPaletteFiles of the host;
// a palette without a readable preview is not shown).
// - show: the panel starts just right of the column, slides to x 0 from
//   100 ms on (300 ms, back ease-out) and is modal.
// - A cell tells the callback paletteChosen (name, colours) once and closes
//   the list; its round badge deletes that palette's pair by the path read
//   when the grid was built (the list stays; the grid is built again 300 ms
//   later at the same scroll); "Close" and a release outside close it without
//   a report.
// - Closing slides it out (500 ms), ends its modal state at once and deletes
//   the list 400 ms later. The creator only makes it with `new` and calls
//   show; forgetCallback before the callback's owner goes closes it silently.
// Needs an installed SxAppHost. Message thread only.
class SxColorPaletteList : public SxComponent, public juce::Button::Listener, public juce::MultiTimer
{
public:
    enum TimerId
    {
        slideInTimer = 50,
        deleteTimer = 200,
        rebuildTimer = 300
    };

    SxColorPaletteList();
    ~SxColorPaletteList() override;

    virtual void show(SxColorPaletteListCallback* callback);
    // Slides out and deletes the list; ignored once closing.
    void close();
    // Nobody is told from now on; the list closes.
    void forgetCallback();
    bool isClosing() const { return closing; }
    bool isSliding() const { return animator.isAnimating(this); }

    void inputAttemptOnMouseUpWhenModal() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    const std::vector<SxPaletteFiles::Palette>& getPalettes() const { return palettes; }
    const std::vector<SxImageButton*>& getPaletteButtons() const { return paletteButtons; }
    const std::vector<SxImageButton*>& getDeleteBadges() const { return deleteBadges; }
    SxScroller* getScroller() const { return scroller; }
    juce::Component* getGrid() const;
    int getCellSize() const { return cellSize; }

private:
    void loadPalettes();
    void build();
    void rebuild();
    void deletePalette(int index);

    SxPaletteFiles files;
    std::vector<SxPaletteFiles::Palette> palettes;
    EaseComponentAnimator animator;
    SxColorPaletteListCallback* callback = nullptr;
    SxPanelComponent* panel = nullptr;
    SxComponent* inner = nullptr;
    SxScroller* scroller = nullptr;
    std::vector<SxImageButton*> paletteButtons;
    std::vector<SxImageButton*> deleteBadges;
    int cellSize = 0;
    int savedScroll = 0;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE(SxColorPaletteList)
};
