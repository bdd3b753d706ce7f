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
    class FileDialogContent : public juce::Component,
                              private juce::FileBrowserListener,
                              private juce::FocusChangeListener
    {
    public:
        FileDialogContent(const FileDialogs::Request& request, std::shared_ptr<Answer> dialogAnswer)
            : saving(request.saving), warnAboutOverwriting(request.warnAboutOverwriting),
              defaultExtension(FileDialogFilters::defaultExtension(request.pattern, request.saving)),
              filters(FileDialogFilters::listFor(request.pattern, request.saving)), answer(std::move(dialogAnswer)),
              browser(
                  juce::FileBrowserComponent::canSelectFiles |
                      (request.saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode),
                  startingFile(request.initialFile), nullptr, nullptr)
        {
            if (request.initialFile.isDirectory())
                browser.setFileName({});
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
            filterBox.onChange = [this] { applyFilter(); };
            addAndMakeVisible(filterBox);

            acceptButton.setButtonText(request.saving ? "Save" : "Open");
            acceptButton.onClick = [this] { accept(); };
            addAndMakeVisible(acceptButton);
            cancelButton.setButtonText("Cancel");
            cancelButton.onClick = [this] { close(0); };
            addAndMakeVisible(cancelButton);
            setSize(640, 460);
        }

        ~FileDialogContent() override
        {
            juce::Desktop::getInstance().removeFocusChangeListener(this);
            browser.removeListener(this);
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

        // The browser's name box takes the keys whenever the dialog's window
        // itself would (as it opens, or comes back to the front), so that a name
        // can be typed at once. On Return the browser only goes to the folder of
        // a typed path and shows the file's name: a path that names a file
        // answers the dialog as a typed name does.
        void takeTypedNames()
        {
            for (juce::Component* child : browser.getChildren())
                if (auto* box = dynamic_cast<juce::TextEditor*>(child))
                    nameBox = box;
            if (nameBox == nullptr)
                return;
            juce::Desktop::getInstance().addFocusChangeListener(this);
            nameBox->onEscapeKey = [this] { close(0); };
            nameBox->onReturnKey = [this, takeName = nameBox->onReturnKey]
            {
                const bool typedPath = nameBox->getText().containsChar(juce::File::getSeparatorChar());
                takeName();
                if (typedPath)
                    accept();
            };
        }

        void applyFilter()
        {
            const int index = filterBox.getSelectedItemIndex();
            if (index < 0 || index >= static_cast<int>(filters.size()))
                return;
            const Filter& filter = filters[static_cast<size_t>(index)];
            shownFilter = std::make_unique<juce::WildcardFileFilter>(filter.patterns, "*", filter.name);
            browser.setFileFilter(shownFilter.get());
        }

        void accept()
        {
            juce::File chosen = browser.getSelectedFile(0);
            if (chosen == juce::File() || chosen.isDirectory())
                return;
            if (saving && chosen.getFileExtension().isEmpty())
                chosen = chosen.withFileExtension(defaultExtension);
            if (saving && !chosen.getParentDirectory().isDirectory())
                return;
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

        void globalFocusChanged(juce::Component* focused) override
        {
            if (focused != nullptr && focused == getTopLevelComponent() && focused != this)
                nameBox->grabKeyboardFocus();
        }

        void selectionChanged() override {}
        void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
        void fileDoubleClicked(const juce::File& file) override
        {
            if (!file.isDirectory())
                accept();
        }
        void browserRootChanged(const juce::File&) override {}

        const bool saving;
        const bool warnAboutOverwriting;
        const juce::String defaultExtension;
        const std::vector<Filter> filters;
        std::shared_ptr<Answer> answer;
        std::unique_ptr<juce::WildcardFileFilter> shownFilter;
        juce::FileBrowserComponent browser;
        // The browser's own name box.
        juce::TextEditor* nameBox = nullptr;
        juce::ComboBox filterBox;
        juce::TextButton acceptButton;
        juce::TextButton cancelButton;
    };

    class BrowserFileDialogs : public FileDialogs
    {
    public:
        void show(const Request& request, Callback onChosen) override
        {
            auto answer = std::make_shared<Answer>();
            juce::DialogWindow::LaunchOptions options;
            options.dialogTitle = request.title;
            options.content.setOwned(new FileDialogContent(request, answer));
            options.componentToCentreAround = nullptr;
            options.escapeKeyTriggersCloseButton = true;
            options.useNativeTitleBar = true;
            options.resizable = true;
            sx::showDialogWindow(std::unique_ptr<juce::Component>(options.create()),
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
