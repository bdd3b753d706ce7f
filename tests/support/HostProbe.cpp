// Prints the host kind that detection finds for this process, as the program
// would at its start: the arguments after the program's name, then the kind on
// a line of its own after the "PID: ...; PPID: ..." line.
#include "HostDetection.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const int kind = platform::detectHostKind(std::vector<std::string>(argv + 1, argv + argc));
    std::printf("%d\n", kind);
    return 0;
}
