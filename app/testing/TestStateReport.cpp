#include "TestStateReport.h"

#include "EaseComponentAnimator.h"
#include "SxAlertComponent.h"

#include <cstdlib>

namespace
{
    // Often enough that a test waits no longer for a new report than for a repaint.
    constexpr int checkMilliseconds = 20;
}

std::unique_ptr<TestStateReport> TestStateReport::fromEnvironment(OwnState ownState)
{
    const char* path = std::getenv(variable);
    if (path == nullptr || !juce::File::isAbsolutePath(path))
        return nullptr;
    return std::unique_ptr<TestStateReport>(new TestStateReport(juce::File(path), std::move(ownState)));
}

TestStateReport::TestStateReport(const juce::File& reportFile, OwnState state)
    : file(reportFile), ownState(std::move(state))
{
    // The first report comes from the first tick, after the work that made it is done.
    startTimer(checkMilliseconds);
}

TestStateReport::~TestStateReport() = default;

void TestStateReport::timerCallback()
{
    // What the windows have to paint is painted first: a report written after it tells of
    // a screen that shows everything done so far.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* peer = desktop.getComponent(i)->getPeer())
            peer->performAnyPendingRepaintsNow();
    juce::StringArray lines = ownState();
    lines.add("animating: " + juce::String(EaseComponentAnimator::animatingInProcess()));
    lines.add("alerts: " + juce::String(SxAlertPanel::withStepsToComeInProcess()));
    int windows = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        windows += desktop.getComponent(i)->isVisible() ? 1 : 0;
    lines.add("windows: " + juce::String(windows));
    lines.add("tick: " + juce::String(++ticks));
    // The file is replaced whole, through a temporary file beside it.
    file.replaceWithText(lines.joinIntoString("\n") + "\n", false, false, "\n");
}
