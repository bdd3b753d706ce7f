#include "ProgramEntry.h"

#include "BatchMode.h"
#include "CommandLineUsage.h"
#include "CrashHandler.h"
#include "CrashNoticeApp.h"
#include "EffectCategories.h"
#include "FileNameBytes.h"
#include "Folders.h"
#include "HostDetection.h"
#include "LayerRegistry.h"
#include "ListedTemporaryFiles.h"
#include "PluginStart.h"
#include "ProductDefinition.h"
#include "TerminationSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
    juce::JUCEApplicationBase* createCrashNotice()
    {
        return new CrashNoticeApp();
    }

    // The program that tells the user about a crash: this program again, when
    // there is a display to show the notice on.
    std::filesystem::path crashNoticeProgram(bool isNoticeStart)
    {
        const char* display = std::getenv("DISPLAY");
        if (isNoticeStart || display == nullptr || display[0] == 0)
            return {};
        return "/proc/self/exe";
    }

    // The batch mode runs without the application object: no window, no
    // display, no single-instance lock, no settings. Any signal that ends it
    // (but for KILL and a crash) ends it at once with one line and 128 + the
    // signal's number, leaving no file behind. Its lines name files by their
    // bytes, control characters escaped so that each stays one line.
    int runBatchMode(const BatchCommandLine& commandLine)
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        const platform::TerminationSignals termination(platform::endRemovingTemporaryFiles,
                                                       platform::TerminationSignals::Scope::everyEnding);
        EffectCategories effects;
        registerLayerTypes(effects);
        const BatchOutcome outcome = runBatchJob(commandLine, effects);
        LayerRegistry::layers().clear();
        if (outcome.warning.isNotEmpty())
            std::cerr << FileNameBytes::forMessage(outcome.warning) << std::endl;
        if (outcome.message.isNotEmpty())
            std::cerr << FileNameBytes::forMessage(outcome.message) << std::endl;
        return outcome.exitCode;
    }

    // Answers "--help" and "-h" on standard output, and an unknown option with the usage on standard
    // error: the exit code then, or none when the start goes on.
    std::optional<int> answeredOptions(const std::vector<std::string>& arguments)
    {
        const CommandLineUsage::Reading reading = CommandLineUsage::read(arguments);
        switch (reading.ask)
        {
        case CommandLineUsage::Reading::Ask::usage:
            std::cout << CommandLineUsage::text() << std::flush;
            return 0;
        case CommandLineUsage::Reading::Ask::unknownOption:
            std::cerr << "Zarnello Pro: unknown option "
                      << FileNameBytes::forMessage(FileNameBytes::toText(reading.option.c_str())) << "\n\n"
                      << CommandLineUsage::text() << std::flush;
            return StartExitCode::badArguments;
        case CommandLineUsage::Reading::Ask::run:
            break;
        }
        return std::nullopt;
    }
} // namespace

int runProgram(int argc, char* argv[], juce::JUCEApplicationBase::CreateInstanceFunction createApplication)
{
    const bool isNoticeStart = argc == 2 && std::strcmp(argv[1], platform::crashNoticeArgument) == 0;
    const BatchCommandLine batch = parseBatchCommandLine(commandLineFromArguments(argc, argv));
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!isNoticeStart && !batch.isBatch)
        if (const std::optional<int> answered = answeredOptions(arguments))
            return *answered;
    // The batch mode shows nothing, after a crash either: its dump and its line on standard error tell of it.
    platform::installCrashHandler(platform::crashDumpFolder(),
                                  batch.isBatch ? std::filesystem::path() : crashNoticeProgram(isNoticeStart));
    if (batch.isBatch)
        return runBatchMode(batch);
    // A filter host's start: refused before any window when its files are not usable.
    if (platform::isPluginStart(arguments))
    {
        PluginStart::endOnTermination();
        if (const int refused = PluginStart::check(ExchangePaths::forUser()))
            return refused;
    }
    juce::JUCEApplicationBase::createInstance = isNoticeStart ? &createCrashNotice : createApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
