#include "Folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform
{
    namespace
    {
        const char* const productName = "Zarnello Pro";

        std::filesystem::path homeFolder()
        {
            if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
                return home;

            // No usable HOME (a service or a stripped environment): ask the user database.
            if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr
                                                          && entry->pw_dir[0] == '/')
                return entry->pw_dir;

            return "/tmp";
        }

        std::filesystem::path xdgFolder(const char* variable, const char* fallbackUnderHome)
        {
            if (const char* value = std::getenv(variable); value != nullptr && *value == '/')
                return value;

            return homeFolder() / fallbackUnderHome;
        }
    }

    std::filesystem::path applicationDataFolder()
    {
        return xdgFolder("XDG_CONFIG_HOME", ".config");
    }

    std::filesystem::path localApplicationDataFolder()
    {
        return xdgFolder("XDG_DATA_HOME", ".local/share");
    }

    std::filesystem::path productFolder()
    {
        return applicationDataFolder() / productName;
    }

    std::filesystem::path settingsFile()
    {
        return productFolder() / (std::string(productName) + ".plist");
    }

    std::filesystem::path crashDumpFolder()
    {
        return applicationDataFolder() / "VoskariCommon" / "CrashDumps";
    }
}
