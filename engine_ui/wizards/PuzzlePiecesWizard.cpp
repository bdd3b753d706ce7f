/*
 * Runs the jigsaw panel: it binds the piece size to the block, applies the reset and grid presets
 * itself and passes cut-out choices on to the delegate. Two actions are put off by one-shot
 * timers. Apply first slides the panel out and generates the tiles afterwards, and a custom shape
 * is loaded shortly after the file chooser has answered. timerCallback finishes both, while
 * handOver brings a waiting apply forward before the delegate is forgotten.
 */
#include "PuzzlePiecesWizard.h"

#include "GenericImageList.h"
#include "ImageChooser.h"
#include "PuzzlePiecesAutoTileData.h"
#include "PuzzlePiecesWizardDelegate.h"
#include "PuzzlePiecesWizardPopoverUI.h"
#include "PuzzleSlideInComponent.h"
#include "SeededRandom.h"
#include "SxComponentTree.h"
#include "SxKeys.h"
#include "SxLabelSliderPro.h"

// The search starts at the component itself, and an empty name matches it at once. If no name
// matches, the topmost ancestor is returned, not null, so a caller must still check what it got;
// null comes back only for a null component.
juce::Component* findAncestorComponentByName(juce::Component* component, const juce::String& name)
{
    for (juce::Component* current = component; current != nullptr; current = current->getParentComponent())
        if (name.isEmpty() || current->getName() == name || current->getParentComponent() == nullptr)
            return current;
    return nullptr;
}

PuzzlePiecesWizard::PuzzlePiecesWizard(PuzzlePiecesWizardDelegate* wizardDelegate)
    : SxComponent({}), delegate(wizardDelegate)
{
}

PuzzlePiecesWizard::~PuzzlePiecesWizard()
{
    deleteChildrenLastFirst(*this);
}

void PuzzlePiecesWizard::setAutoTileData(PuzzlePiecesAutoTileData* block)
{
    autoTileData = block;
    sx::setBounds(*this, "0, 0, 253, parent.height");
    createPopover();
}

void PuzzlePiecesWizard::createPopover()
{
    if (popover == nullptr)
    {
        popover = new PuzzlePiecesWizardPopoverUI();
        popover->uiCallback = this;
        addAndMakeVisible(popover);
    }
    sx::setBounds(*popover, "0,0, parent.width, parent.height");
    sx::setBounds(popover->getMainTab(), "0,0, parent.width, parent.height");
    // Without a block these three controls keep their earlier binding and selection.
    if (autoTileData != nullptr)
    {
        popover->puzzleSizeSlider.innerSlider->boundFloat = &autoTileData->tileSize;
        popover->puzzleShapeImageList.setSelectedIndex(autoTileData->tileRatio);
        popover->conformShapeImageList.selectByName(autoTileData->tileShape);
    }
    // The cut-out list shows the shape in effect, and none without one.
    const juce::String cutout = delegate != nullptr ? delegate->getOpeningCutoutShape() : juce::String();
    // The comparison ignores case, and a name missing from the list gives -1 as well, which
    // selects nothing.
    popover->addShapeImageList.setSelectedIndex(
        cutout.isEmpty() ? -1 : popover->addShapeImageList.getItemNames().indexOf(cutout, true));
    popover->update();
}

void PuzzlePiecesWizard::regenerate(bool apply)
{
    if (delegate != nullptr)
        delegate->regenerateTiles(apply);
}

// A null sender counts as an empty name and ends in a plain regeneration, as does a slider.
void PuzzlePiecesWizard::controlChanged(juce::Component* sender)
{
    const juce::String name = sender != nullptr ? sender->getName() : juce::String();
    if (name == "applyButton")
    {
        // The cast matters because the search may return the topmost component; outside a slide-in
        // nothing slides, but the apply still follows.
        if (auto* slideIn =
                dynamic_cast<PuzzleSlideInComponent*>(findAncestorComponentByName(this, "puzzleSlideInComponent")))
            slideIn->slideOut();
        // Puts the generation off by 400 ms, after the slide-out has been started. Another click
        // in that time restarts the wait, so one generation results.
        startTimer(applyTimer, 400);
        return;
    }
    if (name == "inverseButton")
    {
        if (delegate != nullptr)
            delegate->controlChanged(sender);
        return;
    }
    if (name == "addCustomShapeButton" || name == "addCustomShapeButton2")
    {
        // The sender cannot be null here, since a null one has an empty name.
        askForCustomShape(*sender);
        return;
    }
    if (autoTileData != nullptr && (name == "resetImageButton" || name == "gridImageButton"))
    {
        PuzzlePiecesAutoTileData& block = *autoTileData;
        // Seed, shifts and rotation are common to both buttons. Reset then also clears the colour
        // changes and sets the paper look but keeps extraTiles; grid clears extraTiles and keeps
        // the look.
        block.seed = systemRandomFloat();
        block.tileSizeShift = block.imageShift = block.tileRotation = 0.0f;
        if (name == "resetImageButton")
        {
            block.imageVariation = block.colorVariation = block.saturateShift = block.paperFade = 0.0f;
            block.curl = 0.2f;
            block.paperTexture = 0.15f;
            block.grain = 0.05f;
            block.paperFadeColor = packColor(255, 255, 255, 255);
        }
        else
            block.extraTiles = 0.0f;
        if (popover != nullptr)
            popover->update();
    }
    regenerate(false);
}

// Cut-out and conform choices go to the delegate with no regeneration requested here; a piece
// shape is stored as its index and regenerated at once.
void PuzzlePiecesWizard::imageListItemChosen(GenericImageList* list, int index)
{
    const juce::String name = list != nullptr ? list->getName() : juce::String();
    if (name == "addShapeImageList" || name == "conformShapeImageList")
    {
        if (delegate != nullptr)
            delegate->imageListItemChosen(list, index);
    }
    else if (name == "puzzleShapeImageList" && autoTileData != nullptr)
    {
        autoTileData->tileRatio = index;
        regenerate(false);
    }
}

void PuzzlePiecesWizard::slideInClosing(SxSlideInComponent*)
{
    if (delegate != nullptr)
        delegate->wizardUpdated();
}

void PuzzlePiecesWizard::slideInDismissed(SxSlideInComponent* panel)
{
    slideInClosing(panel);
}

bool PuzzlePiecesWizard::keyPressed(const juce::KeyPress& key)
{
    if (!sx::isPlainEscape(key))
        return false;
    // In its slide-in Escape closes the slide-in, as "Close" does: taking the wizard out alone
    // would leave the panel standing empty.
    if (auto* slideIn = findParentComponentOfClass<PuzzleSlideInComponent>())
        slideIn->close();
    else if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    return true;
}

void PuzzlePiecesWizard::askForCustomShape(juce::Component& button)
{
    // The answer may arrive after the wizard or the button has been deleted, hence the safe
    // pointers. An empty file means that nothing was chosen.
    chooseImageFile(
        [wizard = juce::Component::SafePointer<PuzzlePiecesWizard>(this),
         asking = juce::Component::SafePointer<juce::Component>(&button)](const juce::File& file)
        {
            if (wizard == nullptr || file == juce::File())
                return;
            wizard->customShapePath = file.getFullPathName();
            wizard->customShapeButton = asking;
            wizard->startTimer(customShapeTimer, 100);
        });
}

// An unreadable file is reported even when the delegate has gone in the meantime; a readable one
// is then dropped.
void PuzzlePiecesWizard::loadCustomShape()
{
    // A shape is used only whole: a file that is not read as it was written is refused and the user told.
    const juce::File file(customShapePath);
    const ImageFileContents read = readImageFile(file);
    if (read.status != ImageFileStatus::read)
    {
        alertImageNotOpened(file, read.status);
        return;
    }
    if (delegate == nullptr)
        return;
    auto* shape = new SxImageAlphaByte(*read.image);
    // The new shape goes to the delegate as a raw pointer and is not deleted here. The button may
    // be null if it was deleted while the chooser was open.
    delegate->setCustomShape(shape, customShapeButton.getComponent());
}

// If apply was clicked 150 ms ago, its generation runs now instead of 250 ms later. This must come
// before forgetDelegate, as regenerate needs the delegate, and stopping the timer prevents a
// second run.
void PuzzlePiecesWizard::handOver()
{
    if (isTimerRunning(applyTimer))
    {
        stopTimer(applyTimer);
        regenerate(true);
    }
    forgetDelegate();
}

void PuzzlePiecesWizard::timerCallback(int timerId)
{
    // These timers repeat until stopped, so stopping first makes each start fire once.
    stopTimer(timerId);
    if (timerId == customShapeTimer)
        loadCustomShape();
    else if (timerId == applyTimer)
        regenerate(true);
}
