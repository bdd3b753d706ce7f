#pragma once

#include "AppCommands.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The program's one command manager and the target of its commands. It
// registers the command table and, when an application object runs, the
// application's own commands (of the standard ones, only quit), and it is
// the first target asked, whichever component has the focus. Names and
// enabled flags come from the owner's state at each call; a table command
// is performed by the owner, and every table id counts as handled, also
// those that do nothing. The manager's key mappings are the table's default
// keys; the main window listens to them. Message thread only.
class AppCommandCenter : public juce::ApplicationCommandTarget
{
public:
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual AppCommandState getCommandState() = 0;
        // Runs a table command; `fromKeyPress` tells a key from a menu pick.
        virtual void runCommand(juce::CommandID id, bool fromKeyPress) = 0;
    };

    explicit AppCommandCenter(Owner& owner);
    ~AppCommandCenter() override;

    juce::ApplicationCommandManager& getManager() { return manager; }

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

private:
    Owner& owner;
    juce::ApplicationCommandManager manager;

    JUCE_DECLARE_NON_COPYABLE(AppCommandCenter)
};
