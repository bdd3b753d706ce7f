/*
 * Gives the colour-history views their common parts, passing palette work on to the shared actions
 * and colour changes to the history.
 */
#include "SxColorHistoryView.h"

#include "ColorHistoryAddon.h"
#include "SxRoundRectangleButton.h"

SxColorHistoryView::SxColorHistoryView(const juce::String& componentName, ColorHistoryAddon& colorHistory,
                                       juce::Point<int> stripOrigin)
    : SxComponent(componentName), history(colorHistory), strip(*this, *this, stripOrigin), actions(colorHistory)
{
}

SxColorHistoryView::~SxColorHistoryView()
{
    // The strip and removeButton point at these children, so neither may be used from here on.
    deleteChildrenLastFirst(*this);
}

void SxColorHistoryView::setColors(juce::Array<PackedColor> colors)
{
    history.setColors(std::move(colors));
    update();
}

void SxColorHistoryView::openPaletteList()
{
    actions.openPaletteList();
}

void SxColorHistoryView::savePalette(const juce::String& name)
{
    actions.savePalette(name);
}

// removeButton is null until this has run, so getRemoveButton may be called only afterwards.
void SxColorHistoryView::addEditButtons(int top)
{
    sx::addHistoryTextButton(*this, *this, "addColorButton", "+", { 2, top, 28, 22 });
    removeButton = sx::addHistoryTextButton(*this, *this, "removeColorButton", juce::CharPointer_UTF8("\xe2\x88\x92"),
                                            { 34, top, 28, 22 });
    removeButton->setEnabled(false);
}
