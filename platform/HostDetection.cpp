#include "HostDetection.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace
{
    std::string lowerCase(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    }

    // The text after the last '/' or '\' and before the last '.' after it.
    std::string fileNameWithoutExtension(const std::string& text)
    {
        const size_t slash = text.find_last_of("/\\");
        std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
        const size_t dot = name.find_last_of('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }
} // namespace

namespace platform
{
    bool isPluginStart(const std::vector<std::string>& arguments)
    {
        return arguments.size() == 1 && arguments.front() == "photoshop ";
    }

    int hostKindOfText(const std::string& hostText)
    {
        const std::string lower = lowerCase(hostText);
        if (lower.find("lightroom") != std::string::npos)
            return HostKind::lightroom;
        if (lower.find("photoshop") != std::string::npos)
            return HostKind::filterPlugin;
        if (lower.find("paintshop") != std::string::npos)
            return HostKind::paintShop;
        if (fileNameWithoutExtension(hostText) == "Photo")
            return HostKind::affinityPhoto;
        if (lower.find("affinity") != std::string::npos)
            return HostKind::affinityPhoto;
        return HostKind::standalone;
    }

    std::string parentExecutableName()
    {
        const pid_t parent = ::getppid();
        std::printf("PID: %i; PPID: %i\n", int(::getpid()), int(parent));
        std::fflush(stdout);
        char target[PATH_MAX];
        const std::string link = "/proc/" + std::to_string(parent) + "/exe";
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return {};
        const std::string path(target, size_t(length));
        return path.substr(path.find_last_of('/') + 1);
    }

    int detectHostKind(const std::vector<std::string>& arguments)
    {
        if (isPluginStart(arguments))
            return HostKind::filterPlugin;
        return hostKindOfText(parentExecutableName());
    }

    bool isHost(int kind, int n)
    {
        switch (n)
        {
        case HostKind::anyHost:
            return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 8 || kind == 9 || kind == 10;
        case HostKind::secondGroup:
            return kind == 5 || kind == 6 || kind == 7;
        default:
            return kind == n;
        }
    }
} // namespace platform
