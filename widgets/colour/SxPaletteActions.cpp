/*
 * Runs the palette dialogs for a history view and moves colours between the history and the
 * palette files. Each window is opened without waiting, and its answer arrives later through a
 * callback or a captured function. Pointers to the open windows prevent duplicates and let the
 * destructor detach whatever is still pending.
 */
#include "SxPaletteActions.h"

#include "ColorHistoryAddon.h"
#include "SxAppHost.h"
#include "SxColorPaletteList.h"
#include "SxNamingDialog.h"
#include "SxOkCancelAlert.h"
#include "SxPaletteFiles.h"
#include "SxPopoverComboBox.h"

SxPaletteActions::SxPaletteActions(ColorHistoryAddon& colorHistory) : history(colorHistory)
{
}

SxPaletteActions::~SxPaletteActions()
{
    menu.reset();
    if (list != nullptr)
        list->forgetCallback();
    if (question != nullptr)
        question->forget();
    if (auto* dialog = namingDialog.getComponent())
    {
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(dialog);
        delete dialog;
    }
}

void SxPaletteActions::openPaletteList()
{
    // A list that is already closing does not count as open, so a new one can replace it at once.
    if (list != nullptr && !list->isClosing())
        return;
    list = new SxColorPaletteList();
    list->show(this);
}

void SxPaletteActions::askForName()
{
    if (namingDialog == nullptr)
        namingDialog = new SxNamingDialog("saveDialog", this, "Save Color Palette");
}

void SxPaletteActions::savePalette(const juce::String& name)
{
    const auto files = SxPaletteFiles::ofHost();
    const auto file = files.fileFor(name);
    // An empty file means the name gives no usable path, so nothing is asked or written.
    if (file == juce::File())
        return;
    if (!file.exists())
    {
        write(name);
        return;
    }
    // Only the latest request may be answered: saving "Blues" while "Reds" is still in question
    // drops the "Reds" question.
    if (question != nullptr)
        question->forget();
    // The name is captured by copy because the reference is gone by the time of the answer. The
    // colours are read in write(), so they are those held when OK is pressed.
    question = sx::askOkCancel("Overwrite Color Palette?", "This palette already exists. Do you want to replace it?",
                               [this, name](bool ok)
                               {
                                   if (ok)
                                       write(name);
                               });
}

void SxPaletteActions::write(const juce::String& name)
{
    // The order matters: onSaved is reached only after save() succeeds, and an unset handler is
    // skipped.
    if (SxPaletteFiles::ofHost().save(name, history.getColors()) && onSaved)
        onSaved(name);
}

void SxPaletteActions::showPaletteMenu(juce::Component& anchor)
{
    menu = std::make_unique<SxPopoverComboBox>("popoverBox", 125, 200, true);
    menu->addItem("Load Palette");
    menu->addItem("Save Palette");
    menu->callback = this;
    menu->showPopover(&anchor);
}

// Indices follow the order of the addItem calls in showPaletteMenu.
void SxPaletteActions::itemSelected(SxPopoverComboBox*, int index)
{
    if (index == 0)
        openPaletteList();
    else if (index == 1)
        askForName();
}

void SxPaletteActions::nameEntered(juce::String name, juce::Component*)
{
    savePalette(name);
}

void SxPaletteActions::paletteChosen(juce::String name, juce::Array<PackedColor> colors)
{
    // Set before onChosen, whose handler may read the history to redraw.
    history.setColors(colors);
    if (onChosen)
        onChosen(name);
}

SxColorPaletteList* SxPaletteActions::getOpenList() const
{
    return list.getComponent();
}

SxOkCancelAlert* SxPaletteActions::getQuestion() const
{
    return question.getComponent();
}
