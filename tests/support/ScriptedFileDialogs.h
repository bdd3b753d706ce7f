#pragma once

#include "FileDialogs.h"

#include <functional>
#include <memory>
#include <vector>

namespace testing_support
{
    // File dialogs that answer without a user: each question is answered a
    // message later with the file that the answerer gives for it (the empty
    // file: cancel). What was asked is kept in `log`, which the test shares
    // so that it outlives the dialogs once FileDialogs::replaceCurrent took
    // them. Message thread only.
    class ScriptedFileDialogs : public FileDialogs
    {
    public:
        using Answerer = std::function<juce::File(const Request&)>;

        struct Log
        {
            // The questions, oldest first.
            std::vector<Request> requests;
            // Questions asked whose answer has not arrived yet.
            int unanswered = 0;
        };

        // Answers every question with the same file.
        explicit ScriptedFileDialogs(juce::File answer);
        explicit ScriptedFileDialogs(Answerer answerer);

        void show(const Request& request, Callback onChosen) override;

        const std::shared_ptr<Log> log = std::make_shared<Log>();

    private:
        Answerer answerer;
    };
} // namespace testing_support
