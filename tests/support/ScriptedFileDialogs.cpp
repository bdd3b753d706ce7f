#include "ScriptedFileDialogs.h"

#include <juce_events/juce_events.h>

namespace testing_support
{
    ScriptedFileDialogs::ScriptedFileDialogs(juce::File answer)
        : answerer([answer = std::move(answer)](const Request&) { return answer; })
    {
    }

    ScriptedFileDialogs::ScriptedFileDialogs(Answerer answererToUse) : answerer(std::move(answererToUse))
    {
    }

    void ScriptedFileDialogs::show(const Request& request, Callback onChosen)
    {
        log->requests.push_back(request);
        ++log->unanswered;
        juce::MessageManager::callAsync(
            [file = answerer(request), onChosen = std::move(onChosen), log = log]
            {
                --log->unanswered;
                onChosen(file);
            });
    }
} // namespace testing_support
