/*
 * Carries a text dialog from construction to deletion, leaving derived classes to decide what a
 * click means. The constructor builds the panel above the visible area, lets it drop in and makes
 * it modal. A derived buttonClicked calls slideOut, whose animation reports back through
 * changeListenerCallback, and that calls slideOutEnded once. There the derived class finishes with
 * deleteContents and deleteSoon.
 */
#include "SxTextEntryDialog.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"

namespace
{
    constexpr int dialogWidth = 400;
    constexpr int dialogHeight = 150;
    constexpr int maxNameLength = 20;
    const char* const allowedCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- ";

    bool isPlain(const juce::KeyPress& key)
    {
        const auto modifiers = key.getModifiers();
        return !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown();
    }
} // namespace

SxTextEntryDialog::SxTextEntryDialog(const juce::String& componentName, SxNamingDialogCallback* dialogCallback,
                                     const juce::String& prompt, const Names& names)
    : callback(dialogCallback)
{
    setName(componentName);
    if (auto* host = SxAppHost::getInstance())
        host->getMainComponent()->addAndMakeVisible(this, -1);
    setSize(dialogWidth, dialogHeight);
    sx::setBounds(*this, "(parent.width / 2) - (width / 2), -151, left+400, top+150");
    setTitle({});
    buildFrame();

    auto* label = new juce::Label(names.prompt, prompt);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    label->setSize(190, 23);
    // The label's centre lies at 150 * 30 / 100 = 45 from the panel's top, above the editor, which
    // starts at 60.
    label->setCentrePosition(getWidth() / 2, getHeight() * 30 / 100);
    addAndMakeVisible(label, -1);

    nameEditor = new juce::TextEditor(names.editor);
    nameEditor->setMultiLine(false);
    // Lets Return and Escape pass through the focused editor to the dialog's keyPressed; if the
    // editor consumed them, the shortcuts would not work while typing.
    nameEditor->setEscapeAndReturnKeysConsumed(false);
    // The second argument hands the filter to the editor, which deletes it.
    nameEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(maxNameLength, allowedCharacters),
                               true);
    addAndMakeVisible(nameEditor, -1);
    sx::setBounds(*nameEditor, "parent.width / 2 - (width / 2), 60, left+150, top+25");
    nameEditor->grabKeyboardFocus();

    // Needs the editor's bounds to be set already: they end at 60 + 25 = 85, so the buttons start
    // at 97 and end at 119, above the bottom bar at 123.
    const int buttonsTop = nameEditor->getBottom() + 12;
    doneButton = new SxRoundRectangleButton(names.doneButton, "Ok", {}, 3, packColor(255, 79, 195, 212),
                                            packColor(255, 79, 195, 212), packColor(255, 81, 196, 212),
                                            packColor(255, 61, 176, 192));
    // With a width of 400 this button spans x 205 to 276 and Cancel 124 to 195, leaving a 10 px
    // gap around the centre.
    doneButton->setBounds(getWidth() / 2 + 5, buttonsTop, 71, 22);
    doneButton->addListener(this);
    addAndMakeVisible(doneButton, -1);

    cancelButton = new SxRoundRectangleButton(names.cancelButton, "Cancel", {}, 3, packColor(255, 75, 75, 75),
                                              packColor(255, 75, 75, 75), packColor(255, 79, 195, 212),
                                              packColor(255, 59, 59, 59));
    cancelButton->setBounds(getWidth() / 2 - 76, buttonsTop, 71, 22);
    cancelButton->addListener(this);
    addAndMakeVisible(cancelButton, -1);

    // The relative bounds would pull the dialog back to its start whenever they were applied
    // again, so they are dropped before the animation. It then moves by 150 - 24 = 126, from -151
    // to -25, which leaves the panel's top 25 px out of sight.
    setPositioner(nullptr);
    animator.animateComponent(this, getBounds().translated(0, getHeight() - 24), 1.0f, 450, false, 0.0, 0.0, 10);
    if (auto* host = SxAppHost::getInstance())
        host->beginModalPanel(this, true);
}

SxTextEntryDialog::~SxTextEntryDialog()
{
    deleteChildrenLastFirst(*this);
    animator.removeChangeListener(this);
}

// Goes through buttonClicked, so a key press is subject to the same slideOut check as a mouse
// click. The key counts as consumed even when that check refuses it.
bool SxTextEntryDialog::keyPressed(const juce::KeyPress& key)
{
    if (!isPlain(key))
        return false;
    if (key.getKeyCode() == juce::KeyPress::escapeKey && cancelButton != nullptr)
    {
        buttonClicked(cancelButton);
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::returnKey && doneButton != nullptr)
    {
        buttonClicked(doneButton);
        return true;
    }
    return false;
}

bool SxTextEntryDialog::slideOut()
{
    if (closing || animator.isAnimating(this))
        return false;
    closing = true;
    setPositioner(nullptr);
    // From its resting place at y = -25 the dialog moves up by 150 + 47 = 197 to -222, well clear
    // of the top edge.
    animator.animateComponent(this, getBounds().translated(0, -(getHeight() + 47)), 1.0f, 400, false, 0.5, 0.5, 9);
    animator.addChangeListener(this);
    return true;
}

void SxTextEntryDialog::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The animator also reports the start of the slide-out.
    if (!closing || animator.isAnimating(this))
        return;
    // Unregistering first keeps a further change message from calling slideOutEnded a second time.
    animator.removeChangeListener(this);
    slideOutEnded();
}

void SxTextEntryDialog::deleteContents()
{
    // Cleared before the deletion, so that keyPressed, which tests the two buttons for null, and
    // the getters cannot hand out dangling pointers while the dialog itself lives on.
    nameEditor = nullptr;
    doneButton = nullptr;
    cancelButton = nullptr;
    deleteChildrenLastFirst(*this);
}

void SxTextEntryDialog::deleteSoon()
{
    // slideOutEnded runs inside a notification from the animator, a member of this dialog, so
    // deleting at once would destroy the animator in the middle of its call. The SafePointer
    // covers the case that the dialog is deleted before the message arrives.
    juce::MessageManager::callAsync([dialog = juce::Component::SafePointer<juce::Component>(this)]
                                    { delete dialog.getComponent(); });
}
