#pragma once

#include <filesystem>

namespace platform
{
    // The program the plug-in starts: $ZARNELLO_PRO_PROGRAM when set, else
    // "Zarnello Pro" in the folder of the module holding addressInModule, when
    // it is there, else "Zarnello Pro" in the installation's bin folder.
    std::filesystem::path programToLaunch(const void* addressInModule);
} // namespace platform
