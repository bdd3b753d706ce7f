#include "UrlOpener.h"

#include "WebUrls.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
    UrlOpener::Launcher installedLauncher;

    // Starts the program without a shell and reaps it on a thread of its own,
    // so that nothing waits for the browser and no zombie is left; a program
    // that ends without success is told to `whenFailed`.
    bool spawnDetached(const std::vector<std::string>& arguments, UrlOpener::Failure whenFailed)
    {
        if (arguments.empty())
            return false;
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        pid_t child = 0;
        if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        std::thread(
            [child, whenFailed = std::move(whenFailed)]
            {
                int status = 0;
                pid_t reaped = -1;
                while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR)
                {
                }
                const bool succeeded = reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
                if (!succeeded && whenFailed)
                    whenFailed();
            })
            .detach();
        return true;
    }
} // namespace

std::vector<std::string> UrlOpener::argumentsFor(const juce::String& url)
{
    if (!WebUrls::isWebUrl(url))
        return {};
    return { "xdg-open", url.toStdString() };
}

bool UrlOpener::open(const juce::String& url, Failure whenFailed)
{
    const auto arguments = argumentsFor(url);
    if (arguments.empty())
        return false;
    return installedLauncher ? installedLauncher(arguments) : spawnDetached(arguments, std::move(whenFailed));
}

void UrlOpener::setLauncher(Launcher launcher)
{
    installedLauncher = std::move(launcher);
}
