#pragma once

#include <string>
#include <vector>

// Who started the program. Detection gives only standalone, the filter plug-in
// (filterPlugin), lightroom, paintShop and affinityPhoto; the other kinds exist for
// the host texts of the save button and for tests.
namespace HostKind
{
    constexpr int standalone = 0;
    constexpr int anyHost = 1;
    constexpr int filterPlugin = 2;
    constexpr int aperture = 3;
    constexpr int lightroom = 4;
    constexpr int secondGroup = 7;
    constexpr int photos = 8;
    constexpr int paintShop = 9;
    constexpr int affinityPhoto = 10;
} // namespace HostKind

namespace platform
{
    // True when the arguments after the program's name are exactly the filter
    // plug-in's marker "photoshop " (one argument, with its trailing space).
    bool isPluginStart(const std::vector<std::string>& arguments);

    // The host kind a host text names: "lightroom" anywhere (any case) gives 4,
    // "photoshop" 2, "paintshop" 9, a file name without extension of exactly
    // "Photo" 10, "affinity" 10; anything else 0.
    int hostKindOfText(const std::string& hostText);

    // The file name of the parent process's executable, read from /proc; empty
    // when it cannot be read. Prints "PID: <pid>; PPID: <ppid>" to standard output.
    std::string parentExecutableName();

    // The kind of host that started the program: the plug-in's marker gives 2;
    // otherwise the parent's executable name decides (never a path on the command
    // line, so a photo's name never picks a kind).
    int detectHostKind(const std::vector<std::string>& arguments);

    // n = 1: any host (kinds 1, 2, 3, 4, 8, 9, 10); n = 7: kinds 5, 6, 7; any other
    // n: the kind equals n, so isHost(kind, 0) means standalone.
    bool isHost(int kind, int n);
} // namespace platform
