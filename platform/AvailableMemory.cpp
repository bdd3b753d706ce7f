/*
 * Turns kB figures into bytes, taking the environment variable first and the text of /proc/meminfo
 * second; both go through the same strict digit check.
 */
#include "AvailableMemory.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform
{
    namespace
    {
        // A whole number of kB written in decimal digits, as bytes.
        std::optional<uint64_t> kilobytes(const std::string& digits)
        {
            // Fifteen digits at most keep std::stoull from throwing and the product within 64
            // bits. "2048" gives 2097152, while "-1" or "2 kB" gives nothing.
            if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            return std::stoull(digits) * 1024;
        }
    } // namespace

    std::optional<uint64_t> memAvailableInMeminfo(const std::string& meminfo)
    {
        std::istringstream lines(meminfo);
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            std::string name, value, unit;
            // The first matching line decides, even if its value is then refused.
            if (fields >> name >> value >> unit && name == "MemAvailable:" && unit == "kB")
                return kilobytes(value);
        }
        return std::nullopt;
    }

    std::optional<uint64_t> availableMemory()
    {
        // An unusable value falls through to /proc/meminfo.
        if (const char* override = std::getenv("ZP_AVAILABLE_MEMORY_KB"); override != nullptr)
            if (const std::optional<uint64_t> bytes = kilobytes(override))
                return bytes;
        std::ifstream file("/proc/meminfo");
        std::stringstream text;
        // If the file cannot be opened the text stays empty, which yields nothing.
        text << file.rdbuf();
        return memAvailableInMeminfo(text.str());
    }
} // namespace platform
