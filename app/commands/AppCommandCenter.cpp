/*
 * Connects the fixed command table to the framework's command manager. The manager asks this
 * target for ids, details and execution; details are computed from the owner's current state, and
 * execution goes back to the owner.
 */
#include "AppCommandCenter.h"

AppCommandCenter::AppCommandCenter(Owner& commandOwner) : owner(commandOwner)
{
    manager.registerAllCommandsForTarget(this);
    if (auto* application = juce::JUCEApplication::getInstance())
        manager.registerAllCommandsForTarget(application);
    manager.setFirstCommandTarget(this);
}

AppCommandCenter::~AppCommandCenter()
{
    // The manager must not keep a pointer to this object while it is being destroyed.
    manager.setFirstCommandTarget(nullptr);
}

void AppCommandCenter::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.addArray(AppCommands::allCommands());
}

void AppCommandCenter::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    AppCommands::fillCommandInfo(id, owner.getCommandState(), info);
}

bool AppCommandCenter::perform(const InvocationInfo& info)
{
    if (!AppCommands::contains(info.commandID))
        return false;
    owner.runCommand(info.commandID, info.invocationMethod == InvocationInfo::fromKeyPress);
    return true;
}
