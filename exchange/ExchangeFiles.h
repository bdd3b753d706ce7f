#pragma once

#include <filesystem>

// The four files through which a filter host and the program hand a picture to
// each other, in the user's local application-data folder.
struct ExchangePaths
{
    std::filesystem::path folder;
    std::filesystem::path imageFile;      // ".VoskImg.dat": the request, later the result
    std::filesystem::path flagFile;       // ".VoskFlag.dat": a request is waiting
    std::filesystem::path doneFile;       // ".VoskData.dat": a complete result is waiting
    std::filesystem::path actionDataFile; // ".VoskActionData.dat": recorded settings to replay

    // The paths in the given folder.
    static ExchangePaths in(const std::filesystem::path& folder);
    // The paths in the user's local application-data folder.
    static ExchangePaths forUser();
};

// Creates the exchange folder (mode 0700) when it is missing; false when it
// cannot be made.
bool ensureExchangeFolder(const ExchangePaths& paths);

// Writes a flag file (the int32 32) through a temporary file; false on failure.
bool writeExchangeFlag(const std::filesystem::path& path);

// True when path exists as a file of any kind (its content is never read).
bool exchangeFileExists(const std::filesystem::path& path);

// Removes path itself (never what a symbolic link there points to); true when
// it is gone afterwards.
bool removeExchangeFile(const std::filesystem::path& path);
