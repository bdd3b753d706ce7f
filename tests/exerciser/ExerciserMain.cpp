// A test program: the program itself, driven by TestAutomatedAddon.
//   zp_exerciser [--seed <n>] [--photo <file>] [--save-folder <folder>] [--random <count>] [--fingerprints]
//                [program arguments]
// Its own options are taken out; the rest reach the program as its command line.
#include "ExerciserRun.h"
#include "GenericAppComponent.h"
#include "ProgramEntry.h"
#include "ZarnelloApp.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace
{
    ExerciserRun::Options exerciserOptions;

    // The program's application object with the exerciser started after the
    // main component's own start-up work.
    class ExercisedApp : public ZarnelloApp
    {
    public:
        void initialise(const juce::String& commandLine) override
        {
            ZarnelloApp::initialise(commandLine);
            if (getMainComponent() == nullptr)
                return;
            run = std::make_unique<ExerciserRun>(exerciserOptions);
            // Posted after the component's initialise-complete message, so it runs after it.
            juce::MessageManager::callAsync(
                [this]
                {
                    if (GenericAppComponent* component = getMainComponent(); component != nullptr && run != nullptr)
                        run->start(*component);
                });
        }

        void shutdown() override
        {
            run.reset();
            ZarnelloApp::shutdown();
        }

    private:
        std::unique_ptr<ExerciserRun> run;
    };

    juce::JUCEApplicationBase* createExercisedApp()
    {
        return new ExercisedApp();
    }

    // Takes the exerciser's options out of the arguments; false on a bad one.
    bool takeOptions(std::vector<char*>& arguments)
    {
        std::vector<char*> kept { arguments[0] };
        for (size_t i = 1; i < arguments.size(); ++i)
        {
            const char* name = arguments[i];
            if (std::strcmp(name, "--fingerprints") == 0)
            {
                exerciserOptions.fingerprints = true;
                continue;
            }
            const bool isOption = std::strcmp(name, "--seed") == 0 || std::strcmp(name, "--photo") == 0 ||
                                  std::strcmp(name, "--save-folder") == 0 || std::strcmp(name, "--random") == 0;
            if (!isOption)
            {
                kept.push_back(arguments[i]);
                continue;
            }
            if (i + 1 >= arguments.size())
                return false;
            const juce::String value = juce::String::fromUTF8(arguments[++i]);
            if (std::strcmp(name, "--seed") == 0)
                exerciserOptions.seed = value.getLargeIntValue();
            else if (std::strcmp(name, "--photo") == 0)
                exerciserOptions.photo = juce::File::getCurrentWorkingDirectory().getChildFile(value);
            else if (std::strcmp(name, "--save-folder") == 0)
                exerciserOptions.saveFolder = juce::File::getCurrentWorkingDirectory().getChildFile(value);
            else
                exerciserOptions.randomActions = value.getIntValue();
        }
        kept.push_back(nullptr);
        arguments = kept;
        return true;
    }
} // namespace

int main(int argc, char* argv[])
{
    std::vector<char*> arguments(argv, argv + argc);
    exerciserOptions.saveFolder = juce::File::getSpecialLocation(juce::File::tempDirectory);
    if (!takeOptions(arguments))
    {
        std::cerr << "zp_exerciser: an option lacks its value" << std::endl;
        return 2;
    }
    return runProgram(int(arguments.size()) - 1, arguments.data(), &createExercisedApp);
}
