#include "FileDialogs.h"

#include "SxDialogWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    using Filter = FileDialogFilters::Filter;

    // What a dialog hands back when it closes; shared with the callback, which
    // outlives the dialog's content.
    struct Answer
    {
        juce::File file;
    };

    // The framework's file browser under a combo box of the named filters and
    // the two buttons.
    class FileDialogContent : public juce::Component, private juce::FileBrowserListener
    {
    public:
        FileDialogContent(const FileDialogs::Request& request, std::shared_ptr<Answer> dialogAnswer)
            : saving(request.saving), warnAboutOverwriting(request.warnAboutOverwriting),
              callerPattern(request.pattern), filters(FileDialogFilters::listFor(request.pattern, request.saving)),
              answer(std::move(dialogAnswer)), browser(juce::FileBrowserComponent::canSelectFiles |
                                                           (request.saving ? juce::FileBrowserComponent::saveMode
                                                                           : juce::FileBrowserComponent::openMode),
                                                       startingFile(request.initialFile), nullptr, nullptr)
        {
            if (request.initialFile.isDirectory())
                browser.setFileName({});
            shownFolder = browser.getRoot();
            browser.addListener(this);
            addAndMakeVisible(browser);
            takeTypedNames();

            filterBox.setName("filterBox");
            for (size_t i = 0; i < filters.size(); ++i)
                filterBox.addItem(filters[i].name, static_cast<int>(i) + 1);
            filterBox.setSelectedItemIndex(
                FileDialogFilters::initialIndex(request.pattern, request.saving, request.initialFile),
                juce::dontSendNotification);
            applyFilter();
            filterBox.onChange = [this]
            {
                giveNameTheChosenType();
                applyFilter();
            };
            addAndMakeVisible(filterBox);

            acceptButton.setButtonText(request.saving ? "Save" : "Open");
            acceptButton.onClick = [this] { accept(); };
            addAndMakeVisible(acceptButton);
            cancelButton.setButtonText("Cancel");
            cancelButton.onClick = [this] { close(0); };
            addAndMakeVisible(cancelButton);
            setSize(640, 460);
        }

        ~FileDialogContent() override { browser.removeListener(this); }

        // Gives the keys to the name box, so that a name can be typed at once.
        void takeKeys()
        {
            if (nameBox != nullptr && !nameBox->hasKeyboardFocus(false))
                nameBox->grabKeyboardFocus();
        }

        void resized() override
        {
            auto area = getLocalBounds().reduced(8);
            auto row = area.removeFromBottom(28);
            cancelButton.setBounds(row.removeFromRight(90));
            row.removeFromRight(8);
            acceptButton.setBounds(row.removeFromRight(90));
            row.removeFromRight(8);
            filterBox.setBounds(row.removeFromRight(160));
            area.removeFromBottom(8);
            browser.setBounds(area);
        }

    private:
        static juce::File startingFile(const juce::File& initialFile)
        {
            if (initialFile == juce::File())
                return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
            return initialFile;
        }

        // On Return the browser only goes to the folder of a typed path and
        // shows the file's name: a path that names a file answers the dialog as
        // a typed name does.
        void takeTypedNames()
        {
            for (juce::Component* child : browser.getChildren())
                if (auto* box = dynamic_cast<juce::TextEditor*>(child))
                    nameBox = box;
            if (nameBox == nullptr)
                return;
            nameBox->onEscapeKey = [this] { close(0); };
            nameBox->onTextChange = [this, tellBrowser = nameBox->onTextChange]
            {
                keepTypedName();
                tellBrowser();
            };
            nameBox->onReturnKey = [this, takeName = nameBox->onReturnKey]
            {
                const bool typedPath = nameBox->getText().containsChar(juce::File::getSeparatorChar());
                takeName();
                if (typedPath)
                    accept();
            };
        }

        // The browser selects its starting file only once it has read the folder, and that
        // selection writes the file's name into the name box. A name typed before then stays:
        // the waiting selection is dropped (a highlighted row is left as it is).
        void keepTypedName()
        {
            if (browser.getHighlightedFile() == juce::File())
                if (auto* list = browser.getDisplayComponent())
                    list->setSelectedFile({});
        }

        // The filter the user sees selected; null while none is.
        const Filter* selectedFilter() const
        {
            const int index = filterBox.getSelectedItemIndex();
            if (index < 0 || index >= static_cast<int>(filters.size()))
                return nullptr;
            return &filters[static_cast<size_t>(index)];
        }

        void applyFilter()
        {
            const Filter* filter = selectedFilter();
            if (filter == nullptr)
                return;
            shownFilter = std::make_unique<juce::WildcardFileFilter>(filter->patterns, "*", filter->name);
            browser.setFileFilter(shownFilter.get());
        }

        // Another type picked in a save dialog changes the name's extension to that type's (see
        // FileDialogFilters::nameForChosenType). The caret and the selection keep their places in
        // the rest of the name; in the extension they keep their distance from its end.
        void giveNameTheChosenType()
        {
            const Filter* filter = selectedFilter();
            if (!saving || nameBox == nullptr || filter == nullptr)
                return;
            const juce::String name = nameBox->getText();
            const juce::String renamed = FileDialogFilters::nameForChosenType(name, filters, *filter);
            if (renamed == name)
                return;
            const int extensionStart = renamed.lastIndexOfChar('.') + 1;
            const auto moved = [&](int position)
            {
                return position < extensionStart
                           ? position
                           : juce::jmax(extensionStart, position + renamed.length() - name.length());
            };
            const juce::Range<int> selection = nameBox->getHighlightedRegion();
            const bool caretAtStart = !selection.isEmpty() && nameBox->getCaretPosition() == selection.getStart();
            const juce::Range<int> kept(moved(selection.getStart()), moved(selection.getEnd()));
            nameBox->setText(renamed, true);
            // From the caret placed at one end, selecting the range leaves the caret at the other.
            nameBox->setCaretPosition(caretAtStart ? kept.getEnd() : kept.getStart());
            nameBox->setHighlightedRegion(kept);
        }

        // A name typed without an extension is saved in the format the user
        // sees selected.
        juce::String extensionForTypedName() const
        {
            if (const Filter* filter = selectedFilter())
                return FileDialogFilters::extensionForTypedName(*filter, callerPattern, saving);
            return FileDialogFilters::defaultExtension(callerPattern, saving);
        }

        void accept()
        {
            juce::File chosen = browser.getSelectedFile(0);
            if (chosen == juce::File() || chosen.isDirectory())
                return;
            if (saving && chosen.getFileExtension().isEmpty())
                chosen = chosen.withFileExtension(extensionForTypedName());
            if (saving && !chosen.getParentDirectory().isDirectory())
            {
                sayNotFound(chosen, "Folder not found",
                            "The folder " + chosen.getParentDirectory().getFullPathName() + " does not exist.");
                return;
            }
            if (!saving && !chosen.existsAsFile())
            {
                sayNotFound(chosen, "File not found", "The file " + chosen.getFullPathName() + " does not exist.");
                return;
            }
            if (saving && warnAboutOverwriting && chosen.existsAsFile())
            {
                juce::Component::SafePointer<FileDialogContent> self(this);
                sx::showDialogWindow(overwriteQuestion(chosen),
                                     [self, chosen](int result)
                                     {
                                         if (self != nullptr && result != 0)
                                             self->finish(chosen);
                                     });
                return;
            }
            finish(chosen);
        }

        // A file to open that does not exist, or a name to save in a folder that
        // does not exist: the dialog stays, the browser goes back to the last
        // folder it showed, with the name, and a message says why.
        void sayNotFound(const juce::File& chosen, const juce::String& title, const juce::String& text)
        {
            browser.setRoot(shownFolder);
            browser.setFileName(chosen.getFileName());
            auto message =
                std::make_unique<juce::AlertWindow>(title, text, juce::MessageBoxIconType::WarningIcon, this);
            message->addButton("OK", 0, juce::KeyPress(juce::KeyPress::returnKey),
                               juce::KeyPress(juce::KeyPress::escapeKey));
            sx::showDialogWindow(std::move(message), nullptr);
        }

        // Asks before an existing file is replaced. Return and Escape keep the
        // file: only the replace button itself replaces it.
        std::unique_ptr<juce::Component> overwriteQuestion(const juce::File& chosen)
        {
            auto question = std::make_unique<juce::AlertWindow>(
                "File already exists", chosen.getFileName() + " already exists. Do you want to replace it?",
                juce::MessageBoxIconType::WarningIcon, this);
            question->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::returnKey),
                                juce::KeyPress(juce::KeyPress::escapeKey));
            question->addButton("Replace", 1);
            return question;
        }

        void finish(const juce::File& chosen)
        {
            answer->file = chosen;
            close(1);
        }

        void close(int result)
        {
            if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
                window->exitModalState(result);
        }

        void selectionChanged() override {}
        void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
        void fileDoubleClicked(const juce::File& file) override
        {
            if (!file.isDirectory())
                accept();
        }
        void browserRootChanged(const juce::File& root) override
        {
            if (root.isDirectory())
                shownFolder = root;
        }

        const bool saving;
        const bool warnAboutOverwriting;
        const juce::String callerPattern;
        const std::vector<Filter> filters;
        std::shared_ptr<Answer> answer;
        std::unique_ptr<juce::WildcardFileFilter> shownFilter;
        juce::FileBrowserComponent browser;
        // The last folder the browser showed that exists.
        juce::File shownFolder;
        // The browser's own name box.
        juce::TextEditor* nameBox = nullptr;
        juce::ComboBox filterBox;
        juce::TextButton acceptButton;
        juce::TextButton cancelButton;
    };

    // The dialog's window, whose name box takes the keys whenever the window itself would (as
    // it is shown, gains the focus or comes back to the front). It takes them at once: the
    // framework tells the rest of the program of a focus change only later, after a key that
    // arrives with the window's focus, and that key would be lost to the window.
    class FileDialogWindow : public juce::DialogWindow
    {
    public:
        // The window goes on the desktop once, with its final style. A window already there is
        // made again by each style change, and the framework shows and focuses each one it
        // makes: a key released on a window that is then taken down never arrives (a Ctrl held
        // for the shortcut that opened the dialog would stay down for every key after it).
        FileDialogWindow(const juce::String& title, std::unique_ptr<FileDialogContent> dialogContent)
            : juce::DialogWindow(title, juce::Colours::lightgrey, true, false), content(*dialogContent)
        {
            setUsingNativeTitleBar(true);
            setContentOwned(dialogContent.release(), true);
            centreAroundComponent(nullptr, getWidth(), getHeight());
            setResizable(true, false);
            addToDesktop();
        }

        void closeButtonPressed() override { setVisible(false); }
        void focusGained(FocusChangeType) override { content.takeKeys(); }

    private:
        FileDialogContent& content;
    };

    class BrowserFileDialogs : public FileDialogs
    {
    public:
        void show(const Request& request, Callback onChosen) override
        {
            auto answer = std::make_shared<Answer>();
            sx::showDialogWindow(
                std::make_unique<FileDialogWindow>(request.title, std::make_unique<FileDialogContent>(request, answer)),
                [answer, onChosen = std::move(onChosen)](int result)
                { onChosen(result != 0 ? answer->file : juce::File()); });
        }
    };

    std::unique_ptr<FileDialogs>& replacementDialogs()
    {
        static std::unique_ptr<FileDialogs> dialogs;
        return dialogs;
    }
} // namespace

FileDialogs& FileDialogs::getCurrent()
{
    if (replacementDialogs() != nullptr)
        return *replacementDialogs();
    static BrowserFileDialogs dialogs;
    return dialogs;
}

void FileDialogs::replaceCurrent(std::unique_ptr<FileDialogs> dialogs)
{
    replacementDialogs() = std::move(dialogs);
}
