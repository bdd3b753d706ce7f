/*
 * Waits for the started program by sending init, timer and command messages from a polling loop to
 * one handler, PluginProc. The launched and cancelled flags live in pluginModule(), while the
 * WaitDialog on the loop's stack learns of the end through endDialog. showWaitDialog clears both
 * flags before it sends init, because the handler reads them ahead of the message itself.
 */
#include "PluginState.h"
#include "ProgramLocation.h"

#include <chrono>
#include <thread>

namespace
{
    constexpr std::chrono::milliseconds tickPeriod { 100 };
    constexpr std::chrono::seconds endGrace { 5 };

    struct WaitDialog
    {
        bool ended = false;
        intptr_t endCode = 0;
    };

    void endDialog(void* dialog, intptr_t code)
    {
        auto* wait = static_cast<WaitDialog*>(dialog);
        wait->ended = true;
        wait->endCode = code;
    }

    // The program is known by the process started here, not looked up by its
    // name: ending every process of that name on Cancel would also end a
    // session of the program that the user started separately.
    void launchProgram(void* dialog)
    {
        PluginModule& module = pluginModule();
        module.launched = false;
        const std::filesystem::path program = platform::programToLaunch(reinterpret_cast<const void*>(&PluginMain));
        if (module.program.start(program, "Zarnello Pro", { "photoshop " }))
        {
            module.launched = true;
            return;
        }
        // A failed start ends the dialog during init, so the loop in showWaitDialog is never
        // entered.
        setFilterResult(filterResultUserCancelled);
        endDialog(dialog, filterWaitCancel);
    }
} // namespace

extern "C" __attribute__((visibility("default"))) intptr_t PluginProc(void* dialog, uint32_t message, uintptr_t wParam,
                                                                      intptr_t)
{
    PluginModule& module = pluginModule();
    if (module.cancelled)
    {
        setFilterResult(filterResultUserCancelled);
        return 1;
    }
    // launched is tested first, so a program that was never started is not taken for one that has
    // finished.
    if (module.launched && !module.program.isRunning())
    {
        setFilterResult(filterResultNoError);
        endDialog(dialog, filterWaitCancel);
    }
    switch (message)
    {
    case filterWaitInit:
        launchProgram(dialog);
        return 1;
    case filterWaitCommand:
        if (wParam != filterWaitOk && wParam != filterWaitCancel)
            return 0;
        module.program.end(endGrace);
        setFilterResult(filterResultUserCancelled);
        // From here on a further message is answered with the cancel code before it reaches the
        // switch.
        module.cancelled = true;
        endDialog(dialog, intptr_t(wParam));
        return 1;
    case filterWaitTimer:
        return 1;
    default:
        return 0;
    }
}

void showWaitDialog()
{
    PluginModule& module = pluginModule();
    module.launched = false;
    module.cancelled = false;
    WaitDialog dialog;
    PluginProc(&dialog, filterWaitInit, 0, 0);
    int32_t ticks = 0;
    while (!dialog.ended)
    {
        std::this_thread::sleep_for(tickPeriod);
        const FilterRecord* record = module.record;
        // The run time is unknown, so the bar counts from 0 to 99 and starts again, roughly every
        // ten seconds.
        record->progressProc(ticks++ % 100, 100);
        if (record->abortProc())
            PluginProc(&dialog, filterWaitCommand, filterWaitCancel, 0);
        else
            PluginProc(&dialog, filterWaitTimer, 1000, 0);
    }
}
