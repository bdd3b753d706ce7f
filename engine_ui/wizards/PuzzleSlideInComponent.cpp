/*
 * Carries the panel from showing its content to sliding out, with the host's tool mode running in
 * between. Closing by button or Escape goes through close, which tells the callback first; a modal
 * mouse release goes straight to slideOut. Both meet in slideOut, where a refused startSlideOut
 * keeps the tool mode from being ended twice.
 */
#include "PuzzleSlideInComponent.h"

#include "SxKeys.h"
#include "ToolModeHost.h"

PuzzleSlideInComponent::PuzzleSlideInComponent(const juce::String& componentName,
                                               SxSlideInComponentCallback* slideCallback)
    : SxSlideInComponent(componentName, slideCallback)
{
}

PuzzleSlideInComponent::~PuzzleSlideInComponent()
{
    // A content taken out of the panel meanwhile is no child any more.
    if (content != nullptr && content->getParentComponent() == nullptr)
        delete content.getComponent();
}

void PuzzleSlideInComponent::showContent(const juce::String& title, juce::Component* shown)
{
    if (!showInColumn(title, shown, "Close"))
        return;
    // Remembered only once it is shown; otherwise the destructor would delete a parentless content
    // that still belongs to its creator.
    content = shown;
    if (auto* host = ToolModeHost::getInstance())
        host->beginToolMode(*this);
}

void PuzzleSlideInComponent::close()
{
    // Keeps a second close from telling the callback again.
    if (isClosing())
        return;
    if (callback != nullptr)
        callback->slideInClosing(this);
    slideOut();
}

void PuzzleSlideInComponent::slideOut()
{
    if (!startSlideOut())
        return;
    if (auto* host = ToolModeHost::getInstance())
        host->endToolMode();
}

bool PuzzleSlideInComponent::keyPressed(const juce::KeyPress& key)
{
    if (!sx::isPlainEscape(key))
        return false;
    close();
    return true;
}

void PuzzleSlideInComponent::inputAttemptOnMouseUpWhenModal()
{
    slideOut();
}
