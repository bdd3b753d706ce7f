// Installs the crash handler with the user's crash folder and then dies by the
// signal named by its argument: segv, abort or fpe.
#include "CrashHandler.h"
#include "Folders.h"

#include <csignal>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    platform::installCrashHandler(platform::crashDumpFolder());
    const std::string how = argc > 1 ? argv[1] : "";
    if (how == "segv")
    {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (how == "abort")
        std::abort();
    if (how == "fpe")
    {
        volatile int dividend = 7;
        volatile int zero = 0;
        volatile int quotient = dividend / zero;
        (void)quotient;
    }
    return 0;
}
