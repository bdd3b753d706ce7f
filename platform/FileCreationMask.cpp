#include "FileCreationMask.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform
{
    mode_t fileCreationMaskIn(const std::string& status, mode_t fallback)
    {
        const std::string label = "Umask:";
        size_t at = status.find("\n" + label);
        at = at != std::string::npos ? at + 1 : (status.compare(0, label.size(), label) == 0 ? 0 : std::string::npos);
        if (at == std::string::npos)
            return fallback;
        const char* digits = status.c_str() + at + label.size();
        char* end = nullptr;
        const unsigned long mask = std::strtoul(digits, &end, 8);
        if (end == digits || mask > 0777 || (*end != '\n' && *end != 0))
            return fallback;
        return static_cast<mode_t>(mask);
    }

    mode_t fileCreationMask()
    {
        std::ifstream in("/proc/self/status");
        const std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return fileCreationMaskIn(status, 077);
    }
} // namespace platform
