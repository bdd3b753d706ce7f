/*
 * Drives the file dialogs the way a user would. A test fills a FileDialogs::Request and shows it
 * through ShownDialog, which waits for the window and keeps the answer; the test then reaches the
 * controls by type, name or text and types or clicks in them. Windows open and answers arrive
 * while messages are dispatched, so the steps in between are waits on a condition. The answer
 * callback writes into the ShownDialog, so a test brings its dialog to an answer before that
 * object goes out of scope.
 */
#include "FileDialogs.h"
#include "MessagePump.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

using testing_support::dispatchMessagesUntil;

namespace
{
    // Returns null while no visible dialog has the title, so it can be polled both for a dialog's
    // arrival and for its going. A hidden window counts as gone.
    juce::DialogWindow* findDialog(const juce::String& title)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = dynamic_cast<juce::DialogWindow*>(juce::TopLevelWindow::getTopLevelWindow(i));
                window != nullptr && window->getName() == title && window->isVisible())
                return window;
        return nullptr;
    }

    // The question a dialog asks in a window of its own.
    juce::AlertWindow* findAlert()
    {
        // An AlertWindow is a TopLevelWindow but no DialogWindow, so findDialog cannot return one.
        // No title is compared: the first visible alert is taken, whatever it says.
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::TopLevelWindow::getTopLevelWindow(i));
                alert != nullptr && alert->isVisible())
                return alert;
        return nullptr;
    }

    // Searches depth first: a child is tested before its own descendants, and those before the
    // next sibling. The root itself is not tested. Callers name Type explicitly, because it cannot
    // be deduced from a lambda.
    template <typename Type> Type* findChild(juce::Component& root, const std::function<bool(Type&)>& matches)
    {
        for (juce::Component* child : root.getChildren())
        {
            if (auto* typed = dynamic_cast<Type*>(child); typed != nullptr && matches(*typed))
                return typed;
            // Also reached when the child has the right type but the predicate refused it, so a
            // match nested inside it is still found.
            if (Type* found = findChild<Type>(*child, matches))
                return found;
        }
        return nullptr;
    }

    // Shows a dialog and keeps its answer.
    struct ShownDialog
    {
        // The callback captures this, so the object has to stay where it is until the answer has
        // come. The caller's request is used only during construction here, which lets a test
        // change it and show it again.
        explicit ShownDialog(const FileDialogs::Request& request)
        {
            FileDialogs::getCurrent().show(request,
                                           [this](const juce::File& file)
                                           {
                                               answered = true;
                                               chosen = file;
                                           });
            dialog = nullptr;
            // The result of the wait is not reported: on a timeout dialog stays null, which is why
            // tests assert on it before using anything else.
            dispatchMessagesUntil([&] { return (dialog = findDialog(request.title)) != nullptr; });
        }

        // Like the two lookups below, this dereferences dialog, so it may be called only after the
        // null check and while the window is open.
        juce::ComboBox* filterBox() const
        {
            return findChild<juce::ComboBox>(*dialog, [](juce::ComboBox& box) { return box.getName() == "filterBox"; });
        }
        juce::Button* button(const juce::String& text) const
        {
            return findChild<juce::Button>(*dialog, [&](juce::Button& b) { return b.getButtonText() == text; });
        }

        // Takes the first text editor in depth-first order, so it relies on no other editor coming
        // before the name box in the component tree.
        juce::TextEditor* nameBox() const
        {
            return findChild<juce::TextEditor>(*dialog, [](juce::TextEditor&) { return true; });
        }

        juce::DialogWindow* dialog = nullptr;
        bool answered = false;
        // A path that no test expects. Cancelling gives an empty File, and this start value keeps
        // that answer distinct from no answer.
        juce::File chosen { "/not/yet" };
    };
} // namespace

TEST(FileDialogs, TheSaveDialogStartsOnTheInitialFilesFormatAndATypedNameTakesItsExtension)
{
    testing_support::TemporaryFolder folder;
    // Only a path: no file is written here, and the save to result.tif further down meets no
    // existing file to ask about.
    const juce::File initial = juce::File(juce::String(folder.path().string())).getChildFile("photo.TIF");
    FileDialogs::Request request;
    request.title = "Save Image Location";
    request.initialFile = initial;
    request.pattern = "*.jpg;*.jpeg;*.png;*.tif";
    request.saving = true;
    request.warnAboutOverwriting = true;
    ShownDialog shown(request);
    ASSERT_NE(shown.dialog, nullptr);
    EXPECT_FALSE(shown.answered);

    juce::ComboBox* filters = shown.filterBox();
    ASSERT_NE(filters, nullptr);
    // Four patterns give three entries, because *.jpg and *.jpeg share the JPG one.
    ASSERT_EQ(filters->getNumItems(), 3);
    EXPECT_EQ(filters->getItemText(0), "JPG");
    // The upper-case extension of photo.TIF still finds the type listed as *.tif.
    EXPECT_EQ(filters->getText(), "TIFF");
    auto* browser = findChild<juce::FileBrowserComponent>(*shown.dialog, [](auto&) { return true; });
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getSelectedFile(0), initial);

    // The name has no extension, so it takes that of the selected type: "result" with TIFF
    // selected is answered as result.tif.
    browser->setFileName("result");
    ASSERT_NE(shown.button("Save"), nullptr);
    shown.button("Save")->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return shown.answered; }));
    EXPECT_EQ(shown.chosen, initial.getSiblingFile("result.tif"));
    // The answer and the window's going are waited for separately, so the test does not depend on
    // which comes first.
    EXPECT_TRUE(dispatchMessagesUntil([&] { return findDialog(request.title) == nullptr; }));
}

// Picking another type in the save dialog changes the name's extension to that type's; the caret
// and the selection keep their places in the name. The open dialog leaves its name alone.
TEST(FileDialogs, APickedTypeChangesTheSaveDialogsNameAndKeepsTheCaretInPlace)
{
    testing_support::TemporaryFolder folder;
    FileDialogs::Request request;
    request.title = "Save Image Location";
    request.initialFile = juce::File(juce::String(folder.path().string())).getChildFile("garden.jpg");
    request.pattern = "*.jpg;*.jpeg;*.png;*.tif";
    request.saving = true;
    ShownDialog saving(request);
    ASSERT_NE(saving.dialog, nullptr);
    juce::ComboBox* filters = saving.filterBox();
    juce::TextEditor* name = saving.nameBox();
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(filters->getText(), "JPG");

    // Each case picks a type other than the one selected before it (JPG 0, PNG 1, TIFF 2).
    const struct
    {
        const char* name;
        // Character offsets before the pick; equal ends stand for a bare caret.
        juce::Range<int> selection;
        int type;
        // A name whose extension belongs to none of the types, such as notes.txt, is expected back
        // unchanged.
        const char* renamed;
        // Offsets move only where the name gets shorter. From the 11 characters of garden.jpeg to
        // the 10 of garden.tif or garden.png, an end at 11 becomes 10 and a caret at 8 becomes 7,
        // while a caret at 3 stays.
        juce::Range<int> kept;
    } cases[] = {
        { "garden.jpg", { 10, 10 }, 1, "garden.png", { 10, 10 } },
        { "garden.jpeg", { 3, 3 }, 2, "garden.tif", { 3, 3 } },
        { "my.garden.JPEG", { 0, 9 }, 1, "my.garden.png", { 0, 9 } },
        { "garden.png", { 0, 10 }, 0, "garden.jpg", { 0, 10 } },
        { "garden.jpeg", { 0, 11 }, 1, "garden.png", { 0, 10 } },
        { "garden.jpeg", { 8, 8 }, 2, "garden.tif", { 7, 7 } },
        { "notes.txt", { 2, 2 }, 1, "notes.txt", { 2, 2 } },
    };
    for (const auto& picking : cases)
    {
        SCOPED_TRACE(picking.name);
        name->setText(picking.name);
        // With the caret at the selection's start, highlighting carries it to the end, which is
        // where the last check of the loop expects it.
        name->setCaretPosition(picking.selection.getStart());
        name->setHighlightedRegion(picking.selection);
        // The synchronous notification runs the box's listeners before the call returns, so the
        // name can be checked without dispatching messages.
        filters->setSelectedItemIndex(picking.type, juce::sendNotificationSync);
        EXPECT_EQ(name->getText(), juce::String(picking.renamed));
        EXPECT_EQ(name->getHighlightedRegion(), picking.kept);
        EXPECT_EQ(name->getCaretPosition(), picking.kept.getEnd());
    }
    // A selection made leftwards keeps its caret at its start.
    name->setText("garden.jpeg");
    // Starting from 6, highlighting 0 to 6 leaves the caret at 0. The assertion confirms this
    // set-up before a type is picked.
    name->setCaretPosition(6);
    name->setHighlightedRegion({ 0, 6 });
    ASSERT_EQ(name->getCaretPosition(), 0);
    // The last case left PNG (1) selected, so picking TIFF (2) is a real change.
    filters->setSelectedItemIndex(2, juce::sendNotificationSync);
    EXPECT_EQ(name->getText(), "garden.tif");
    EXPECT_EQ(name->getHighlightedRegion(), juce::Range<int>(0, 6));
    EXPECT_EQ(name->getCaretPosition(), 0);
    saving.button("Cancel")->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return saving.answered; }));

    request.title = "Image Selection";
    request.pattern = "*.jpg;*.jpeg;*.png;*.tiff;*.tif";
    request.saving = false;
    ShownDialog opening(request);
    ASSERT_NE(opening.dialog, nullptr);
    opening.nameBox()->setText("garden.jpg");
    // The open dialog has "All" at index 0, which moves PNG from 1 in the save dialog to 2 here.
    opening.filterBox()->setSelectedItemIndex(2, juce::sendNotificationSync);
    ASSERT_EQ(opening.filterBox()->getText(), "PNG");
    EXPECT_EQ(opening.nameBox()->getText(), "garden.jpg");
    opening.button("Cancel")->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return opening.answered; }));
}

TEST(FileDialogs, TheOpenDialogListsAllFirstAndCancelGivesNoFile)
{
    FileDialogs::Request request;
    request.title = "Image Selection";
    request.pattern = "*.jpg;*.jpeg;*.png;*.tiff;*.tif";
    ShownDialog shown(request);
    ASSERT_NE(shown.dialog, nullptr);
    juce::ComboBox* filters = shown.filterBox();
    ASSERT_NE(filters, nullptr);
    // Five patterns make JPG, PNG and TIFF, and "All" is the fourth entry.
    EXPECT_EQ(filters->getNumItems(), 4);
    EXPECT_EQ(filters->getText(), "All");

    shown.button("Cancel")->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return shown.answered; }));
    // Cancelling still calls back, with an empty File, so a caller always hears the end of a
    // dialog.
    EXPECT_EQ(shown.chosen, juce::File());
    // A modal component left behind would go on blocking input to the other windows.
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST(FileDialogs, TheNameBoxTakesTheKeysAndATypedPathOfAFileAnswersOnReturn)
{
    testing_support::TemporaryFolder folder;
    const juce::File photo = juce::File(juce::String(folder.path().string())).getChildFile("photo.png");
    // The open case needs a file that exists. Its content is no picture, as only the path is
    // answered.
    ASSERT_TRUE(photo.replaceWithText("png"));
    const struct
    {
        // The save case types a path where no file exists yet, which an open dialog would refuse.
        bool saving;
        juce::String typed;
        juce::File answer;
    } cases[] = {
        { false, photo.getFullPathName(), photo },
        { true, photo.getSiblingFile("result.jpg").getFullPathName(), photo.getSiblingFile("result.jpg") },
    };
    for (const auto& typing : cases)
    {
        SCOPED_TRACE(typing.typed);
        FileDialogs::Request request;
        request.title = "Image Selection";
        request.pattern = "*.jpg;*.jpeg;*.png;*.tiff;*.tif";
        request.saving = typing.saving;
        ShownDialog shown(request);
        ASSERT_NE(shown.dialog, nullptr);
        juce::TextEditor* name = shown.nameBox();
        ASSERT_NE(name, nullptr);
        // The focus is asked for on the window and must end up in the editor itself; the false
        // argument excludes focus in one of its children.
        shown.dialog->grabKeyboardFocus();
        EXPECT_TRUE(dispatchMessagesUntil([&] { return name->hasKeyboardFocus(false); }))
            << "the keys go to the name box";

        name->setText(typing.typed);
        // The key goes straight to the editor, so this step does not depend on the focus checked
        // above.
        name->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(dispatchMessagesUntil([&] { return shown.answered; }));
        EXPECT_EQ(shown.chosen, typing.answer);
    }
    // A typed folder only opens it.
    FileDialogs::Request request;
    request.title = "Image Selection";
    ShownDialog shown(request);
    ASSERT_NE(shown.dialog, nullptr);
    shown.nameBox()->setText(juce::String(folder.path().string()));
    shown.nameBox()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // This wait is meant to run out: the short limit gives a wrong answer time to arrive.
    EXPECT_FALSE(dispatchMessagesUntil([&] { return shown.answered; }, 300));
    shown.button("Cancel")->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return shown.answered; }));
}

TEST(FileDialogs, AWindowUnderAClosedDialogPaintsWhereTheDialogLay)
{
    // A window under the whole screen, which notes the parts it paints.
    struct Beneath : public juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            // Repaints can come in several pieces, so their clip areas are gathered into one
            // enclosing rectangle until the test clears it.
            painted = painted.getUnion(g.getClipBounds());
            g.fillAll(juce::Colours::teal);
        }
        juce::Rectangle<int> painted;
    } beneath;
    beneath.setBounds(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea);
    beneath.addToDesktop(0);
    beneath.setVisible(true);
    // The first paint has to be over before a case starts, or it could pass for the one that
    // follows a closed dialog.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !beneath.painted.isEmpty(); }));

    testing_support::TemporaryFolder folder;
    const juce::File existing = juce::File(juce::String(folder.path().string())).getChildFile("photo.png");
    ASSERT_TRUE(existing.replaceWithText("png"));
    // Never written to disk, so saving under this name raises no question.
    const juce::File fresh = existing.getSiblingFile("result.png");
    // Each kind of window closes with the button named. The question is the
    // one a save asks before it replaces a file; declined, it leaves the file
    // dialog open (and the test cancels that).
    const struct
    {
        const char* kind;
        bool saving;
        bool replacing;
        juce::String closingButton;
        // What the file dialog answers in the end. For the declined question that is an empty
        // File, since the test then cancels the dialog.
        juce::File answer;
    } cases[] = {
        { "open dialog", false, false, "Cancel", juce::File() },
        { "save dialog", true, false, "Save", fresh },
        { "replace question declined", true, true, "Cancel", juce::File() },
        { "replace question accepted", true, true, "Replace", existing },
    };
    for (const auto& closing : cases)
    {
        SCOPED_TRACE(closing.kind);
        FileDialogs::Request request;
        request.title = "Image Selection";
        request.pattern = "*.png";
        request.initialFile = closing.saving ? fresh : juce::File();
        request.saving = closing.saving;
        request.warnAboutOverwriting = true;
        ShownDialog shown(request);
        ASSERT_NE(shown.dialog, nullptr);
        // The window whose closing is watched: the file dialog, or the question once that has
        // opened over it.
        juce::Component* window = shown.dialog;
        if (closing.replacing)
        {
            auto* browser = findChild<juce::FileBrowserComponent>(*shown.dialog, [](auto&) { return true; });
            browser->setFileName(existing.getFileName());
            shown.button("Save")->triggerClick();
            ASSERT_TRUE(dispatchMessagesUntil([&] { return (window = findAlert()) != nullptr; }));
        }
        ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
        // Taken before the click, while the window still has bounds. A null source means that the
        // rectangle is in screen coordinates.
        const juce::Rectangle<int> covered = beneath.getLocalArea(nullptr, window->getScreenBounds());
        // Becomes null when the component is deleted, so the wait below ends on its destruction
        // and not merely on its being hidden.
        juce::Component::SafePointer<juce::Component> closed(window);
        // Cleared right before the click, so that paints from opening or moving windows do not
        // count.
        beneath.painted = {};
        findChild<juce::Button>(*window, [&](juce::Button& b) { return b.getButtonText() == closing.closingButton; })
            ->triggerClick();
        ASSERT_TRUE(dispatchMessagesUntil([&] { return closed == nullptr; }));
        EXPECT_TRUE(dispatchMessagesUntil([&] { return beneath.painted.contains(covered); }))
            << "painted " << beneath.painted.toString() << ", covered " << covered.toString();
        // Only the question has closed here. The file dialog must stay unanswered through a short
        // wait before it is cancelled.
        if (closing.replacing && closing.answer == juce::File())
        {
            EXPECT_FALSE(dispatchMessagesUntil([&] { return shown.answered; }, 300));
            shown.button("Cancel")->triggerClick();
        }
        ASSERT_TRUE(dispatchMessagesUntil([&] { return shown.answered; }));
        EXPECT_EQ(shown.chosen, closing.answer);
    }
}

// A path typed into the open dialog that names no file brings a message naming it; the dialog
// stays, unanswered.
TEST(FileDialogs, AFileToOpenThatDoesNotExistIsSaidAndTheDialogStays)
{
    testing_support::TemporaryFolder folder;
    // Never created, so the typed path names nothing.
    const juce::File missing = juce::File(juce::String(folder.path().string())).getChildFile("missing.png");
    FileDialogs::Request request;
    request.title = "Image Selection";
    request.pattern = "*.jpg;*.jpeg;*.png;*.tiff;*.tif";
    ShownDialog shown(request);
    ASSERT_NE(shown.dialog, nullptr);
    shown.nameBox()->setText(missing.getFullPathName());
    shown.nameBox()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));

    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE(dispatchMessagesUntil([&] { return (alert = findAlert()) != nullptr; }));
    EXPECT_EQ(alert->getName(), "File not found");
    EXPECT_TRUE(alert->getDescription().contains(missing.getFullPathName())) << alert->getDescription();
    // Taken before the click, because the plain alert pointer must not be used once the alert is
    // deleted.
    juce::Component::SafePointer<juce::Component> closing(alert);
    findChild<juce::Button>(*alert, [](juce::Button& b) { return b.getButtonText() == "OK"; })->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return closing == nullptr; }));
    EXPECT_FALSE(shown.answered);
    EXPECT_NE(findDialog(request.title), nullptr) << "the open dialog stays";

    shown.button("Cancel")->triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return shown.answered; }));
    EXPECT_EQ(shown.chosen, juce::File());
}
