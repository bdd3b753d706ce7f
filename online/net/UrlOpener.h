#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

// The one way the program opens a link in the user's browser: a web address
// (WebUrls::isWebUrl) is handed to "xdg-open" as one argument of an argument
// list, never through a shell; anything else is refused. Tests install a
// launcher that records the argument lists instead of starting programs.
class UrlOpener
{
public:
    // Starts a program from an argument list (argv[0] is the program, looked
    // up on PATH); false when it cannot be started.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    // The argument list that opens the address, or an empty list when it is refused.
    static std::vector<std::string> argumentsFor(const juce::String& url);

    // Called when the opener, once started, ends without opening the link (it
    // exits with a failure or by a signal); on the thread that reaped it.
    using Failure = std::function<void()>;

    // Opens the address; false when it is refused or the opener cannot be
    // started. A started opener that fails later calls `whenFailed`.
    static bool open(const juce::String& url, Failure whenFailed = {});

    // Replaces the launcher (null brings back the one that starts the program
    // and does not wait for it).
    static void setLauncher(Launcher launcher);
};
