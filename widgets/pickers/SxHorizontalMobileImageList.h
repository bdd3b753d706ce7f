#pragma once

#include "GenericImageList.h"

// An image list shown as one horizontal strip of pre-rendered thumbnails,
// from the owner's encoded pictures (setImageData) only.
//
// - Inline: the scroller fills the list; one row.
// - Pop-up: the main button shows the chosen picture; a click docks the
//   panel ("slideComponent", 120 px high, framed, with the title) as a
//   full-width strip 10 px above the main component's bottom edge, modal,
//   at once (no slide). An outside click or close() takes it away; the open
//   flag is cleared only by a cell click. There is no "Close" button and no
//   auto-close check box; a cell click reports and closes as in
//   GenericImageList. In full-window mode (fullWindow) the closed panel
//   waits in the main component instead of the effect column.
// - Call-out (callOut, with popUp): the main button opens the strip in a
//   call-out box on the main component, the box's content as in
//   GenericImageList with the scroller below its 27-pixel title bar (and the
//   strip's frame when framed); a cell click reports and closes the box.
// Cells: with the scroller's height H, side S = H - 20; cell i is an
// (S + 8)-square button showing the item's picture rendered with its shadow
// (and number), from x = 15, y = 5, S + 15 apart; the strip holds
// ceil(count / rows) cells a row, rows below 1 counting as 1, so the inner
// width is ceil(count / rows) x (S + 15) + 15.
class SxHorizontalMobileImageList : public GenericImageList
{
public:
    static constexpr int stripHeight = 120;
    static constexpr int dockMargin = 10;

    void build(bool skipCells) override;
    void close() override;
    void buttonClicked(juce::Button* button) override;

private:
    void buildStripButton();
    void buildStripPanel();
    void buildStripCallOut();
    // The strip's tiles, insets, fill and title on the panel or call-out content.
    void buildStripFrame(juce::Component& holder);
    void buildStripCells(juce::Component& grid, int side);
    // The item's picture on its shadow (and number) at twice the cell's size.
    juce::Image renderThumbnail(int index, int side);
};
