#pragma once

#include "ImageChooser.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace testing_support
{
    // Answers the image chooser with a fixed file, as the dialog would, after the click.
    class ScriptedChooser : public ImageChooser
    {
    public:
        explicit ScriptedChooser(juce::File answer) : answer(std::move(answer)) {}
        void choose(const juce::File&, Callback onChosen) override
        {
            juce::MessageManager::callAsync([onChosen, file = answer] { onChosen(file); });
        }

    private:
        juce::File answer;
    };

    // The scripted chooser is the program's while the scope lasts.
    struct ChooserScope
    {
        explicit ChooserScope(juce::File answer)
        {
            ImageChooser::replaceCurrent(std::make_unique<ScriptedChooser>(std::move(answer)));
        }
        ~ChooserScope() { ImageChooser::replaceCurrent(nullptr); }
    };
} // namespace testing_support
