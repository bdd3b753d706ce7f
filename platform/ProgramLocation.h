#pragma once

#include <filesystem>

namespace platform
{
    // The program the plug-in starts: $ZARNELLO_PRO_PROGRAM when set, else
    // "Zarnello Pro" in the folder of the module holding addressInModule, when
    // it is there, else "Zarnello Pro" in the installation's bin folder.
    std::filesystem::path programToLaunch(const void* addressInModule);

    // The running program's own file, whatever name it was started under (the
    // plug-in starts it as "Zarnello Pro", with no folder); empty when the
    // system cannot tell.
    std::filesystem::path runningProgram();
} // namespace platform
