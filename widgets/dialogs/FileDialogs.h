#pragma once

#include "FileDialogFilters.h"

#include <functional>
#include <memory>

// Asks the user for a file to open or to save, showing the program's named
// filter lists (FileDialogFilters). A question never blocks: the answer
// arrives later, on the message thread, through a callback. Message thread only.
class FileDialogs
{
public:
    struct Request
    {
        juce::String title;
        // An existing folder starts the dialog in it; a file starts it in its
        // folder with its name filled in.
        juce::File initialFile;
        // The caller's wildcards; they choose the filter list, not the files shown.
        juce::String pattern;
        bool saving = false;
        // A save asks before it replaces an existing file.
        bool warnAboutOverwriting = false;
    };

    // Receives the chosen file, or the empty file when the user cancelled.
    using Callback = std::function<void(const juce::File&)>;

    virtual ~FileDialogs() = default;

    virtual void show(const Request& request, Callback onChosen) = 0;

    // The dialogs in use: the program's own, unless others have been put in
    // their place.
    static FileDialogs& getCurrent();
    // Puts other dialogs in place (tests answer without a user); null brings
    // the program's own back.
    static void replaceCurrent(std::unique_ptr<FileDialogs> replacement);
};
