#pragma once

#include <filesystem>

// Per-user folders of the program, computed from HOME and the XDG variables.
// An XDG variable that is unset, empty or relative is ignored (the XDG rule),
// and the default under HOME is used instead.
namespace platform
{
    // $XDG_CONFIG_HOME, else $HOME/.config
    std::filesystem::path applicationDataFolder();

    // $XDG_DATA_HOME, else $HOME/.local/share
    std::filesystem::path localApplicationDataFolder();

    // <application data>/Zarnello Pro
    std::filesystem::path productFolder();

    // <application data>/Zarnello Pro/Zarnello Pro.plist
    std::filesystem::path settingsFile();

    // <application data>/VoskariCommon/CrashDumps
    std::filesystem::path crashDumpFolder();
}
