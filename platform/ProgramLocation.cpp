/*
 * Finds program files: the one to launch by trying an override, the module's own folder and the
 * install prefix in turn, and the running one through /proc.
 */
#include "ProgramLocation.h"

#include <cstdlib>
#include <dlfcn.h>

#ifndef ZP_INSTALL_PREFIX
#define ZP_INSTALL_PREFIX "/usr/local"
#endif

namespace platform
{
    std::filesystem::path programToLaunch(const void* addressInModule)
    {
        // A variable set to nothing counts as unset.
        if (const char* overridden = std::getenv("ZARNELLO_PRO_PROGRAM"); overridden != nullptr && *overridden != 0)
            return overridden;
        Dl_info info {};
        if (::dladdr(addressInModule, &info) != 0 && info.dli_fname != nullptr)
        {
            const std::filesystem::path beside = std::filesystem::path(info.dli_fname).parent_path() / "Zarnello Pro";
            std::error_code error;
            if (std::filesystem::is_regular_file(beside, error))
                return beside;
        }
        // This last choice is returned without a check that it exists, so a missing file shows at
        // the launch.
        return std::filesystem::path(ZP_INSTALL_PREFIX) / "bin" / "Zarnello Pro";
    }

    std::filesystem::path runningProgram()
    {
        std::error_code error;
        std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : program;
    }
} // namespace platform
